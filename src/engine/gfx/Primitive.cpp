/*
 * Turns a shape type into an object with a mesh renderer, using the enum's value as the index into
 * a name table and a mesh table.
 */
#include "engine/gfx/Primitive.h"

#include <array>
#include <memory>

#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshBuilder.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/object/GameObject.h"

namespace engine {

GameObject& CreatePrimitive(PrimitiveType type, std::string name, Transform* parent) {
    static constexpr std::array<const char*, 6> kNames{"Cube",     "Sphere", "Capsule",
                                                       "Cylinder", "Plane",  "Quad"};
    // Built on the first call and then reused. The order here and in kNames must match
    // PrimitiveType, or a shape gets another's mesh or name.
    static const std::array<std::shared_ptr<Mesh>, 6> meshes{MeshBuilder::Box(),     MeshBuilder::Sphere(),
                                                             MeshBuilder::Capsule(), MeshBuilder::Cylinder(),
                                                             MeshBuilder::Plane(),   MeshBuilder::Quad()};
    const auto i = static_cast<std::size_t>(type);
    GameObject& go = GameObject::Create(name.empty() ? kNames[i] : std::move(name), parent);
    go.AddComponent<MeshRenderer>(meshes[i], std::make_shared<Material>());
    return go;
}

}  // namespace engine
