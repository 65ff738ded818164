#pragma once
#include "engine/object/ComponentList.h"
#include "engine/time/FrameLoop.h"

namespace engine {

class NavMeshAgent;

/// Frame-loop hook of navigation: bakes the mesh at the start of the frame after a scene load (and re-bakes
/// the tiles of what changed since) and moves the agents after every Update.
class NavSystem : public FrameSystem {
  public:
    static NavSystem& Get();
    /// Re-bakes what changed if a surface or obstacle changed.
    void BeginFrame() override;
    /// Moves every enabled agent by the frame's game time.
    void AfterUpdate() override;
    /// Agents join when enabled and leave when disabled.
    void Add(NavMeshAgent& agent);
    void Remove(NavMeshAgent& agent);
    /// Forgets agents and the mesh (shutdown, tests).
    void Reset();

  private:
    ComponentList<NavMeshAgent> agents_;
};

}  // namespace engine
