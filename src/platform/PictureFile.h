#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/gfx/Texture2D.h"

namespace platform {

/// What a picture file's header says, read without decoding it.
struct PictureHeader {
    enum class Format { Unknown, Png, Jpeg, Webp };
    Format format = Format::Unknown;
    int width = 0, height = 0;
    /// The file ends where its format says it does (a cut-off download does not).
    bool complete = false;
    /// The EXIF orientation (1 to 8; 1 is upright).
    int orientation = 1;
};

/// Reads the format, the size, whether the file is whole and the EXIF orientation of a PNG, JPEG or WebP.
PictureHeader ReadPictureHeader(std::span<const std::uint8_t> bytes);

/// Pictures larger than this on a side are refused before they are decoded.
inline constexpr int kLargestPictureSide = 8192;
/// Files larger than this are not read at all: no photograph comes near it.
inline constexpr std::uint64_t kLargestPictureFile = 256ull << 20;

/// Loads a picture a player picked: decoded, turned upright by its EXIF orientation and scaled down so that
/// its longer side is at most `maxSize`. A file that cannot be used gives null and, in `error`, the sentence
/// to show the player; nothing else happens.
std::shared_ptr<engine::Texture2D> LoadPicture(const std::string& path, int maxSize, std::string& error);
/// The same for bytes already read; `name` is how the message calls the file.
std::shared_ptr<engine::Texture2D> DecodePicture(std::span<const std::uint8_t> bytes, const std::string& name,
                                                 int maxSize, std::string& error);

}  // namespace platform
