/*
 * Forwards a component's calls to its owning object, to World and to RoutineScheduler. The tag and
 * transform calls dereference the owner unchecked, so they need an attached component;
 * isActiveAndEnabled and StartCoroutine test for a null owner first.
 */
#include "engine/object/Component.h"

#include "engine/log/Log.h"
#include "engine/object/World.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

Component::Component() : Object("") {}
Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return owner_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    World::Get().SetEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) {
    // Release hands the coroutine over to this function, so each path below with a non-null handle
    // must either destroy it or pass it to the scheduler.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!IsAlive() || !owner_ || !owner_->activeInHierarchy()) {
        Log::Error("Routine not started: '{}' is inactive or destroyed", owner_ ? owner_->name() : name());
        handle.destroy();
        return {};
    }
    return RoutineScheduler::Get().Start(*this, handle);
}

void Component::StopCoroutine(const Coroutine& routine) {
    RoutineScheduler::Get().Stop(routine);
}

void Component::StopAllCoroutines() {
    RoutineScheduler::Get().StopAllOf(*this);
}

}  // namespace engine
