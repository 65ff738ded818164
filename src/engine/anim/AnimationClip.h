#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Math.h"

namespace engine {

/// Paths of the child transforms that procedural clips move; an empty path or a missing child is left alone
/// (an empty rig moves only the root).
struct Rig {
    std::string body;
    std::string head;
    std::string leftLeg;
    std::string rightLeg;
    std::string leftArm;
    std::string rightArm;
};

/// A procedural animation: curves that offset child transforms from their rest pose, and an optional root
/// motion (a move and a turn of the animated object itself over one play of the clip).
class AnimationClip {
  public:
    /// What a channel drives, relative to the child's rest pose.
    enum class Property { Position, EulerAngles };
    struct Channel {
        std::string path;  ///< Child path under the animated object ("Body/Head").
        Property property;
        std::function<Vec3(float phase)> curve;  ///< Offset at phase 0..1 of the clip.
    };

    std::string name;
    float length = 1.0f;  ///< Seconds of one play.
    bool loop = true;
    std::vector<Channel> channels;
    Vec3 rootMotion{0.0f};         ///< Move over one play, in the object's own axes.
    float rootTurnDegrees = 0.0f;  ///< Turn about the up axis over one play.
    /// Share (0..1) of the root motion done at a phase; smooth start and stop by default.
    std::function<float(float phase)> rootProgress;

    /// Root move and turn (degrees) from phase 0 to `phase`.
    Vec3 RootMoveAt(float phase) const;
    float RootTurnAt(float phase) const;

    /// Standing still, breathing.
    static std::shared_ptr<AnimationClip> Idle(const Rig& rig = {}, float length = 2.0f);
    /// A walk cycle: legs and arms swing, the body bobs. No root motion (an agent carries the object).
    static std::shared_ptr<AnimationClip> Walk(const Rig& rig = {}, float length = 0.8f,
                                               float swingDegrees = 30.0f);
    /// Turning on the spot: the body leans into the turn and the legs shuffle; turns the root when asked.
    static std::shared_ptr<AnimationClip> Turn(const Rig& rig = {}, float length = 1.0f,
                                               float rootDegrees = 0.0f);
    /// Eating: the head dips and chews.
    static std::shared_ptr<AnimationClip> Eat(const Rig& rig = {}, float length = 1.0f);
    /// One jump of the body, legs tucked; plays once.
    static std::shared_ptr<AnimationClip> Jump(const Rig& rig = {}, float length = 1.0f, float height = 0.6f);
    /// One step that moves the root by `displacement` (own axes) over `length`; plays once.
    static std::shared_ptr<AnimationClip> Step(Vec3 displacement, const Rig& rig = {}, float length = 1.0f);
    /// An alert pose: leans back, head up, arms raised; held after a short lead-in.
    static std::shared_ptr<AnimationClip> Alert(const Rig& rig = {}, float length = 0.67f);
};

}  // namespace engine
