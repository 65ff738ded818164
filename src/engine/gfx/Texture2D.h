#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/GlHandle.h"
#include "engine/gfx/Texture.h"

namespace engine {

/// A picture with CPU pixels in RGBA8. Pixel (x, y) counts x from the left and y from the bottom; pixel
/// arrays run row by row from the bottom row (index = y * width + x). Changes reach the GPU at Apply().
class Texture2D : public Texture {
  public:
    /// Largest side accepted, so a bad size from a file or a caller cannot exhaust memory.
    static constexpr int kMaxSize = 16384;

    /// A width x height texture of transparent black (sizes are clamped to 1..kMaxSize).
    Texture2D(int width, int height);
    ~Texture2D() override;
    static std::shared_ptr<Texture2D> Create(int width, int height);
    /// A texture of these pixels (taken over, not copied); transparent black when they do not fill the size.
    static std::shared_ptr<Texture2D> Create(int width, int height, std::vector<Color32>&& pixels);

    /// The pixel at (x, y); coordinates outside are clamped to the edge.
    Color GetPixel(int x, int y) const;
    /// Sets one pixel; coordinates outside the texture are ignored.
    void SetPixel(int x, int y, Color color);
    Color32 GetPixel32(int x, int y) const { return Pixels()[Index(x, y)]; }

    /// Every pixel, row by row from the bottom row.
    std::vector<Color> GetPixels() const;
    /// The block (x, y, blockWidth, blockHeight), row by row from its bottom row; empty if it leaves
    /// the texture.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    /// False (and nothing changed) unless `colors` holds exactly width * height entries.
    bool SetPixels(std::span<const Color> colors);
    /// False (and nothing changed) unless the block lies inside and `colors` fits it exactly.
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, std::span<const Color> colors);
    /// The pixels as stored: the fast way for whole-picture loops.
    const std::vector<Color32>& GetPixels32() const { return Pixels(); }
    bool SetPixels32(std::span<const Color32> colors);
    /// The same, taking the pixels over without a copy.
    bool SetPixels32(std::vector<Color32>&& colors);

    /// New size; pixels of the overlap keep their (x, y) from the lower-left corner, new ones are
    /// transparent. False for sizes outside 1..kMaxSize.
    bool Resize(int width, int height);
    /// Sends the pixels to the GPU now when a GL context exists; headless it only marks them current.
    void Apply();
    /// As Apply, for a change that only touched rows [from, to) since the last Apply: where the GPU holds
    /// the rest as it is, only those rows are sent (a font's new glyphs, not its whole atlas).
    void ApplyRows(int from, int to);

    /// Decodes PNG or JPEG bytes; the texture takes the picture's size. False (texture unchanged) when
    /// the bytes are not a picture.
    bool LoadImage(std::span<const std::uint8_t> bytes);
    /// PNG, 8 bits per channel with alpha; the top row of the file is the texture's top row.
    std::vector<std::uint8_t> EncodeToPNG() const;
    /// Reads `source` of the active render target (RenderTexture::active, or the window when none)
    /// into this texture at (destX, destY). False when a rectangle leaves its picture.
    bool ReadPixels(RectInt source, int destX, int destY);

    /// A picture packed under "Resources/" by path without extension (png, jpg); shared and cached,
    /// null when missing or undecodable.
    static std::shared_ptr<Texture2D> Load(std::string_view path);
    /// A picture file anywhere; null (and logged) when it cannot be read or decoded.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& file);
    /// Forgets the cache of Load (textures in use live on).
    static void ClearCache();

    unsigned GlTexture() override;
    const std::vector<Color32>* cpuPixels() const override { return &Pixels(); }

  private:
    static std::shared_ptr<Texture2D> ReadPicture(const std::string& file, bool keepUndecoded);
    std::size_t Index(int x, int y) const;
    /// The pixels, decoded first if the picture was loaded without them.
    std::vector<Color32>& Pixels() const;

    // A packed PNG keeps its file until its pixels are asked for on the CPU: headless runs load every sprite
    // of the UI and read only their sizes, and a window needs them only once, for the upload.
    mutable std::vector<std::uint8_t> undecoded_;
    mutable std::vector<Color32> pixels_;
    GlHandle gl_;
    bool gpuStale_ = true;
    // Set by ApplyRows when only those rows of an uploaded picture of the same size need sending.
    int staleFrom_ = 0, staleTo_ = -1;
    int uploadedWidth_ = 0, uploadedHeight_ = 0;
};

}  // namespace engine
