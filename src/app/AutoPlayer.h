#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "engine/object/Math.h"

namespace app {

/// Starts `level` once the main menu shows, as its level button will; true from then on.
bool StartLevelWhenMenuShows(int level);

/// Why levels `first` to `last` of `option` cannot be played (one is not in the design data), or empty.
std::string MissingLevelProblem(const game::GameData& design, const char* option, int first, int last);

/// Who plays. The bot knows which throw reaches the spot the character stands at and throws the moment
/// the game takes a swipe. The human model is a person who has learnt that the food goes where one
/// points: it waits until it sees the food ready and the character standing (a reaction time after
/// each), throws about once every `throwSeconds`, and flicks from where its thumb lands on the food
/// toward the character's mouth as drawn, about as far, off by up to `angleNoise` degrees and
/// `lengthNoise` of the length either way.
struct PlayerModel {
    bool human = false;
    float reactionSeconds = 0.25f;
    float throwSeconds = 1.0f;
    float angleNoise = 5.0f;
    float lengthNoise = 0.15f;
};

/// Plays levels as a steady player would: after the main menu shows, it starts each level of a range in
/// turn and swipes from the launch zone at the character's present standing position, with a small seeded
/// spread so that some throws miss. Drive it by calling BeforeFrame before every frame.
class AutoPlayer {
  public:
    using Player = PlayerModel;

    struct Result {
        int level = 0;
        std::string result;  // "won", "lost" or "timeout"
        long long score = 0;
        int stars = 0, throws = 0, eaten = 0, missed = 0, taken = 0;
        std::uint64_t frames = 0;
        double simSeconds = 0, wallSeconds = 0;
        /// "level=1 result=won score=150 ..." as the command line prints it.
        std::string Line() const;
        /// The result a Line() describes; nullopt when the text is not such a line.
        static std::optional<Result> Parse(std::string_view line);
    };

    /// A level that has not ended after `levelTimeLimit` game seconds stops as "timeout". Headless, nobody
    /// sees the UI while it plays, so its quads are not gathered.
    /// A level that the progress still locks is refused (the autoplay stops there, see refusal()) unless
    /// `unlockAll`, which unlocks it first, as the player's progress would.
    AutoPlayer(int firstLevel, int lastLevel, std::uint64_t seed, double levelTimeLimit = 60.0,
               bool unlockAll = false, Player player = {});
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    /// Queues the touches of the coming frame. False once every level has ended.
    bool BeforeFrame();
    /// Called as each level ends.
    std::function<void(const Result&)> onLevelDone;
    const std::vector<Result>& results() const { return results_; }
    /// Why the autoplay stopped before its last level ("level 3 is locked ..."), or empty.
    const std::string& refusal() const { return refusal_; }

    /// The swipe (portrait stage units) that a player makes to aim at head position `targetIndex`.
    static engine::Vec2 SwipeFor(int targetIndex);
    /// The head position of the spot the character stands nearest now (the centre when there is none).
    static int AimedIndex();

  private:
    enum class Phase { WaitForMenu, Starting, Playing, Done };
    enum class Finger { Up, Down, Lifted };
    void StartLevel();
    bool MayPlay();
    bool LevelEnded();
    void Swipe();
    void HumanSwipe();
    /// Where the human sees the food and the character's mouth, on the portrait stage.
    bool HumanAim(engine::Vec2& food, engine::Vec2& mouth) const;
    void Finish(const char* outcome);
    void Report();

    int level_, lastLevel_;
    double timeLimit_;
    bool unlockAll_;
    std::string refusal_;
    std::mt19937_64 random_;
    Phase phase_ = Phase::WaitForMenu;
    Finger finger_ = Finger::Up;
    engine::Vec2 from_{0.0f}, to_{0.0f};
    int framesSinceLift_ = 0;
    Player player_;
    int framesDown_ = 0;
    double readySince_ = -1, stillSince_ = 0, nextThrowAt_ = 0;  // game seconds; -1: not ready
    engine::Vec3 lastSeen_{0.0f};  // where the character stood in the last frame
    int throwsBeforeSwipe_ = 0;
    std::uint64_t startFrame_ = 0;
    double startTime_ = 0;
    std::optional<double> menuWaitStart_;
    std::chrono::steady_clock::time_point startWall_;
    std::vector<Result> results_;
    game::GameManager::ThrowTally seen_;
};

}  // namespace app
