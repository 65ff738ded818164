#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/object/Ref.h"

namespace engine {

class GameObject;

/// Common base of GameObject and Component: a name, an id and a lifetime that handles can observe.
class Object {
  public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    /// Unique for the run; never reused.
    std::uint64_t GetInstanceID() const { return id_; }
    /// False from the moment the object is destroyed (at once, or at the end of the frame of a delayed
    /// destroy).
    bool IsAlive() const { return token_ != nullptr; }
    /// True once the object is due to be destroyed at the end of this frame, or is destroyed.
    bool IsDestroying() const { return destroyRequested_; }

    /// Destroys a GameObject (with its subtree) or a Component after `delay` game seconds, at the end of that
    /// frame.
    static void Destroy(Object* target, float delay = 0.0f);
    template <class T>
    static void Destroy(const Ref<T>& target, float delay = 0.0f) {
        Destroy(static_cast<Object*>(target.Get()), delay);
    }
    /// Destroys at once: callbacks run now and handles read empty on return.
    static void DestroyImmediate(Object* target);
    template <class T>
    static void DestroyImmediate(const Ref<T>& target) {
        DestroyImmediate(static_cast<Object*>(target.Get()));
    }
    /// Moves the object's root into the set that survives scene loads.
    static void DontDestroyOnLoad(Object* target);

    /// The token Ref<T> observes; reset when the object is destroyed.
    std::weak_ptr<const void> LifeToken() const { return token_; }

  protected:
    explicit Object(std::string name);

  private:
    friend class World;
    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<const void> token_;
    bool destroyRequested_ = false;  // due at the end of this frame, or done
    bool destroyStarted_ = false;
};

}  // namespace engine
