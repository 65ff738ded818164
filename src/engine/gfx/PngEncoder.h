#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/gfx/Color.h"

namespace engine {

/// A PNG of 8-bit RGBA pixels given row by row from the bottom row (the file's first row is the top one).
/// Made for speed over size: each row is stored against the one above it (the "up" filter) and the result
/// Huffman-coded without looking for repeats, which keeps photos as small as a general encoder does at its
/// fastest; flat pictures come out larger than they could. Empty when the pixels do not fill width x height.
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const Color32> pixels);

}  // namespace engine
