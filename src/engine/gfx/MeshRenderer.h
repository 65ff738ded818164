#pragma once
#include <memory>
#include <vector>

#include "engine/object/Component.h"

namespace engine {

class Mesh;
class Material;

/// Draws a mesh with a material at its object's pose, for every camera, while enabled and active.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), sharedMaterial(std::move(material)) {}

    std::shared_ptr<Mesh> mesh;
    /// The material as given, possibly shared with other renderers; null draws nothing.
    std::shared_ptr<Material> sharedMaterial;
    /// This renderer's own material: on first use a copy of the shared one replaces it, so that changing
    /// it (a face's texture and "_Color") changes this renderer only.
    const std::shared_ptr<Material>& material();

    /// Every renderer that draws now (for the renderer's draw list).
    static const std::vector<MeshRenderer*>& all() { return renderers_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<Material> own_;  // the copy material() made, while it still is the one in use
    static inline std::vector<MeshRenderer*> renderers_;
};

}  // namespace engine
