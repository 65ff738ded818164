#pragma once
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/object/Component.h"

namespace engine {

/// Scene-wide lighting values.
struct RenderSettings {
    /// Light that reaches every surface from all sides.
    static inline Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
};

/// A directional light shining along its object's forward (+Z). The first enabled one lights the scene.
class Light : public Component {
  public:
    /// The light's colour, scaled by its intensity.
    Color color = Color::white();
    float intensity = 1.0f;

    /// The light that lights the scene now, or null (surfaces then get the ambient light only).
    static Light* sun() { return lights_.empty() ? nullptr : lights_.front(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    static inline std::vector<Light*> lights_;
};

}  // namespace engine
