// The picture loader of the photo booth's gallery: any bytes are read for their header and, when the header
// allows, decoded, turned upright and scaled down, or refused with a sentence for the player.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/PictureFile.h"

// The fuzzer makes no textures: the loader's work ends where the pixels are handed over.
std::shared_ptr<engine::Texture2D> engine::Texture2D::Create(int, int, std::vector<Color32>&&) {
    return nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const platform::PictureHeader header = platform::ReadPictureHeader(bytes);
    if (header.width < 0 || header.height < 0 || header.orientation < 1 || header.orientation > 8)
        std::abort();
    std::string error;
    (void)platform::DecodePicture(bytes, "fuzz.png", 256, error);
    return 0;
}
