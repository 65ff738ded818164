#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/object/Math.h"

namespace engine {

class Texture;
class Material;

/// One screen-space quad of the UI. Corners are window pixels with (0, 0) at the lower left (the same
/// space as Screen and touches), in the order lower left, upper left, upper right, lower right.
struct UiQuad {
    std::array<Vec2, 4> corners{};
    std::array<Vec2, 4> uvs{Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};
    Color color = Color::white();
    std::shared_ptr<Texture> texture;    // null: plain white
    std::shared_ptr<Material> material;  // null: the default UI look (texture times colour)
    std::optional<Rect> clip;            // window pixels; parts outside are not drawn
};

/// The screen-space 2D draw list of a frame. The renderer draws it after every camera, in submission order,
/// alpha-blended. Producers register a submitter once; each frame, right before the UI is drawn, the batch
/// is cleared and every submitter is called in registration order to add that frame's quads. Headless the
/// same happens without drawing, so after a frame `quads()` holds what that frame submitted.
class UiBatch {
  public:
    using Submitter = std::function<void(UiBatch&)>;

    static UiBatch& Get();

    /// Returns an id for RemoveSubmitter.
    int AddSubmitter(Submitter submitter);
    void RemoveSubmitter(int id);

    void Add(UiQuad quad) { quads_.push_back(std::move(quad)); }
    /// An axis-aligned quad over `rect` showing `uv` of the texture.
    void AddRect(Rect rect, Color color, std::shared_ptr<Texture> texture = nullptr, Rect uv = {0, 0, 1, 1},
                 std::optional<Rect> clip = std::nullopt);

    const std::vector<UiQuad>& quads() const { return quads_; }
    void Clear() { quads_.clear(); }
    /// Clears and asks every submitter for this frame's quads (the renderer calls it).
    void Collect();
    /// Whether frames without a GL context still gather their quads (on by default, for tests that look at
    /// them). Headless play that nobody watches turns it off and saves the UI's share of each frame.
    bool gatherWhenHeadless() const { return gatherWhenHeadless_; }
    void SetGatherWhenHeadless(bool on) { gatherWhenHeadless_ = on; }

  private:
    struct Entry {
        int id;
        Submitter submitter;
    };
    std::vector<UiQuad> quads_;
    std::vector<Entry> submitters_;
    int nextId_ = 1;
    bool gatherWhenHeadless_ = true;
};

}  // namespace engine
