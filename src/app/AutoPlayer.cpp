/*
 * Plays a range of levels by itself, queueing touches before each frame. BeforeFrame moves through
 * phases: wait for the main menu, start a level, play until LevelEnded, then start the next one or
 * stop. During play, finger_ spreads a swipe over several frames: down, up, then a wait for
 * throwTally to show that the game took it. Swipe aims from a table of swipes, HumanSwipe from
 * where food and character appear on screen, with reaction times and noise. Each level ends in
 * Finish, which keeps a Result that Line writes as text and Parse reads back.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "content/PlayField.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/FromChars.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/UiBatch.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/random/Distributions.h"
#include "engine/time/Time.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/ThrowMechanism.h"
#include "ui/GameOverUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/UIManager.h"

namespace app {

using engine::Vec2;
using game::GameManager;
using game::GameState;

namespace {
// A pointer source of its own, apart from the mouse and real fingers.
constexpr std::int64_t kAutoFinger = -2000;
using content::playfield::kLaunchPoint;

// `at` is a point of the portrait stage, where swipes are measured.
void Queue(engine::InputSystem::PointerAction action, Vec2 at) {
    // Stage points are fractions of the stage rectangle: with the stage at x 100 and 400 wide, an
    // x of 0.5 is queued as 300.
    const engine::Rect stage = game::ThrowMechanism::Stage();
    engine::InputSystem::Get().QueuePointer(kAutoFinger, action,
                                            {stage.x + at.x * stage.width, stage.y + at.y * stage.height});
}
}  // namespace

bool StartLevelWhenMenuShows(int level) {
    // One flag for the whole process: after the first start, calls return true and do nothing,
    // whatever level they ask for. Until both the menu and the UI manager exist the answer is
    // false, so it can be called every frame.
    static bool started = false;
    if (started || !game::MainMenuUIPanel::instance || !game::UIManager::instance) return started;
    game::UIManager::instance->OnLevelSelected(level);
    return started = true;
}

std::string MissingLevelProblem(const game::GameData& design, const char* option, int first, int last) {
    const auto& levels = design.LevelInfos;
    std::vector<int> keys;
    for (const auto& level : levels) keys.push_back(level.Key);
    std::sort(keys.begin(), keys.end());
    std::string known;
    // With distinct sorted keys, a first of 1 and a last equal to the count mean there is no gap.
    // Keys 1, 2, 3 read "levels 1 to 3"; for 1, 2, 5 the last is 5 but the count 3, so they are
    // listed one by one.
    const bool run = !keys.empty() && keys.front() == 1 && keys.back() == static_cast<int>(keys.size());
    if (run) {
        known = fmt::format("levels 1 to {}", keys.size());
    } else {
        for (int key : keys) known += fmt::format("{}{}", known.empty() ? "levels " : ", ", key);
    }
    const std::string asked = first == last ? std::to_string(first) : fmt::format("{}-{}", first, last);
    // The range is walked only as far as the keys go: a last level of INT_MAX is answered at once.
    for (long long level = first; level <= last; ++level)
        if (!design.FindLevel(static_cast<int>(level)))
            return fmt::format("{} {}: level {} is not part of this game (it has {})", option, asked, level,
                               known);
    return {};
}

// The keys here must stay those that Parse knows. Times are rounded, so a line read back is not
// exact: 12.3456 simulated seconds come back as 12.35.
std::string AutoPlayer::Result::Line() const {
    return fmt::format(
        "level={} result={} score={} stars={} throws={} eaten={} missed={} taken={} frames={} sim_s={:.2f} "
        "wall_s={:.3f}",
        level, result, score, stars, throws, eaten, missed, taken, frames, simSeconds, wallSeconds);
}

std::optional<AutoPlayer::Result> AutoPlayer::Result::Parse(std::string_view line) {
    Result r;
    int fields = 0;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        const std::string_view field = line.substr(0, space);
        line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        const std::size_t eq = field.find('=');
        // A field without "=" spoils the whole line, and so do two spaces in a row, which make an
        // empty field.
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view key = field.substr(0, eq), value = field.substr(eq + 1);
        const char* end = value.data() + value.size();
        // The number must fill the value to its end, so "12x" is refused.
        auto number = [&](auto& out) { return engine::FromChars(value.data(), end, out).ptr == end; };
        // A key not in the chain below is skipped by its continue and not counted, so a line with
        // extra fields still parses.
        bool ok = true;
        if (key == "level")
            ok = number(r.level);
        else if (key == "result")
            r.result = value, ok = value == "won" || value == "lost" || value == "timeout";
        else if (key == "score")
            ok = number(r.score);
        else if (key == "stars")
            ok = number(r.stars);
        else if (key == "throws")
            ok = number(r.throws);
        else if (key == "eaten")
            ok = number(r.eaten);
        else if (key == "missed")
            ok = number(r.missed);
        else if (key == "taken")
            ok = number(r.taken);
        else if (key == "frames")
            ok = number(r.frames);
        else if (key == "sim_s")
            ok = number(r.simSeconds);
        else if (key == "wall_s")
            ok = number(r.wallSeconds);
        else
            continue;
        // The empty value needs its own test, because parsing nothing also stops at the end of the
        // value.
        if (!ok || value.empty()) return std::nullopt;
        ++fields;
    }
    // Line writes 11 fields; with one left out the count is 10 and the line is refused.
    if (fields != 11) return std::nullopt;
    return r;
}

AutoPlayer::AutoPlayer(int firstLevel, int lastLevel, std::uint64_t seed, double levelTimeLimit,
                       bool unlockAll, Player player)
    : level_(firstLevel),
      lastLevel_(lastLevel),
      timeLimit_(levelTimeLimit),
      unlockAll_(unlockAll),
      random_(seed),
      player_(player) {
    // This changes a setting of the shared UiBatch, not of this player. The destructor sets it to
    // true, whatever it was before.
    engine::UiBatch::Get().SetGatherWhenHeadless(false);
}

AutoPlayer::~AutoPlayer() {
    engine::UiBatch::Get().SetGatherWhenHeadless(true);
}

Vec2 AutoPlayer::SwipeFor(int targetIndex) {
    // The table is read at 0 to 6 only: an index of 7 gives the last swipe, -1 the first.
    return content::playfield::kAimSwipes[static_cast<std::size_t>(std::clamp(targetIndex, 0, 6))];
}

bool AutoPlayer::BeforeFrame() {
    switch (phase_) {
        case Phase::WaitForMenu:
            // The wait is timed from the first call that finds no menu, not from construction.
            if (game::MainMenuUIPanel::instance) {
                phase_ = Phase::Starting;
            } else if (!menuWaitStart_) {
                menuWaitStart_ = engine::Time::time();
            } else if (engine::Time::time() - *menuWaitStart_ >= timeLimit_) {
                // A game that cannot start (its documents missing or broken) never shows the menu.
                refusal_ = "the main menu did not show within the level time limit (see the log)";
                phase_ = Phase::Done;
                return false;
            }
            return true;
        case Phase::Starting:
            // StartLevel leaves the phase as it is while the managers are missing, so it is tried
            // again next frame. A refused level sets Done, which ends the run.
            StartLevel();
            return phase_ != Phase::Done;
        case Phase::Playing:
            // Comes before the end check, so events of a level's last frame are still logged.
            Report();
            if (LevelEnded()) {
                // Compared before the step, so that a last level of INT_MAX cannot wrap round.
                if (level_ >= lastLevel_) {
                    phase_ = Phase::Done;
                    return false;
                }
                ++level_;
                phase_ = Phase::Starting;
                return true;
            }
            if (player_.human)
                HumanSwipe();
            else
                Swipe();
            return true;
        case Phase::Done:
            return false;
    }
    return false;
}

void AutoPlayer::Report() {
    // Frame numbers of what happened, for finding a moment worth a screenshot.
    const GameManager* manager = GameManager::instance.Get();
    if (!manager) return;
    const auto& now = manager->throwTally;
    if (now.throws > seen_.throws)
        engine::Log::Debug("autoplay: frame {}: thrown", engine::Time::frameCount());
    if (now.eaten > seen_.eaten) engine::Log::Debug("autoplay: frame {}: eaten", engine::Time::frameCount());
    if (now.missed > seen_.missed)
        engine::Log::Debug("autoplay: frame {}: missed", engine::Time::frameCount());
    if (now.taken > seen_.taken)
        engine::Log::Debug("autoplay: frame {}: taken by an animal", engine::Time::frameCount());
    // Copied even when the counts went down, so that after a tally starts again from 0 the first
    // new throw is seen as a rise.
    seen_ = now;
}

bool AutoPlayer::MayPlay() {
    // Null when the progress has no record of the level. unlockAll_ cannot help then, as there is
    // no record to mark as unlocked.
    game::PlayerLevel* stored = game::Global::GetPlayerLevel(level_);
    if (stored && stored->Unlocked) return true;
    if (stored && unlockAll_) {
        stored->Unlocked = true;
        game::Global::SetPlayerLevel(*stored, false);  // saved in the copy that such a run plays on
        return true;
    }
    refusal_ = stored
                   ? fmt::format("level {} is locked in this progress; --unlock-all plays it anyway", level_)
                   : fmt::format("level {} has no record in this progress", level_);
    return false;
}

void AutoPlayer::StartLevel() {
    if (!GameManager::instance || !game::UIManager::instance) return;
    if (!MayPlay()) {
        phase_ = Phase::Done;
        return;
    }
    engine::Time::SetTimeScale(1);  // a result screen stops game time
    // Clears what the last level left behind: -1 means no food has been seen ready, and 0 lets the
    // first throw go without a pause.
    finger_ = Finger::Up;
    readySince_ = -1;
    nextThrowAt_ = 0;
    // The starting points are taken before OnLevelSelected, so the frames and times in the result
    // include whatever that call takes.
    startFrame_ = engine::Time::frameCount();
    startTime_ = engine::Time::time();
    startWall_ = std::chrono::steady_clock::now();
    game::UIManager::instance->OnLevelSelected(level_);
    phase_ = Phase::Playing;
}

// Winning is tested before the time limit, so a win on the last frame still counts. Either the
// state or the panel is enough for a win, while a loss needs both. A manager that is gone counts
// as lost.
bool AutoPlayer::LevelEnded() {
    const GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        Finish("lost");
        return true;
    }
    if (manager->gameState == GameState::LEVEL_COMPLETE || game::LevelCompleteUIPanel::instance) {
        Finish("won");
        return true;
    }
    if (manager->gameState == GameState::STATE_OVER && game::GameOverUIPanel::instance) {
        Finish("lost");
        return true;
    }
    if (engine::Time::time() - startTime_ >= timeLimit_) {
        Finish("timeout");
        return true;
    }
    return false;
}

void AutoPlayer::Finish(const char* outcome) {
    Result r;
    r.level = level_;
    r.result = outcome;
    // Without a manager the scores and counts keep the defaults of Result; frames and times are
    // filled in all the same.
    if (const GameManager* manager = GameManager::instance.Get()) {
        r.score = manager->currentPlayerLevelInfo.Scores;
        r.stars = r.result == "won" ? manager->currentPlayerLevelInfo.Stars : 0;
        r.throws = manager->throwTally.throws;
        r.eaten = manager->throwTally.eaten;
        r.missed = manager->throwTally.missed;
        r.taken = manager->throwTally.taken;
    }
    r.frames = engine::Time::frameCount() - startFrame_;
    r.simSeconds = engine::Time::time() - startTime_;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count();
    // A level can end in the middle of a swipe. Without this lift the input system would still
    // have the finger down when the next level's first swipe lands.
    if (finger_ == Finger::Down) Queue(engine::InputSystem::PointerAction::Up, to_);
    finger_ = Finger::Up;
    results_.push_back(r);
    if (onLevelDone) onLevelDone(r);
}

// Finds which of the character's head positions it stands nearest to; the index then picks the
// swipe in SwipeFor. 3, the middle of 0 to 6, is the answer when there is no character or no
// position.
int AutoPlayer::AimedIndex() {
    const auto& character = GameManager::instance->character;
    if (!character) return 3;
    const engine::Vec3 at = character->transform().position();
    int best = 3;
    float bestDistance = std::numeric_limits<float>::max();
    const auto& heads = character->PossibleHeadPositions;
    for (int i = 0; i < static_cast<int>(heads.size()); ++i) {
        // A missing entry is passed over but keeps its number, so the indexes still line up with
        // the swipe table.
        if (!heads[i]) continue;
        const engine::Vec3 head = heads[i]->position();
        // Measured along the ground in x and z, so the height of a head does not matter. On a tie
        // the lower index stays.
        const float d = glm::length(Vec2(head.x - at.x, head.z - at.z));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Needs a live GameManager, which LevelEnded has checked earlier in the same frame. On false
// neither output has been written.
bool AutoPlayer::HumanAim(Vec2& food, Vec2& mouth) const {
    const GameManager& manager = *GameManager::instance;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !manager.character || !manager.throwMechanism || !manager.throwMechanism->CurrentFoodItem)
        return false;
    auto drawn = [&](engine::Vec3 world) {
        return Vec2(game::ThrowMechanism::StagePoint(Vec2(camera->WorldToScreenPoint(world))));
    };
    food = drawn(manager.throwMechanism->CurrentFoodItem->transform().position());
    const engine::Vec3 feet = manager.character->transform().position();
    // The mouth is taken at a fixed height above the feet, not read from a head position.
    mouth = drawn(feet + engine::Vec3(0.0f, content::playfield::kMouthHeight, 0.0f));
    return true;
}

void AutoPlayer::HumanSwipe() {
    const GameManager& manager = *GameManager::instance;
    const double now = engine::Time::time();
    const auto& thrower = manager.throwMechanism;
    // What the person has seen: since when the food is ready and the character stands still.
    if (!thrower || thrower->DelayThrow || !thrower->CurrentFoodItem)
        readySince_ = -1;
    else if (readySince_ < 0)
        readySince_ = now;
    if (manager.character) {
        const engine::Vec3 at = manager.character->transform().position();
        // Any move of more than 0.0001 units since the last frame restarts the standing-still
        // clock.
        if (glm::length(at - lastSeen_) > 1e-4f) stillSince_ = now;
        lastSeen_ = at;
    }
    switch (finger_) {
        case Finger::Up: {
            // Both clocks must have run for the reaction time. With 0.3 seconds, food ready at
            // 10.0 and a character that stopped at 10.2, the flick starts no earlier than 10.5.
            if (manager.gameState != GameState::STATE_GAMEPLAY || readySince_ < 0 ||
                now - readySince_ < player_.reactionSeconds || now - stillSince_ < player_.reactionSeconds ||
                now < nextThrowAt_)
                return;
            Vec2 food, mouth;
            if (!HumanAim(food, mouth)) return;
            // The thumb lands somewhere on the food, and the flick goes toward the mouth from there.
            from_ = food + Vec2(engine::UniformFloat(random_, -0.02f, 0.02f),
                                engine::UniformFloat(random_, -0.02f, 0.02f));
            // Measured from the food itself, not from where the thumb landed, so an off-centre
            // landing shifts the whole flick and the end misses the mouth by the same amount.
            const Vec2 aim = mouth - food;
            const float turn =
                glm::radians(engine::UniformFloat(random_, -player_.angleNoise, player_.angleNoise));
            const float stretch =
                1.0f + engine::UniformFloat(random_, -player_.lengthNoise, player_.lengthNoise);
            // Turns the aim and then scales it: (0, 0.5) turned by 10 degrees becomes about
            // (-0.087, 0.492), and a stretch of 1.1 lengthens that by a tenth.
            to_ = from_ + stretch * Vec2(aim.x * std::cos(turn) - aim.y * std::sin(turn),
                                         aim.x * std::sin(turn) + aim.y * std::cos(turn));
            throwsBeforeSwipe_ = manager.throwTally.throws;
            Queue(engine::InputSystem::PointerAction::Down, from_);
            finger_ = Finger::Down;
            framesDown_ = 0;
            return;
        }
        case Finger::Down:
            // A flick takes a few frames from landing to lifting.
            if (++framesDown_ < 5) {
                // The first four frames after landing move to 1/5, 2/5, 3/5 and 4/5 of the way;
                // the fifth lifts at the end.
                Queue(engine::InputSystem::PointerAction::Move,
                      glm::mix(from_, to_, static_cast<float>(framesDown_) / 5.0f));
                return;
            }
            Queue(engine::InputSystem::PointerAction::Up, to_);
            finger_ = Finger::Lifted;
            framesSinceLift_ = 0;
            // The pause varies around throwSeconds but is at least 0.4 seconds: a draw of 0.3
            // becomes 0.4.
            nextThrowAt_ = now + std::max(0.4f, engine::Normal(random_, player_.throwSeconds, 0.2f));
            return;
        case Finger::Lifted:
            // Three frames are given for the throw to be counted; on the fourth the flick is taken
            // as not accepted. nextThrowAt_ still delays the new try.
            if (manager.throwTally.throws > throwsBeforeSwipe_ || ++framesSinceLift_ > 3)
                finger_ = Finger::Up;
            return;
    }
}

// The plain player lands in one frame and lifts in the next, without moves between, and does not
// wait for the character to stand still.
void AutoPlayer::Swipe() {
    const GameManager& manager = *GameManager::instance;
    switch (finger_) {
        case Finger::Up: {
            const auto& thrower = manager.throwMechanism;
            if (manager.gameState != GameState::STATE_GAMEPLAY || !thrower || thrower->DelayThrow ||
                !thrower->CurrentFoodItem)
                return;
            // Drawn one after the other in separate statements, so x gets the first number from
            // random_ and y the second.
            const float dx = engine::Normal(random_, 0.0f, 0.02f);
            const float dy = engine::Normal(random_, 0.0f, 0.02f);
            Vec2 swipe = SwipeFor(AimedIndex()) + Vec2(dx, dy);
            // Noise could flatten the swipe or turn it downward; this keeps it going up by at
            // least 0.05 of the stage height.
            swipe.y = std::max(swipe.y, 0.05f);
            from_ = kLaunchPoint;
            to_ = kLaunchPoint + swipe;
            throwsBeforeSwipe_ = manager.throwTally.throws;
            Queue(engine::InputSystem::PointerAction::Down, from_);
            finger_ = Finger::Down;
            return;
        }
        case Finger::Down:
            Queue(engine::InputSystem::PointerAction::Up, to_);
            finger_ = Finger::Lifted;
            framesSinceLift_ = 0;
            return;
        case Finger::Lifted:
            // Wait for the throw to show; a swipe the game did not take is simply made again.
            if (manager.throwTally.throws > throwsBeforeSwipe_ || ++framesSinceLift_ > 3)
                finger_ = Finger::Up;
            return;
    }
}

}  // namespace app
