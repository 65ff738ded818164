#pragma once
#include <array>
#include <memory>
#include <optional>

#include "engine/gfx/UiBatch.h"
#include "engine/object/Math.h"

namespace engine {

/// Builds screen quads from points in an element's own space (its localToWorld matrix maps to screen pixels).
class UiGeometry {
  public:
    UiGeometry(UiBatch& batch, const Mat4& toScreen, Color color, std::shared_ptr<Texture> texture,
               std::shared_ptr<Material> material, const std::optional<Rect>& clip)
        : batch_(batch),
          toScreen_(toScreen),
          color_(color),
          texture_(std::move(texture)),
          material_(std::move(material)),
          clip_(clip) {}

    /// A quad of four local corners (lower left, upper left, upper right, lower right) and their UVs. A
    /// triangle repeats its last corner.
    void Add(const std::array<Vec2, 4>& corners, const std::array<Vec2, 4>& uvs) {
        UiQuad q;
        for (std::size_t i = 0; i < 4; ++i) q.corners[i] = Vec2(toScreen_ * Vec4(corners[i], 0.0f, 1.0f));
        q.uvs = uvs;
        q.color = color_;
        q.texture = texture_;
        q.material = material_;
        q.clip = clip_;
        batch_.Add(std::move(q));
    }
    /// An axis-aligned local rectangle showing `uv`.
    void AddRect(const Rect& r, const Rect& uv) {
        Add({Vec2{r.x, r.y}, Vec2{r.x, r.yMax()}, Vec2{r.xMax(), r.yMax()}, Vec2{r.xMax(), r.y}},
            {Vec2{uv.x, uv.y}, Vec2{uv.x, uv.yMax()}, Vec2{uv.xMax(), uv.yMax()}, Vec2{uv.xMax(), uv.y}});
    }

  private:
    UiBatch& batch_;
    const Mat4& toScreen_;
    Color color_;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Material> material_;
    const std::optional<Rect>& clip_;
};

}  // namespace engine
