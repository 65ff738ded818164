/*
 * Merges opaque renderers below a root into one mesh per shared material. Gather walks the tree
 * and sorts the eligible renderers into batches; Combine then has Append copy their geometry into
 * the root's space, disables them and adds the merged mesh as a child of the root. The walk ends
 * before the first child is added, so new batches are not gathered in the same call.
 */
#include "engine/gfx/StaticBatching.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Shader.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {

// Nothing but renderers on the object, and it is active.
bool HoldsOnlyRenderers(const GameObject& object) {
    if (!object.activeSelf()) return false;
    for (const auto& c : object.components())
        if (!dynamic_cast<const MeshRenderer*>(c.get()) && !dynamic_cast<const Transform*>(c.get()))
            return false;
    return true;
}

struct Batch {
    std::shared_ptr<Material> material;
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uv;
    std::vector<std::uint32_t> triangles;
    std::vector<MeshRenderer*> sources;
};

// In the order the tree holds them, so that a scene builds alike at every load.
void Gather(Transform& t, bool staticSoFar, std::vector<Batch>& batches) {
    GameObject& object = t.gameObject();
    // Handed down to the children, so one object with another kind of component rules out its
    // whole subtree: a renderer below a moving parent would move too.
    const bool isStatic = staticSoFar && HoldsOnlyRenderers(object);
    if (!object.activeSelf()) return;  // hidden parts stay hidden, and stay apart
    if (isStatic)
        for (MeshRenderer* r : object.GetComponents<MeshRenderer>()) {
            const auto& material = r->sharedMaterial;
            if (!r->enabled() || !r->mesh || r->mesh->triangles().empty() || !material || !material->shader ||
                material->shader->transparent() || material->color().a < 1.0f)
                continue;
            // Materials are compared by pointer: two separate materials with equal settings make
            // two batches.
            auto batch = std::find_if(batches.begin(), batches.end(),
                                      [&](const Batch& b) { return b.material == material; });
            if (batch == batches.end()) {
                batch = batches.insert(batches.end(), Batch{});
                batch->material = material;
            }
            batch->sources.push_back(r);
        }
    for (Transform* child : t.children()) Gather(*child, isStatic, batches);
}

void Append(Batch& batch, const Mesh& mesh, const Mat4& toRoot) {
    // A mesh counts its indices from its own first vertex, so they are shifted by what the batch
    // already holds: index 2 after 24 vertices becomes 26.
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale, but not
    // at unit length, hence the division below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toRoot)));
    for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
        batch.vertices.push_back(Vec3(toRoot * Vec4(mesh.vertices()[i], 1.0f)));
        const Vec3 n = normalMatrix * mesh.normals()[i];
        const float length = glm::length(n);
        // A zero normal has no direction to normalise, so it becomes up instead of NaN.
        batch.normals.push_back(length > 0 ? n / length : kUp);
        batch.uv.push_back(mesh.uv()[i]);
    }
    // A mirroring placement turns the faces inside out; wound the other way they face out again.
    const bool mirrored = glm::determinant(glm::mat3(toRoot)) < 0;
    const auto& tris = mesh.triangles();
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        // A mirrored triangle 0, 1, 2 is stored as 0, 2, 1.
        batch.triangles.push_back(base + tris[i]);
        batch.triangles.push_back(base + tris[i + (mirrored ? 2 : 1)]);
        batch.triangles.push_back(base + tris[i + (mirrored ? 1 : 2)]);
    }
}

}  // namespace

std::size_t StaticBatching::Combine(Transform& root) {
    std::vector<Batch> batches;
    // What the root itself holds moves the batches with it: only the parts below it count.
    for (Transform* child : root.children()) Gather(*child, true, batches);
    // Vertices are stored relative to the root, so the batch follows when the root moves.
    const Mat4 fromWorld = root.worldToLocalMatrix();
    std::size_t merged = 0;
    for (Batch& batch : batches) {
        if (batch.sources.size() < 2) continue;  // one draw already
        for (MeshRenderer* r : batch.sources) {
            Append(batch, *r->mesh, fromWorld * r->transform().localToWorldMatrix());
            r->SetEnabled(false);
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = "StaticBatch";
        // The geometry is moved out of the batch, but sources stays intact for the count below.
        mesh->SetGeometry(std::move(batch.vertices), std::move(batch.triangles), std::move(batch.normals),
                          std::move(batch.uv));
        GameObject::Create("StaticBatch", &root).AddComponent<MeshRenderer>(std::move(mesh), batch.material);
        merged += batch.sources.size();
    }
    return merged;
}

}  // namespace engine
