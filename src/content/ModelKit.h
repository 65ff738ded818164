#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gfx/Color.h"
#include "engine/object/Math.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class Transform;
}  // namespace engine

// Small helpers shared by the visual models of the play field.
namespace content {

using engine::kPi;
using engine::kTau;

/// A colour from 0xRRGGBB.
constexpr engine::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

/// A material of that colour and shader, shared by every model that asks for the same pair. Renderers
/// that change their look do it on their own copy (`MeshRenderer::material()`), never on this one.
std::shared_ptr<engine::Material> Paint(engine::Color color, std::string_view shader = "Toon/Lit");

/// The mesh built under `key`, made once per process: copies of a model share their geometry.
std::shared_ptr<engine::Mesh> SharedMesh(std::string_view key,
                                         const std::function<std::shared_ptr<engine::Mesh>()>& build);

/// The same, built twice by `build(detail)`: with detail 1, and with `coarse` (under 1: a share of the
/// segments) as the stand-in drawn while the mesh is seen under `below` pixels (see `engine::Mesh::coarser`).
std::shared_ptr<engine::Mesh> SharedMesh(
    std::string_view key, float coarse, float below,
    const std::function<std::shared_ptr<engine::Mesh>(float detail)>& build);

/// `segments` scaled by `detail`, never under 3.
int Segments(int segments, float detail);

/// A child of `parent` showing `mesh`, placed in the parent's space (Euler angles in degrees).
engine::GameObject& AddPart(engine::Transform& parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                            std::shared_ptr<engine::Material> material,
                            engine::Vec3 position = engine::Vec3{0.0f},
                            engine::Vec3 euler = engine::Vec3{0.0f}, engine::Vec3 scale = engine::Vec3{1.0f});

/// An empty child of `parent` at a local position, to group and pivot parts.
engine::GameObject& AddPivot(engine::Transform& parent, std::string name,
                             engine::Vec3 position = engine::Vec3{0.0f},
                             engine::Vec3 euler = engine::Vec3{0.0f});

/// A repeatable value in [0, 1) for scattering decorations, so that no draw of the game's generator is
/// spent on looks and every run places them alike.
float Scatter(std::uint32_t seed);

}  // namespace content
