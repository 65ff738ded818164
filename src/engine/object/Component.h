#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Hook.h"
#include "engine/object/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
struct Collision;

/// Behaviour attached to a GameObject. Constructors must not touch gameObject(): it is attached afterwards.
/// Hooks run on the main thread; an exception thrown from one is logged and the frame goes on.
class Component : public Object {
  public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    /// A disabled component keeps its routines but gets no Start, updates or OnEnable.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// The per-frame hooks this component overrides, found when it was added (every hook when unknown).
    HookMask hooks() const { return hooks_; }
    /// The hooks that type T overrides. A hook that T makes private counts as present, as does every hook of
    /// a final type: neither can be looked at from outside.
    template <class T>
    static constexpr HookMask HooksOf();

    /// Runs the routine at once up to its first wait; it ends when this object is deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

  protected:
    /// Once, when the object first is active in a live hierarchy: all components of the object exist,
    /// and every component made in the same batch (scene, template) exists; their Awake may not have run.
    virtual void Awake() {}
    /// Each time the component becomes enabled and active; every Awake of its batch has run.
    virtual void OnEnable() {}
    /// Once, before the first FixedUpdate or Update; every Awake and OnEnable of its batch has run.
    virtual void Start() {}
    /// Per physics step (0.02 s of game time), before the physics world steps.
    virtual void FixedUpdate() {}
    /// Once per frame.
    virtual void Update() {}
    /// Once per frame after every Update, the tweens and the frame's routines.
    virtual void LateUpdate() {}
    /// Each time the component stops being enabled and active, and before destruction.
    virtual void OnDisable() {}
    /// Last; only for components whose Awake ran. Other objects may already be destroyed.
    virtual void OnDestroy() {}
    /// In the physics step, once when this object's body first touches another; both bodies have moved.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

  private:
    friend class World;
    friend class PhysicsWorld;
    friend class GameObject;
    friend class RoutineScheduler;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool startQueued_ = false;
    bool isTransform_ = false;
    bool inPhases_ = false;  // listed in the world's phase lists of its hooks (started, live)
    HookMask hooks_ = kEveryHook;
    int routineCount_ = 0;
    std::uint32_t phaseSlots_[3] = {0, 0, 0};  // its index in each phase list it is in
};

namespace detail {
// A class derived from T may name T's protected hooks; the class in which the name is found tells whether
// T (or a class between T and Component) overrides it.
template <class T>
struct HookProbe : T {
    static constexpr HookMask Mask() {
        HookMask mask = 0;
        if constexpr (requires { &HookProbe::FixedUpdate; }) {
            if (!std::is_same_v<decltype(&HookProbe::FixedUpdate), void (Component::*)()>)
                mask = mask | Hook::FixedUpdate;
        } else {
            mask = mask | Hook::FixedUpdate;
        }
        if constexpr (requires { &HookProbe::Update; }) {
            if (!std::is_same_v<decltype(&HookProbe::Update), void (Component::*)()>)
                mask = mask | Hook::Update;
        } else {
            mask = mask | Hook::Update;
        }
        if constexpr (requires { &HookProbe::LateUpdate; }) {
            if (!std::is_same_v<decltype(&HookProbe::LateUpdate), void (Component::*)()>)
                mask = mask | Hook::LateUpdate;
        } else {
            mask = mask | Hook::LateUpdate;
        }
        return mask;
    }
};
}  // namespace detail

template <class T>
constexpr HookMask Component::HooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    if constexpr (std::is_final_v<T>)
        return kEveryHook;
    else
        return detail::HookProbe<T>::Mask();
}

}  // namespace engine

#define ENGINE_COMPONENT_DEFINED

#include "engine/object/ObjectTemplates.h"
