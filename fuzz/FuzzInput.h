#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace fuzz {

/// The first byte of an input picks which reader gets the rest.
struct Input {
    std::uint8_t choice = 0;
    std::string text;
};

inline Input Split(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return {};
    return {data[0], std::string(reinterpret_cast<const char*>(data + 1), size - 1)};
}

/// A packed document of the game, read once.
inline std::string PackedDocument(std::string_view name) {
    std::ifstream in(std::string(GRUMPEL_PACKED_DATA) + "/" + std::string(name));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace fuzz
