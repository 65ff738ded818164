/*
 * Plans an agent's path and walks it a little each frame. SetDestination stores the corners and
 * the index of the next one; Tick, run through NavSystem while the agent is enabled, works out a
 * speed, moves along the corners, takes the mesh height and turns the object. RemainingFrom gives
 * both Tick and remainingDistance the way left. Reaching the stopping point sets arrived_, which
 * holds until the next SetDestination or ResetPath.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace {
// Closer than this to the stopping point counts as there, so float noise cannot keep an agent walking.
constexpr float kArrive = 1e-3f;
}  // namespace

void NavMeshAgent::OnEnable() {
    NavSystem::Get().Add(*this);
}

void NavMeshAgent::OnDisable() {
    NavSystem::Get().Remove(*this);
    // The corners and next_ stay, so an agent enabled again resumes its path from a standing
    // start.
    velocity_ = Vec3(0.0f);
    currentSpeed_ = 0.0f;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    destination_ = target;
    arrived_ = false;
    std::vector<Vec3> corners;
    const NavMeshPathStatus status = NavMesh::CalculatePath(transform().position(), target, corners);
    if (status == NavMeshPathStatus::Invalid) {
        // Logs the first failure only, so a goal retried every frame does not flood the log.
        if (!warnedOffMesh_)
            Log::Error(
                "NavMeshAgent on '{}': no path to ({}, {}, {}); is the agent or its goal off the mesh?",
                gameObject().name(), target.x, target.y, target.z);
        warnedOffMesh_ = true;
        ResetPath();
        return false;
    }
    corners_ = std::move(corners);
    // Corner 0 is where the path starts, so walking begins at corner 1; a single corner is itself
    // the goal.
    next_ = corners_.size() > 1 ? 1 : 0;
    return true;
}

void NavMeshAgent::ResetPath() {
    isStopped = false;
    corners_.clear();
    next_ = 0;
    arrived_ = false;
}

float NavMeshAgent::RemainingFrom(Vec3 position) const {
    if (corners_.empty()) return 0.0f;
    float sum = glm::distance(position, corners_[next_]);
    for (std::size_t i = next_ + 1; i < corners_.size(); ++i)
        sum += glm::distance(corners_[i - 1], corners_[i]);
    return sum;
}

float NavMeshAgent::remainingDistance() const {
    const float left = RemainingFrom(transform().position());
    // Tick stops up to kArrive early; the cap hides that, so 2.0005 left with a stoppingDistance
    // of 2 reads as 2.
    return arrived_ ? std::min(left, stoppingDistance) : left;
}

bool NavMeshAgent::Warp(Vec3 position) {
    Vec3 onMesh;
    if (!NavMesh::SamplePosition(position, 2.0f, onMesh)) return false;
    ResetPath();
    transform().SetPosition(onMesh);
    velocity_ = Vec3(0.0f);
    currentSpeed_ = 0.0f;
    return true;
}

void NavMeshAgent::Tick(float dt) {
    if (dt <= 0.0f) return;
    Transform& t = transform();
    const Vec3 from = t.position();
    const float left = RemainingFrom(from) - stoppingDistance;
    if (corners_.empty() || isStopped || left <= kArrive) {
        if (!corners_.empty() && left <= kArrive) arrived_ = true;
        velocity_ = Vec3(0.0f);
        currentSpeed_ = 0.0f;
        return;
    }
    float wanted = speed;
    // The highest speed that can still brake to zero within `left`: at 8 m/s² and 0.25 m, sqrt(2 *
    // 8 * 0.25) = 2 m/s.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2.0f * acceleration * left));
    currentSpeed_ = currentSpeed_ < wanted ? std::min(wanted, currentSpeed_ + acceleration * dt) : wanted;
    float step = std::min(currentSpeed_ * dt, left);

    Vec3 at = from;
    // One step may pass several corners: each one reached uses up its gap, and the rest carries on
    // toward the next.
    while (step > 0.0f && next_ < corners_.size()) {
        const Vec3 corner = corners_[next_];
        const float gap = glm::distance(at, corner);
        if (gap <= step) {
            at = corner;
            step -= gap;
            if (next_ + 1 < corners_.size())
                ++next_;
            else
                break;
        } else {
            at += (corner - at) * (step / gap);
            step = 0.0f;
        }
    }
    float height;
    if (NavMesh::HeightAt(at, height)) at.y = height;
    t.SetPosition(at);
    velocity_ = (at - from) / dt;
    if (RemainingFrom(at) - stoppingDistance <= kArrive) arrived_ = true;

    const Vec3 flat{velocity_.x, 0.0f, velocity_.z};
    if (updateRotation && glm::length(flat) > 1e-4f) {
        const float goal = std::atan2(flat.x, flat.z);
        const Vec3 facing = t.forward();
        const float now = std::atan2(facing.x, facing.z);
        // Wraps the turn to the shorter way round: from -170 to 170 degrees is -20, not 340.
        float turn = std::remainder(goal - now, kTau);
        const float most = glm::radians(angularSpeed) * dt;
        turn = std::clamp(turn, -most, most);
        t.SetRotation(glm::angleAxis(now + turn, kUp));
    }
}

}  // namespace engine
