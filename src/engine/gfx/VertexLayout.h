#pragma once
#include <initializer_list>

namespace engine {

/// Points attributes 0, 1, 2... of the bound vertex array at the bound buffer of interleaved floats: one
/// attribute per entry of `floatsPerAttribute`, packed in that order.
void SetInterleavedFloatAttributes(std::initializer_list<int> floatsPerAttribute);

}  // namespace engine
