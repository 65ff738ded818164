// Template bodies that need Component, GameObject, Transform and World all complete. Each of those headers
// includes this one at its end; the bodies appear once the last of the classes is defined, whichever
// header came first. (No include guard on purpose.)
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/World.h"

#if defined(ENGINE_COMPONENT_DEFINED) && defined(ENGINE_GAMEOBJECT_DEFINED) && \
    defined(ENGINE_TRANSFORM_DEFINED) && !defined(ENGINE_OBJECT_TEMPLATES_DEFINED)
#define ENGINE_OBJECT_TEMPLATES_DEFINED

namespace engine {

// Forwards to the owner without a null check, so it cannot be used in a constructor.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}

template <class T>
void GameObject::TakeHooksOf(T& component) {
    // Worked out at compile time from the static type T, so adding a component costs one byte
    // store.
    static constexpr HookMask kHooks = Component::HooksOf<T>();
    // The cast reaches Component's own hooks_ even if T declares a member of that name.
    static_cast<Component&>(component).hooks_ = kHooks;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = Usable<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = Usable<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::Usable(Component* c) {
    // A component due to be destroyed at the end of the frame already counts as gone, so lookups
    // skip it while it still sits in components_.
    if (!c->IsAlive() || c->IsDestroying()) return nullptr;
    // Matches T itself and classes derived from it, so asking for a base class finds its
    // subclasses too.
    return dynamic_cast<T*>(c);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Tested again at each level of the recursion, so an inactive child drops out with its whole
    // branch while its siblings are still searched.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Activity is not tested on the way up, so a component on an inactive parent can be returned.
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Get().ForEachObject(includeInactive, [&](GameObject& go) {
        // Overwritten for each object visited; the walk ends at the first non-null result, so a
        // later miss cannot erase it.
        found = go.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Get().ForEachObject(includeInactive, [&](GameObject& go) {
        // An object holding two components of type T adds both, in the order they are stored on
        // it.
        for (T* t : go.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace engine

#endif
