/*
 * Passes creation, activation and attachment on to World, and answers the searches by name or tag
 * by walking World's objects with a callback. The callback's result steers the walk: false ends
 * it, true lets it go on. Names and tags must match exactly, including case.
 */
#include "engine/object/GameObject.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateObject(std::move(name), parent, nullptr);
}

GameObject& GameObject::Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    return World::Get().CreateObject(std::move(name), parent, std::move(transform));
}

void GameObject::SetActive(bool active) {
    World::Get().SetActive(*this, active);
}

Scene* GameObject::scene() const {
    // scene_ is set on roots only, so a child has to climb to its root before reading it.
    const Transform& root = const_cast<Transform&>(*transform_).root();
    return root.gameObject().scene_;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    World::Get().Attach(*this, std::move(component));
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    World::Get().ForEachObject(false, [&](GameObject& go) {
        // Stopping at the first match keeps a later object of the same name from replacing it.
        if (go.name() == name) found = &go;
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Get().ForEachObject(false, [&](GameObject& go) {
        if (go.tag_ == tag) found = &go;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Get().ForEachObject(false, [&](GameObject& go) {
        if (go.tag_ == tag) out.push_back(&go);
        // Going on after a match gathers duplicates too; with no match the vector stays empty.
        return true;
    });
    return out;
}

}  // namespace engine
