#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Object.h"

namespace engine {

class Component;
class Scene;
class Transform;

/// A named, tagged object in a scene: a Transform, components and children.
class GameObject final : public Object {
  public:
    ~GameObject() override;

    /// Makes an object under `parent`, or as a root of the scene being built (else the active scene).
    /// In a live, active hierarchy each component added later wakes at once (Awake, OnEnable).
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    /// The same, with a Transform of a derived kind (a UI rectangle, say).
    static GameObject& Create(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

    Transform& transform() const { return *transform_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself, under active parents, in a loaded scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnEnable/OnDisable over the subtree when its hierarchy state changes; deactivation ends routines.
    void SetActive(bool active);
    /// The scene whose roots hold this object's root; null while the object is being built from a template.
    Scene* scene() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(!std::is_base_of_v<Transform, T>, "the Transform comes with the object");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        TakeHooksOf(ref);
        Attach(std::move(component));
        return ref;
    }
    /// The first component of type T on this object, or null.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Depth-first over this object and its subtree; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The first active object with this name, searching scene roots depth-first (the surviving set last).
    static GameObject* Find(std::string_view name);
    /// The first active object with this tag.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    /// Notes which per-frame hooks T overrides, before the component can first wake.
    template <class T>
    static void TakeHooksOf(T& component);
    template <class T>
    static T* Usable(Component* c);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // kept by World: active, under active parents, in a live scene
    Scene* scene_ = nullptr;          // set on roots only
    std::size_t index_ = 0;           // position in the world's object list
};

/// The first component of type T in the loaded scenes (active objects only unless asked for).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#define ENGINE_GAMEOBJECT_DEFINED

#include "engine/object/ObjectTemplates.h"
