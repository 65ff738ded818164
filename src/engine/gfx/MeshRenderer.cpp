/*
 * Gives a renderer a private copy of its material on request, and keeps the static list of
 * renderers currently enabled.
 */
#include "engine/gfx/MeshRenderer.h"

#include <algorithm>

#include "engine/gfx/Material.h"

namespace engine {

const std::shared_ptr<Material>& MeshRenderer::material() {
    // A sharedMaterial assigned since the last call differs from own_, so it is cloned afresh.
    if (!own_ || own_ != sharedMaterial) {
        own_ = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        sharedMaterial = own_;
    }
    return sharedMaterial;
}

void MeshRenderer::OnEnable() {
    if (std::find(renderers_.begin(), renderers_.end(), this) == renderers_.end()) renderers_.push_back(this);
}

void MeshRenderer::OnDisable() {
    std::erase(renderers_, this);
}

}  // namespace engine
