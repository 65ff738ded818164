// A run record as a board receives it from anyone: the parser must refuse or accept without harm, and what
// it accepts must pass the record's own checks and write back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "replay/RunRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto record = replay::RunRecord::Parse(std::span<const std::uint8_t>(data, size));
    if (!record) return 0;
    if (!record->Check().empty()) std::abort();
    const std::string again = record->Serialize();
    if (again.size() != size || !std::equal(again.begin(), again.end(), reinterpret_cast<const char*>(data)))
        std::abort();
    return 0;
}
