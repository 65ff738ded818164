#include "engine/nav/NavSystem.h"

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/time/Time.h"

namespace engine {

NavSystem& NavSystem::Get() {
    static NavSystem system;
    return system;
}

void NavSystem::BeginFrame() {
    if (NavMesh::dirty()) NavMesh::Rebake();
}

void NavSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    // Agents switched on during the walk start next frame; those switched off drop out at once.
    agents_.ForEachActive("NavMeshAgent move", [dt](NavMeshAgent& agent) { agent.Tick(dt); });
}

void NavSystem::Add(NavMeshAgent& agent) {
    agents_.Add(agent);
}

void NavSystem::Remove(NavMeshAgent& agent) {
    agents_.Remove(agent);
}

void NavSystem::Reset() {
    agents_.Clear();
    NavMesh::Clear();
}

}  // namespace engine
