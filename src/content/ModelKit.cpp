/*
 * Hangs mesh parts and empty pivots under a parent transform, and caches the materials and meshes
 * that such parts draw with. Paint and SharedMesh each keep their own static map, so a repeated
 * request returns the same object. AddPart goes through AddPivot for placement, then adds scale
 * and a renderer.
 */
#include "content/ModelKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace content {

using namespace engine;

std::shared_ptr<Material> Paint(Color color, std::string_view shader) {
    using Key = std::tuple<std::string, std::uint32_t>;
    static std::map<Key, std::shared_ptr<Material>> paints;
    const Color32 c = color;
    // Channels are packed at 8 bits each, so colours that convert to the same bytes share one
    // material, which keeps the first request's colour.
    const Key key{std::string(shader),
                  (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a};
    auto& material = paints[key];
    if (!material) {
        material = Material::Create(shader);
        material->SetColor("_Color", color);
    }
    return material;
}

std::shared_ptr<Mesh> SharedMesh(std::string_view key, const std::function<std::shared_ptr<Mesh>()>& build) {
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    auto it = meshes.find(key);
    // When the key exists, build is not run, so different geometry needs a different key.
    if (it == meshes.end()) it = meshes.emplace(std::string(key), build()).first;
    return it->second;
}

std::shared_ptr<Mesh> SharedMesh(std::string_view key, float coarse, float below,
                                 const std::function<std::shared_ptr<Mesh>(float detail)>& build) {
    // The coarse mesh hangs on the fine one under a single key; coarse and below count only on the
    // first request.
    return SharedMesh(key, [&] {
        auto mesh = build(1.0f);
        mesh->coarser = build(coarse);
        mesh->coarserBelow = below;
        return mesh;
    });
}

int Segments(int segments, float detail) {
    // 12 segments at detail 0.4 give 4.8, rounded to 5; 6 at 0.25 round to 2 and are raised to 3.
    return std::max(3, static_cast<int>(std::lround(static_cast<float>(segments) * detail)));
}

GameObject& AddPart(Transform& parent, std::string name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> material, Vec3 position, Vec3 euler, Vec3 scale) {
    auto& part = AddPivot(parent, std::move(name), position, euler);
    part.transform().SetLocalScale(scale);
    part.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return part;
}

GameObject& AddPivot(Transform& parent, std::string name, Vec3 position, Vec3 euler) {
    auto& pivot = GameObject::Create(std::move(name), &parent);
    pivot.transform().SetLocalPosition(position);
    pivot.transform().SetLocalEulerAngles(euler);
    return pivot;
}

float Scatter(std::uint32_t seed) {
    // A 32-bit integer hash (lowbias32): well spread for neighbouring seeds.
    seed ^= seed >> 16;
    seed *= 0x7feb352dU;
    seed ^= seed >> 15;
    seed *= 0x846ca68bU;
    seed ^= seed >> 16;
    // The 24 bits left fit a float exactly, so the largest result stays just under 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1U << 24);
}

}  // namespace content
