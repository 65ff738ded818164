/*
 * Owns the objects and drives their components through Awake, OnEnable, Start, the per-frame
 * hooks, OnDisable and OnDestroy. Hooks may call back into the world, so flags are set before a
 * hook runs, and handles and flags are checked again after it. Destroying expires an object's
 * handles at once, while its memory waits for EndFrame; raw pointers held by a running walk
 * therefore stay readable. For the same reason EndFrame must not be called from inside a hook or a
 * walk.
 */
#include "engine/object/World.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/TypeName.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Lets a destroy that is due a rounding error after the current time run now instead of a frame
// later.
constexpr double kDueEpsilon = 1e-6;

// Hooks are called often: a template keeps the call free of std::function.
template <class F>
void Call(Component& c, const char* hook, F&& f) {
    // An exception stops here, so the caller's loop and the state changes after the hook still go
    // through.
    try {
        f();
    } catch (...) {
        World::LogCurrentException(c, hook);
    }
}

// The numbers index `phases_` and must match the order of kPhaseHooks.
constexpr int PhaseOf(Hook hook) {
    return hook == Hook::FixedUpdate ? 0 : hook == Hook::Update ? 1 : 2;
}
constexpr Hook kPhaseHooks[] = {Hook::FixedUpdate, Hook::Update, Hook::LateUpdate};

// Pre-order walk; `enter` may mark the object and returns false to leave it and its subtree out.
template <class Enter>
std::vector<GameObject*> Subtree(GameObject& root, Enter&& enter) {
    // Children are pushed last to first so that the first one is popped next: a root with A
    // (holding A1) and B gives root, A, A1, B. The result is a snapshot that later changes to the
    // tree do not touch.
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!enter(*go)) continue;
        out.push_back(go);
        auto& kids = go->transform().children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return out;
}

// Weak handles for walks that run callbacks: an entry destroyed on the way tests false.
std::vector<Ref<GameObject>> Refs(const std::vector<GameObject*>& objects) {
    return {objects.begin(), objects.end()};
}
}  // namespace

World& World::Get() {
    static World world;
    return world;
}

World::World() = default;

void World::Guard(Component& component, const char* hook, const std::function<void()>& call) {
    Call(component, hook, call);
}

void World::LogCurrentException(Component& c, const char* hook) {
    try {
        // Rethrows the exception being handled to learn its type, so this may be called only from
        // within a catch block; elsewhere it would end the program.
        throw;
    } catch (const std::exception& e) {
        Log::Error("{} of {} on '{}' threw: {}", hook, TypeName(c), c.gameObject().name(), e.what());
    } catch (...) {
        Log::Error("{} of {} on '{}' threw an unknown exception", hook, TypeName(c), c.gameObject().name());
    }
}

std::size_t World::phaseCount(Hook hook) const {
    const int p = PhaseOf(hook);
    // Slots emptied by Leave stay in the list until EndFrame: 5 slots with 2 holes count as 3.
    return phases_[p].size() - phaseHoles_[p];
}

// ---- Scenes ----

Scene& World::ActiveScene() {
    if (!active_) {
        scenes_.push_back(std::make_unique<Scene>("Untitled", true));
        active_ = scenes_.back().get();
    }
    return *active_;
}

void World::SetActiveScene(Scene& scene) {
    active_ = &scene;
}

Scene& World::AddScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), false));
    return *scenes_.back();
}

void World::GoLive(Scene& scene) {
    if (scene.live_) return;
    // Set before the roots wake, since objects that an Awake creates here take their active state
    // from it.
    scene.live_ = true;
    for (auto& root : Refs(scene.roots_))
        if (root && root->activeSelf_ && !root->activeInHierarchy_) Activate(*root);
}

void World::DestroyRoots(Scene& scene) {
    // Objects that teardown callbacks make in the dying scene go with it.
    while (!scene.roots_.empty())
        for (auto& root : Refs(scene.roots_))
            if (root) DestroyObject(*root);
}

void World::UnloadScene(Scene& scene) {
    // Objects point to their scene, so they must be gone before the scene is freed.
    DestroyRoots(scene);
    if (active_ == &scene) active_ = nullptr;
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

// ---- Objects ----

GameObject& World::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& go = *owned;
    if (!transform) transform = std::make_unique<Transform>();
    transform->isTransform_ = true;
    transform->owner_ = &go;
    go.transform_ = transform.get();
    go.components_.push_back(std::move(transform));
    // The object's own slot in `objects_`, which lets DestroyObject take it out without a search.
    go.index_ = objects_.size();
    objects_.push_back(std::move(owned));

    if (parent && parent->gameObject().destroyStarted_) {
        Log::Error("'{}' made under '{}', which is being destroyed; made as a root instead", go.name(),
                   parent->gameObject().name());
        parent = nullptr;
    }
    // Only a root stores a scene; a child takes its active state from its parent.
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
        go.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        Scene& scene = CreationScene();
        go.scene_ = &scene;
        scene.roots_.push_back(&go);
        go.activeInHierarchy_ = scene.live_;
    }
    go.transform_->awoken_ = go.activeInHierarchy_;
    return go;
}

void World::Attach(GameObject& go, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = &go;
    if (c.name().empty()) c.SetName(TypeName(c));
    go.components_.push_back(std::move(component));
    // On an inactive object Awake waits for Activate.
    if (!go.activeInHierarchy_ || go.destroyStarted_) return;
    c.awoken_ = true;
    Call(c, "Awake", [&] { c.Awake(); });
    // Awake may have destroyed or disabled the component or switched its object off. It may also
    // have led to an Enable already, and a second one would count it twice in `liveCount_`.
    if (c.IsAlive() && !c.destroyRequested_ && go.activeInHierarchy_ && c.enabled_ && !c.live_) Enable(c);
}

bool World::ParentActive(const GameObject& go) const {
    // For a root, the live state of its scene stands in for a parent.
    const Transform* parent = go.transform_->parent_;
    if (parent) return parent->gameObject().activeInHierarchy_;
    return go.scene_ && go.scene_->live_;
}

void World::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active || !go.IsAlive()) return;
    // Recorded even under an inactive parent, so the choice takes effect once that parent becomes
    // active.
    go.activeSelf_ = active;
    if (go.destroyStarted_) return;
    if (active && !go.activeInHierarchy_ && ParentActive(go))
        Activate(go);
    else if (!active && go.activeInHierarchy_)
        Deactivate(go);
}

void World::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled || c.isTransform_) return;
    c.enabled_ = enabled;
    if (!c.IsAlive() || c.destroyRequested_ || !c.owner_ || !c.owner_->activeInHierarchy_) return;
    // A component that has not had its Awake is left to the second pass of Activate, which reads
    // `enabled_`.
    if (enabled && c.awoken_ && !c.live_)
        Enable(c);
    else if (!enabled && c.live_)
        Disable(c);
}

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out = Subtree(root, [](GameObject&) { return true; });
}

// Wakes a subtree in two passes over one snapshot, Awake first and OnEnable second, so an OnEnable
// can count on the batch having had its Awake calls. Children with `activeSelf_` off are left out
// together with all below them.
void World::Activate(GameObject& root) {
    // Mark the whole batch first: every object in it is active while any Awake runs.
    auto refs = Refs(Subtree(root, [](GameObject& go) {
        if (!go.activeSelf_ || go.destroyStarted_) return false;
        go.activeInHierarchy_ = true;
        return true;
    }));
    for (auto& ref : refs) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy_) continue;
        // Goes by index and reads the size each round, because an Awake may add components and
        // move the vector's storage.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_ || !c->IsAlive() || c->destroyRequested_) continue;
            // Set before the call, so an Activate started from inside this Awake does not run it
            // again.
            c->awoken_ = true;
            Call(*c, "Awake", [c] { c->Awake(); });
            if (!ref || !go->activeInHierarchy_) break;
        }
    }
    for (auto& ref : refs) {
        GameObject* go = ref.Get();
        if (!go || !go->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            // Components that a callback has already enabled are live and must not be enabled
            // twice.
            if (c->isTransform_ || !c->awoken_ || !c->enabled_ || c->live_ || !c->IsAlive() ||
                c->destroyRequested_)
                continue;
            Enable(*c);
            if (!ref || !go->activeInHierarchy_) break;
        }
    }
}

void World::Deactivate(GameObject& root) {
    // The whole batch is marked inactive before the first OnDisable runs. Parts that were already
    // inactive are skipped with their subtrees.
    auto batch = Subtree(root, [](GameObject& go) {
        if (!go.activeInHierarchy_) return false;
        go.activeInHierarchy_ = false;
        return true;
    });
    for (auto& ref : Refs(batch)) {
        GameObject* go = ref.Get();
        // An OnDisable may have switched part of the batch back on; that part stays on.
        if (!go || go->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < go->components_.size() && !go->activeInHierarchy_; ++i) {
            Component* c = go->components_[i].get();
            if (c->live_) Disable(*c);
            // Routines stop for disabled components too, not only for live ones.
            RoutineScheduler::Get().StopAllOf(*c);
        }
    }
}

void World::Enable(Component& c) {
    c.live_ = true;
    liveCount_++;
    // Start runs once in a component's life: one that has had it rejoins the phase lists directly.
    // The queue flag keeps a component switched off and on before its Start from being queued
    // twice.
    if (c.started_) {
        Join(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    Call(c, "OnEnable", [&] { c.OnEnable(); });
}

void World::Disable(Component& c) {
    c.live_ = false;
    liveCount_--;
    // Leaves the lists before OnDisable, so it gets no more phase hooks even if that callback
    // throws.
    Leave(c);
    Call(c, "OnDisable", [&] { c.OnDisable(); });
}

// A component is in the lists of its hooks while it is live, started and not due to be destroyed; one that
// joins during a walk is past the walk's end and waits for the next.
void World::Join(Component& c) {
    if (c.inPhases_ || c.destroyRequested_) return;
    c.inPhases_ = true;
    for (int p = 0; p < kPhases; ++p)
        if (Has(c.hooks_, kPhaseHooks[p])) {
            // Remembers the slot so that Leave can find it without searching.
            c.phaseSlots_[p] = static_cast<std::uint32_t>(phases_[p].size());
            phases_[p].push_back(&c);
        }
}

void World::Leave(Component& c) {
    if (!c.inPhases_) return;
    c.inPhases_ = false;
    for (int p = 0; p < kPhases; ++p)
        if (Has(c.hooks_, kPhaseHooks[p])) {
            // The slot is emptied, not erased: a walk may be on this list, and erasing would shift
            // the slots the other components remember.
            phases_[p][c.phaseSlots_[p]] = nullptr;
            phaseHoles_[p]++;
        }
}

void World::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
    GameObject& go = child.gameObject();
    if (go.destroyStarted_ || parent == child.parent_) return;
    if (parent && parent->IsChildOf(child)) {
        Log::Error("'{}' cannot be put under '{}', which is inside it", go.name(),
                   parent->gameObject().name());
        return;
    }
    if (parent && parent->gameObject().destroyStarted_) {
        Log::Error("'{}' cannot be put under '{}', which is being destroyed", go.name(),
                   parent->gameObject().name());
        return;
    }
    // World pose and scene are read while the old links still stand; after the unlinking they
    // could no longer be worked out.
    const Vec3 worldPosition = child.position();
    const Quat worldRotation = child.rotation();
    const Vec3 worldScale = child.lossyScale();
    Scene* formerScene = go.scene();

    if (child.parent_) {
        auto& siblings = child.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &child));
    } else {
        DetachRoot(go);
    }
    child.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&child);
    } else {
        // A child let go becomes a root of the scene it was in. Coming out of staging it goes to
        // the active scene instead.
        Scene& scene = formerScene && formerScene != &staging_ ? *formerScene : ActiveScene();
        go.scene_ = &scene;
        scene.roots_.push_back(&go);
    }
    // Needed even when the local values stay, since the world values now hang on another parent.
    child.MarkDirty();
    if (worldPositionStays) {
        child.SetPosition(worldPosition);
        child.SetRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->lossyScale() : Vec3(1.0f);
        Vec3 local = worldScale;
        // World scale 6 under a parent of scale 2 gives local 3. On an axis where the parent's
        // scale is 0 the division is skipped and the world scale is used as it is.
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0.0f) local[i] /= parentScale[i];
        child.SetLocalScale(local);
    }

    // Comes last, so the callbacks see the finished hierarchy and pose.
    const bool shouldBeActive = go.activeSelf_ && ParentActive(go);
    if (shouldBeActive && !go.activeInHierarchy_)
        Activate(go);
    else if (!shouldBeActive && go.activeInHierarchy_)
        Deactivate(go);
}

void World::DetachRoot(GameObject& go) {
    if (!go.scene_) return;
    auto& roots = go.scene_->roots_;
    // Keeps the order of the remaining roots, which GetSiblingIndex reports.
    roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    go.scene_ = nullptr;
}

void World::MoveToScene(GameObject& root, Scene& scene) {
    // Moves roots only; a child belongs to its parent's scene.
    if (root.destroyStarted_ || root.transform_->parent_ || root.scene_ == &scene) return;
    DetachRoot(root);
    root.scene_ = &scene;
    scene.roots_.push_back(&root);
    const bool shouldBeActive = root.activeSelf_ && scene.live_;
    if (shouldBeActive && !root.activeInHierarchy_)
        Activate(root);
    else if (!shouldBeActive && root.activeInHierarchy_)
        Deactivate(root);
}

// ---- Destruction ----

void World::RequestDestroy(Object* target, float delay) {
    if (!target || !target->IsAlive() || target->destroyStarted_) return;
    if (auto* t = dynamic_cast<Transform*>(target); t && t->isTransform_) {
        Log::Error("the Transform of '{}' cannot be destroyed; destroy the object instead",
                   t->gameObject().name());
        return;
    }
    // With a positive delay the component keeps its hooks until it is due.
    if (delay <= 0.0f) {
        // A component due to go this frame gets no more hooks (the single-instance guards rely on it).
        target->destroyRequested_ = true;
        if (auto* c = dynamic_cast<Component*>(target)) Leave(*c);
        delay = 0.0f;
    }
    // The weak handle lets the target die earlier by another way; the entry is then empty when its
    // time comes. At time 10 a delay of 2.5 is due at 12.5.
    pendingDestroys_.push_back({Ref<Object>(target), Time::time() + delay});
}

void World::DestroyNow(Object* target) {
    if (!target || !target->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(target))
        DestroyObject(*go);
    else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->isTransform_) {
            Log::Error("the Transform of '{}' cannot be destroyed; destroy the object instead",
                       c->gameObject().name());
            return;
        }
        DestroyComponent(*c);
    }
}

// Marks the subtree, runs OnDisable and then OnDestroy while the tree is still linked, and only
// then unlinks and kills it. Callbacks can thus still reach parents, children and sibling
// components.
void World::DestroyObject(GameObject& go) {
    if (!go.IsAlive() || go.destroyStarted_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // Marked before any callback, so a nested destroy of these objects returns at once and
    // SetParent refuses to move them or to put others under them.
    for (GameObject* o : subtree) o->destroyStarted_ = o->destroyRequested_ = true;

    if (go.activeInHierarchy_) Deactivate(go);
    for (GameObject* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A component that never had its Awake gets no OnDestroy either.
            if (!c->awoken_ || c->destroyStarted_ || c->isTransform_) continue;
            c->destroyStarted_ = true;
            Call(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }

    // A callback may have destroyed an ancestor, and this subtree with it.
    if (!go.IsAlive()) return;
    // Objects made under the dying subtree by its own callbacks go with it.
    subtree.clear();
    CollectSubtree(go, subtree);
    if (Transform* parent = go.transform_->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), go.transform_));
        go.transform_->parent_ = nullptr;
        go.transform_->MarkDirty();
    } else {
        DetachRoot(go);
    }
    for (GameObject* o : subtree) {
        if (!o->IsAlive()) continue;
        for (auto& c : o->components_) {
            if (c->live_) {  // enabled by a callback of the teardown
                c->live_ = false;
                liveCount_--;
                Leave(*c);
            }
            RoutineScheduler::Get().StopAllOf(*c);
            Kill(*c);
        }
        Kill(*o);
        std::size_t index = o->index_;
        // The graveyard keeps the memory until EndFrame for walks that still hold raw pointers to
        // it.
        graveyard_.push_back(std::move(objects_[index]));
        // The last object fills the gap: with 5 objects and index 1, the one at 4 moves to 1 and
        // has its index updated. When the dying object is itself the last, there is nothing to
        // move.
        if (index != objects_.size() - 1) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->index_ = index;
        }
        objects_.pop_back();
    }
}

void World::DestroyComponent(Component& c) {
    if (!c.IsAlive() || c.destroyStarted_) return;
    c.destroyStarted_ = c.destroyRequested_ = true;
    if (c.live_) Disable(c);
    RoutineScheduler::Get().StopAllOf(c);
    if (c.awoken_) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
    Kill(c);
    // The dead component stays in its owner's list until EndFrame, since a loop over that list may
    // be running.
    needsCompaction_.push_back(c.owner_);
}

void World::Kill(Object& o) {
    o.destroyStarted_ = o.destroyRequested_ = true;
    // Dropping the token makes each Ref to this object test false from here on.
    o.token_.reset();
}

void World::RunDueDestroys(double gameTime) {
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        if (pendingDestroys_[i].due > gameTime + kDueEpsilon) continue;
        Object* target = pendingDestroys_[i].target.Get();
        // Emptied before the destroy, which marks the entry for the erase below. The entry is
        // reached by index each time because a callback may grow the list.
        pendingDestroys_[i].target.Reset();
        if (target) DestroyNow(target);  // may queue more; the walk picks them up
    }
    std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return !p.target; });
}

// ---- Frame phases ----

void World::RunStarts() {
    // The size is read each round, so a component enabled by another's Start is started in this
    // same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].Get();
        if (!c) continue;
        // Cleared even when the start is skipped, so a component that is off now can be queued
        // again when it is enabled.
        c->startQueued_ = false;
        if (!c->live_ || c->started_ || c->destroyRequested_) continue;
        c->started_ = true;
        // Joined before Start, so a Start that disables its component takes it out of the lists
        // again.
        Join(*c);
        Call(*c, "Start", [c] { c->Start(); });
    }
    startQueue_.clear();
}

template <Hook hook>
void World::RunPhase(const char* name) {
    std::vector<Component*>& list = phases_[PhaseOf(hook)];
    // Components that join during the walk are past `count`: they get this hook from the next walk on.
    const std::size_t count = list.size();
    // Lives outside the step so that the error handler can name the component whose hook threw.
    Component* current = nullptr;
    GuardedWalk(
        count,
        [&](std::size_t i) {
            current = list[i];
            if (!current) return;
            if constexpr (hook == Hook::FixedUpdate)
                current->FixedUpdate();
            else if constexpr (hook == Hook::Update)
                current->Update();
            else
                current->LateUpdate();
        },
        [&](std::size_t) { LogCurrentException(*current, name); });
}

void World::RunFixedUpdate() {
    RunPhase<Hook::FixedUpdate>("FixedUpdate");
}
void World::RunUpdate() {
    RunPhase<Hook::Update>("Update");
}
void World::RunLateUpdate() {
    RunPhase<Hook::LateUpdate>("LateUpdate");
}

void World::EndFrame() {
    // Must come before the graveyard is emptied, because an owner listed here may itself have died
    // and be lying there.
    for (GameObject* go : needsCompaction_)
        std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    needsCompaction_.clear();
    for (int p = 0; p < kPhases; ++p) {
        if (phaseHoles_[p] == 0) continue;
        std::erase(phases_[p], nullptr);
        // Closing the holes shifts the slots: in [A, null, B], B moves from 2 to 1 and must know
        // it for its next Leave.
        for (std::size_t i = 0; i < phases_[p].size(); ++i)
            phases_[p][i]->phaseSlots_[p] = static_cast<std::uint32_t>(i);
        phaseHoles_[p] = 0;
    }
    graveyard_.clear();
}

void World::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    std::vector<GameObject*> stack;
    // Returns false once `visit` asks to stop, which ends the whole search and not just this
    // scene.
    auto walk = [&](Scene& scene) {
        if (!scene.live_) return true;
        for (auto it = scene.roots_.rbegin(); it != scene.roots_.rend(); ++it) stack.push_back(*it);
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            // Leaving out an inactive object leaves out its subtree, where nothing can be active.
            if (!go->IsAlive() || (!includeInactive && !go->activeInHierarchy_)) continue;
            if (!visit(*go)) return false;
            // Read after the visit, so children that `visit` adds are walked too.
            auto& kids = go->transform_->children_;
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
        return true;
    };
    for (auto& scene : scenes_)
        if (!walk(*scene)) return;
    walk(survivors_);
}

void World::Clear() {
    while (!scenes_.empty()) UnloadScene(*scenes_.back());
    // The surviving set goes after the loaded scenes, so it is still there during their teardown
    // callbacks.
    DestroyRoots(survivors_);
    DestroyRoots(staging_);
    active_ = nullptr;
    buildStack_.clear();
    pendingDestroys_.clear();
    startQueue_.clear();
    // Frees what the teardown above only put in the graveyard.
    EndFrame();
}

}  // namespace engine
