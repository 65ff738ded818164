#pragma once
#include <string>

namespace engine {

class GameObject;
class Transform;

/// The built-in shapes an object can be made with.
enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

/// Makes an object (under `parent`, as GameObject::Create does) that shows the shape with a mesh renderer
/// and a fresh "Toon/Lit" material; named after the shape when `name` is empty. The shapes' meshes are
/// shared: change the material, not the mesh.
GameObject& CreatePrimitive(PrimitiveType type, std::string name = {}, Transform* parent = nullptr);

}  // namespace engine
