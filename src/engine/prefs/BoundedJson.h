#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

/// Every document the program reads from outside (player data, preferences, settings, packed documents,
/// service answers) is held to these: a file nested deeper, or larger, is damaged like any other.
struct JsonLimits {
    /// Lists and objects inside each other; the documents need a handful.
    static constexpr int kMaxDepth = 64;
    static constexpr std::size_t kMaxBytes = 4u << 20;
};

/// A text refused for its depth or size before it was built into a value.
class JsonLimitError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Parses as nlohmann::json::parse does (the same exceptions for text that is not JSON), but refuses a text
/// beyond JsonLimits while parsing, with JsonLimitError: a value that deep would overflow the stack when it
/// is copied or destroyed.
nlohmann::json ParseBoundedJson(std::string_view text);

/// The value of `text`, or nullopt with the reason in `problem` ("is not valid JSON", "nests deeper than
/// ...").
std::optional<nlohmann::json> TryParseBoundedJson(std::string_view text, std::string* problem = nullptr);

}  // namespace engine
