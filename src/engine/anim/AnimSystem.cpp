#include "engine/anim/AnimSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/object/World.h"
#include "engine/time/Time.h"

namespace engine {

AnimSystem& AnimSystem::Get() {
    static AnimSystem system;
    return system;
}

void AnimSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    const std::size_t count = animators_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Animator* a = animators_[i].Get();
        if (!a || !a->isActiveAndEnabled() || a->IsDestroying()) continue;
        World::Guard(*a, "Animator advance", [&] { a->Advance(dt); });
    }
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

void AnimSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), Ref<Animator>(&animator)) == animators_.end())
        animators_.emplace_back(&animator);
}

void AnimSystem::Remove(Animator& animator) {
    for (auto& a : animators_)
        if (a == &animator) a.Reset();
}

void AnimSystem::Reset() {
    animators_.clear();
}

}  // namespace engine
