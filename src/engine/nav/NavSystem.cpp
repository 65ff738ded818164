#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/object/World.h"
#include "engine/time/Time.h"

namespace engine {

NavSystem& NavSystem::Get() {
    static NavSystem system;
    return system;
}

void NavSystem::BeginFrame() {
    if (NavMesh::dirty()) NavMesh::Bake();
}

void NavSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    // Agents switched on during the walk start next frame; those switched off drop out at once.
    const std::size_t count = agents_.size();
    for (std::size_t i = 0; i < count; ++i) {
        NavMeshAgent* agent = agents_[i].Get();
        if (!agent || !agent->isActiveAndEnabled() || agent->IsDestroying()) continue;
        World::Guard(*agent, "NavMeshAgent move", [&] { agent->Tick(dt); });
    }
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
}

void NavSystem::Add(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), Ref<NavMeshAgent>(&agent)) == agents_.end())
        agents_.emplace_back(&agent);
}

void NavSystem::Remove(NavMeshAgent& agent) {
    for (auto& a : agents_)
        if (a == &agent) a.Reset();  // a hole, so a walk in progress keeps its places
}

void NavSystem::Reset() {
    agents_.clear();
    NavMesh::Clear();
}

}  // namespace engine
