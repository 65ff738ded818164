/*
 * Adds distant scenery, lighting and navigation obstacles under a parent that the caller passes
 * in. Meshes are requested from SharedMesh under a key, while the sky's gradient texture and
 * material are made anew in each call. The ambient colour goes into RenderSettings and not into an
 * object, so the latest BuildSunlight call decides it. Obstacle boxes go into the group that
 * BuildObstacleGroup returns.
 */
#include "content/SceneryKit.h"

#include <cmath>
#include <string>

#include "content/ModelKit.h"
#include "content/VisualMotion.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/Texture2D.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace content {

using namespace engine;

void BuildSkyBackdrop(Transform& parent, std::string_view key, Color horizon, Color zenith) {
    auto gradient = Texture2D::Create(1, 64);
    for (int y = 0; y < 64; ++y) {
        const float up = static_cast<float>(y) / 63.0f;
        // Row 0 is pure horizon and row 63 pure zenith. The exponent 0.6 brings the zenith colour
        // down early: row 31 has up = 0.49 and is already about 65% zenith.
        gradient->SetPixel(0, y, Color::LerpUnclamped(horizon, zenith, std::pow(up, 0.6f)));
    }
    gradient->Apply();
    auto material = Material::Create("Unlit/Texture");
    material->name = std::string(key);
    material->mainTexture = gradient;
    // Wide enough to fill a 21:9 landscape window from the player's spot; only what is seen is shaded.
    AddPart(parent, "Sky",
            SharedMesh("Scenery/Sky",
                       [] {
                           return MeshBuilder::Quad({800, 110});
                       }),
            material, {0, 50, 150});
}

void BuildSunlight(Transform& parent, Vec3 euler, Color color, float intensity, Color ambient) {
    auto& sun = AddPivot(parent, "Sun", {0, 10, -10}, euler);
    auto& light = sun.AddComponent<Light>();
    light.color = color;
    light.intensity = intensity;
    RenderSettings::ambientLight = ambient;
}

std::shared_ptr<Mesh> CloudMesh(std::string_view key, std::span<const Vec4> puffs) {
    // The lambda holds `puffs` by reference and the span owns no data, so the caller's array must
    // outlive the mesh's making.
    return SharedMesh(key, [&] {
        MeshBuilder mb;
        // Stood up to face the camera, and a little flatter than round, as the balls they replace were.
        for (const Vec4& p : puffs)
            mb.Place(Vec3(p), EulerToQuat({-90, 0, 0}), {1, 1, 0.8f}).AddDisc(p.w, 16);
        return mb.Build("Cloud");
    });
}

void BuildDriftingClouds(Transform& parent) {
    const Vec4 puffs[] = {
        {0, 0, 0, 1.2f}, {1.3f, -0.25f, 0.1f, 0.9f}, {-1.3f, -0.3f, 0, 0.85f}, {0.5f, 0.5f, 0.2f, 0.8f}};
    auto cloud = CloudMesh("Scenery/Cloud", puffs);
    const auto white = Paint(Hex(0xFFFFFF), "Unlit/Texture");
    const Vec4 clouds[] = {{-11, 15, 65, 2.4f}, {9, 18, 75, 2.8f}, {22, 13, 60, 2.0f}, {-24, 19, 80, 2.6f}};
    for (int i = 0; i < 4; ++i) {
        auto& c = AddPart(parent, "Cloud", cloud, white, Vec3(clouds[i]), {}, Vec3{clouds[i].w});
        auto& drift = c.AddComponent<Bob>();
        // Ten times as much sway sideways as up and down. Period and phase come from the cloud's
        // index, so the clouds do not swing in step.
        drift.amplitude = {2.0f, 0.2f, 0};
        drift.period = 28 + 6 * Scatter(i + 20);
        drift.phase = Scatter(i + 21);
    }
}

Transform& BuildObstacleGroup(Transform& parent) {
    return GameObject::Create("NavObstacles", &parent).transform();
}

// The size goes to the obstacle component and leaves the transform's scale alone. Only the yaw is
// given relative to the group.
void AddObstacleBox(Transform& group, Vec3 at, Vec3 size, float yaw) {
    auto& o = GameObject::Create("Obstacle", &group);
    o.transform().SetPosition(at);
    o.transform().SetLocalEulerAngles({0, yaw, 0});
    o.AddComponent<NavMeshObstacle>().SetSize(size);
}

}  // namespace content
