#pragma once
#include <memory>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/Ray.h"
#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

class RenderTexture;

/// What a camera does to its target before drawing.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

/// Draws the scene as seen along its object's forward (+Z), up its object's up. Screen points are pixels
/// of its target with (0, 0) at the lower left; viewport points run from (0, 0) at the lower left to (1, 1)
/// at the upper right; the z of both is the distance in world units in front of the camera.
class Camera : public Component {
  public:
    /// Parallel projection instead of perspective.
    bool orthographic = false;
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    /// Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    /// Distances in front of the camera between which things are drawn.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    /// Cameras draw from the lowest depth to the highest (those with a target texture before the screen's).
    float depth = 0.0f;
    /// The part of the target drawn into, as a fraction of it.
    Rect rect{0, 0, 1, 1};
    /// Where the camera draws; null is the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    /// The first enabled camera whose object is tagged "MainCamera", or null (for use within the call).
    static Camera* main();
    /// Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras() { return cameras_; }

    /// The part of the target drawn into, in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World to GL eye space (which looks along -Z), and eye space to clip space.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    /// Conversions between world, viewport and screen points (z: distance in front of the camera).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    /// From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

    /// Draws the camera into its target now, outside the frame's own rendering (headless it only clears).
    void Render();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    static inline std::vector<Camera*> cameras_;
};

}  // namespace engine
