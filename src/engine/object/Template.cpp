/*
 * Turns a registered builder into a placed object tree. Both Instantiate overloads refuse an empty
 * template and hand the rest to Place, which has Build run the builder with staging as the build
 * scene. Place then poses the new root while it is still parentless, and links it to its parent or
 * moves it to the target scene. That last step is where the finished tree can become active, so
 * the pose must be set before it.
 */
#include "engine/object/Template.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

namespace {
std::string LastPart(const std::string& path) {
    // "UI/Menu/Button" has its last slash at 7, so the name starts at 8: "Button". A path without
    // a slash is used whole.
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// While `set` is false the root keeps the local pose its builder gave it.
struct Pose {
    bool set = false;
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
};

// Builds in the staging scene; returns the new root, or null when the builder failed.
GameObject* Build(const std::string& path, const TemplateBuilder& builder,
                  const TransformFactory& rootTransform) {
    World& world = World::Get();
    Scene& staging = world.staging();
    // Staging may already hold roots of an outer build; those from this index on belong to this
    // one.
    const std::size_t firstExtra = staging.GetRootGameObjects().size();
    world.PushBuildScene(staging);
    GameObject& root = rootTransform ? GameObject::Create(LastPart(path), nullptr, rootTransform())
                                     : GameObject::Create(LastPart(path));
    try {
        builder(root);
    } catch (const std::exception& e) {
        // Both ways out pop the build scene, or later objects would still be made in staging.
        world.PopBuildScene();
        Log::Error("Template '{}' failed to build: {}", path, e.what());
        // A copy, since destroying a root takes it out of the list being read.
        std::vector<GameObject*> made(staging.GetRootGameObjects().begin() + static_cast<long>(firstExtra),
                                      staging.GetRootGameObjects().end());
        for (GameObject* go : made) Object::DestroyImmediate(go);
        return nullptr;
    }
    world.PopBuildScene();
    return &root;
}

GameObject* Place(const std::string& path, const TemplateBuilder& builder,
                  const TransformFactory& rootTransform, Transform* parent, bool worldPositionStays,
                  Pose pose) {
    World& world = World::Get();
    Scene& staging = world.staging();
    const std::size_t before = staging.GetRootGameObjects().size();
    GameObject* root = Build(path, builder, rootTransform);
    if (!root) return nullptr;
    // Parentless objects the builder made travel with the template's root.
    std::vector<GameObject*> extras;
    for (std::size_t i = before; i < staging.GetRootGameObjects().size(); ++i)
        if (staging.GetRootGameObjects()[i] != root) extras.push_back(staging.GetRootGameObjects()[i]);

    Transform& tr = root->transform();
    if (pose.set) {
        if (parent) {
            // The root has no parent yet, so the world pose is turned into local values here.
            // Under an unrotated, unscaled parent at x = 10, a pose at x = 12 becomes local x = 2.
            tr.SetLocalPosition(parent->InverseTransformPoint(pose.position));
            tr.SetLocalRotation(glm::inverse(parent->rotation()) * pose.rotation);
        } else {
            tr.SetLocalPosition(pose.position);
            tr.SetLocalRotation(pose.rotation);
        }
    }
    Scene& target = world.CreationScene();
    // With a pose set, SetParent must keep the local values as they are; told to keep the world
    // pose, it would read that local 2 as world x = 2.
    if (parent) world.SetParent(tr, parent, worldPositionStays && !pose.set);
    // Refused (a parent being destroyed): a root then, rather than stranded out of sight.
    if (tr.parent() != parent || !parent) world.MoveToScene(*root, target);
    for (GameObject* extra : extras)
        if (extra->IsAlive()) world.MoveToScene(*extra, target);
    // Activation above runs callbacks, and one of them may have destroyed the new root.
    return root->IsAlive() ? root : nullptr;
}
}  // namespace

std::map<std::string, std::shared_ptr<const Template::Def>, std::less<>>& Template::Registry() {
    static std::map<std::string, std::shared_ptr<const Def>, std::less<>> registry;
    return registry;
}

Template Template::Register(std::string path, TemplateBuilder builder, TransformFactory rootTransform) {
    auto def = std::make_shared<const Def>(Def{path, std::move(builder), std::move(rootTransform)});
    // The definition took its own copy of the path, so the key can be moved. Templates already
    // handed out keep the definition they hold when the entry is replaced.
    Registry()[std::move(path)] = def;
    return Template(def);
}

Template Template::Find(std::string_view path) {
    auto& registry = Registry();
    auto it = registry.find(path);
    if (it == registry.end()) return {};
    return Template(it->second);
}

const std::string& Template::path() const {
    // Static because the caller gets a reference that must outlive this call.
    static const std::string none;
    return def_ ? def_->path : none;
}

GameObject* Instantiate(const Template& original, Transform* parent, bool worldPositionStays) {
    if (!original) {
        Log::Error("Instantiate of an empty template");
        return nullptr;
    }
    return Place(original.def_->path, original.def_->builder, original.def_->rootTransform, parent,
                 worldPositionStays, {});
}

GameObject* Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate of an empty template");
        return nullptr;
    }
    return Place(original.def_->path, original.def_->builder, original.def_->rootTransform, parent, false,
                 {true, position, rotation});
}

}  // namespace engine
