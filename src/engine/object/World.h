#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Hook.h"
#include "engine/object/Object.h"
#include "engine/object/Scene.h"

namespace engine {

class Component;
class GameObject;
class Transform;

/// Owns every object and scene and applies the lifecycle rules (docs/runtime.md). One per process.
/// Changes made while a phase walks the objects are safe: lists are walked by index over a snapshot,
/// and memory of destroyed objects is released only at the end of the frame.
class World {
  public:
    static World& Get();

    // Scenes
    /// The scene that parentless objects are made in; an empty "Untitled" scene until one is loaded.
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    /// Loaded scenes in load order, without the surviving set.
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    /// The objects marked to survive scene loads.
    Scene& survivors() { return survivors_; }
    /// A new scene that stays out of sight (no callbacks, not found) until GoLive.
    Scene& AddScene(std::string name);
    /// Wakes the scene: Awake of every active object of it, then OnEnable of each.
    void GoLive(Scene& scene);
    /// Destroys the scene's roots at once and forgets it.
    void UnloadScene(Scene& scene);
    /// Parentless objects made while a scene is pushed go into it.
    void PushBuildScene(Scene& scene) { buildStack_.push_back(&scene); }
    void PopBuildScene() { buildStack_.pop_back(); }
    /// Where parentless objects go now: the scene being built, else the active scene.
    Scene& CreationScene() { return buildStack_.empty() ? ActiveScene() : *buildStack_.back(); }
    /// Where templates are built before they enter a scene.
    Scene& staging() { return staging_; }

    // Objects (the public calls of GameObject, Component and Object land here)
    GameObject& CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    void Attach(GameObject& go, std::unique_ptr<Component> component);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Component& component, bool enabled);
    void SetParent(Transform& child, Transform* parent, bool worldPositionStays);
    void MoveToScene(GameObject& root, Scene& scene);
    void RequestDestroy(Object* target, float delay);
    void DestroyNow(Object* target);

    /// Visits objects depth-first, loaded scenes in order then the surviving set; `visit` returns false to
    /// stop. Inactive objects and their subtrees are skipped unless `includeInactive`.
    void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit);

    // Frame phases, called by the frame loop
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    /// Destroys what is due at `gameTime` (delayed destroys included).
    void RunDueDestroys(double gameTime);
    /// Releases memory of destroyed objects and compacts lists; nothing may be walking them.
    void EndFrame();

    /// Destroys every object and scene (shutdown, tests). Callbacks run as for any destroy.
    void Clear();

    std::size_t objectCount() const { return objects_.size(); }
    /// Components that are enabled on active objects (their OnEnable ran and OnDisable has not).
    std::size_t liveComponentCount() const { return liveCount_; }
    /// Started live components that the phase of `hook` walks (those that override it).
    std::size_t phaseCount(Hook hook) const;

    /// Runs `call` and logs an exception from it at error level with the hook and object named.
    static void Guard(Component& component, const char* hook, const std::function<void()>& call);
    /// Runs `each(i)` for every i below `count` under one guard for the whole walk, so that the calls cost
    /// no more than unguarded ones: when a call throws, `thrown(i)` runs in the handler (where
    /// LogCurrentException names the culprit) and the walk goes on with i + 1.
    template <class Each, class Thrown>
    static void GuardedWalk(std::size_t count, Each&& each, Thrown&& thrown) {
        std::size_t i = 0;
        while (i < count) {
            try {
                for (; i < count; ++i) each(i);
            } catch (...) {
                thrown(i);
                ++i;
            }
        }
    }
    /// Logs the exception being handled as thrown by `hook` of `component`; only inside a handler.
    static void LogCurrentException(Component& component, const char* hook);

  private:
    World();
    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    static constexpr int kPhases = 3;
    template <Hook hook>
    void RunPhase(const char* name);
    // Into and out of the phase lists of its hooks.
    void Join(Component& c);
    void Leave(Component& c);
    void Activate(GameObject& root);
    void Deactivate(GameObject& root);
    void Enable(Component& c);
    void Disable(Component& c);
    void DestroyObject(GameObject& go);
    void DestroyComponent(Component& c);
    void Kill(Object& o);
    void DetachRoot(GameObject& go);
    void DestroyRoots(Scene& scene);
    bool ParentActive(const GameObject& go) const;
    static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene survivors_{"DontDestroyOnLoad", true};
    Scene staging_{"Staging", false};
    std::vector<Scene*> buildStack_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<GameObject*> needsCompaction_;
    std::vector<Component*> phases_[kPhases];  // by hook bit: FixedUpdate, Update, LateUpdate
    std::size_t phaseHoles_[kPhases] = {0, 0, 0};
    std::size_t liveCount_ = 0;
    std::vector<Ref<Component>> startQueue_;
    std::vector<PendingDestroy> pendingDestroys_;
};

}  // namespace engine
