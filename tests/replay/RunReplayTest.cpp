#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/AutoPlayer.h"
#include "core/Global.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UISystem.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "replay/BuildId.h"
#include "replay/RunRecorder.h"
#include "replay/RunReplayer.h"
#include "support/PlayFixture.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/MainMenuUIPanel.h"

namespace {

using game::GameState;
using replay::RunEvent;
using replay::RunRecord;
using replay::RunReplayer;

// A player's session by touch alone, recorded from the start: every record a level's end handed out.
class RecordedSession : public testing_support::PlayFixture {
  protected:
    void Boot() {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        recorder.emplace(replay::BuildId());
        recorder->onLevelEnd = [this](const RunRecord& r) { records.push_back(r); };
        harness.LoadScene(content::kStartupScene);
        ASSERT_TRUE(
            harness.StepUntil([] { return static_cast<bool>(game::MainMenuUIPanel::instance); }, 200));
        harness.Step();
    }
    bool Playing() { return manager().gameState == GameState::STATE_GAMEPLAY; }

    // Throws at the character (or `wide` of it) until the level ends; a pause and the streak boost chosen
    // from the dock on the way when asked.
    void PlayLevel(bool wide, bool pause, bool boost) {
        ASSERT_TRUE(harness.StepUntil([&] { return Playing(); }, 30));
        for (int throws = 0; Playing() && throws < 80; ++throws) {
            if (!harness.StepUntil([&] { return !thrower().DelayThrow || !Playing(); }, 600)) break;
            if (!Playing()) break;
            if (pause && throws == 3) {
                ASSERT_TRUE(harness.PressButton("Pause"));
                harness.Step(20);
                ASSERT_TRUE(harness.PressButton("Resume"));
                harness.Step();
            }
            if (boost && throws == 0) {
                ASSERT_TRUE(harness.PressButton("AbilityItem"));
                engine::Transform& dock = *game::GamePlayUIPanel::instance->AbilityDock;
                auto entry = [&]() -> engine::GameObject* {
                    for (int i = 0; i < dock.childCount(); ++i)
                        if (dock.GetChild(i)->gameObject().name() == game::Global::StreakMultiplier)
                            return &dock.GetChild(i)->gameObject();
                    return nullptr;
                };
                ASSERT_TRUE(harness.StepUntil([&] { return entry() != nullptr; }, 60));
                harness.Step();
                engine::UISystem::Get().UpdateLayout();
                const auto c = engine::RectTransform::Of(*entry())->GetWorldCorners();
                const int stock = game::Global::GetPlayerBooster(game::Global::StreakMultiplier);
                harness.Tap((engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f);
                EXPECT_EQ(game::Global::GetPlayerBooster(game::Global::StreakMultiplier), stock - 1)
                    << "the streak boost was used";
            }
            const int aim = wide ? (app::AutoPlayer::AimedIndex() + 3) % 7 : app::AutoPlayer::AimedIndex();
            // A finger that moves on its way up, as a thumb does.
            const engine::Vec2 to = kLaunch + kAim[static_cast<std::size_t>(aim)];
            harness.TouchDown(Screen(kLaunch));
            harness.Step();
            harness.TouchMove(Screen((kLaunch + to) * 0.5f));
            harness.Step();
            Swipe(to, to);
        }
        ASSERT_FALSE(Playing()) << "the level did not end";
    }

    std::optional<replay::RunRecorder> recorder;
    std::vector<RunRecord> records;
};

// Three levels in one session: won with a pause and an ability, lost by wide throws, then played again and
// won. Every level end's record replays headless to the same result, byte for byte, and its bytes read back
// as they were written.
TEST_F(RecordedSession, EveryLevelEndReplaysToTheSameResult) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(harness.PressButton("Play"));
    harness.Step();
    ASSERT_TRUE(harness.PressButton("Level01"));
    ASSERT_NO_FATAL_FAILURE(PlayLevel(false, true, true));
    ASSERT_TRUE(harness.PressButton("Next"));
    ASSERT_NO_FATAL_FAILURE(PlayLevel(true, false, false));
    ASSERT_TRUE(harness.PressButton("Restart"));
    ASSERT_NO_FATAL_FAILURE(PlayLevel(false, true, false));
    const auto stored = game::Global::GetPlayerLevel(2);
    ASSERT_TRUE(stored);
    const int storedStars = stored->Stars;
    recorder.reset();
    // Each replay takes the process's runtime over from the harness.
    const std::filesystem::path work = harness.root() / "replays";

    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].claim.level, 1);
    EXPECT_TRUE(records[0].claim.won);
    EXPECT_EQ(records[1].claim.level, 2);
    EXPECT_FALSE(records[1].claim.won);
    EXPECT_TRUE(records[2].claim.won);
    EXPECT_EQ(records[2].claim.stars, storedStars);
    for (const RunRecord& record : records) {
        const std::string bytes = record.Serialize();
        std::string error;
        const auto back = RunRecord::Parse(bytes, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, record);
        std::printf("record of level %d (%s, score %lld, %u frames): %zu bytes, %zu inputs\n",
                    record.claim.level, record.claim.won ? "won" : "lost",
                    static_cast<long long>(record.claim.score), record.claim.endFrame, bytes.size(),
                    record.events.size());
        const auto verdict = RunReplayer::Replay(*back, replay::BuildId(), work);
        EXPECT_TRUE(verdict.matches) << verdict.problem;
    }
}

// A record changed after the run (its score, one touch moved, one touch's frame) or from another build
// does not replay to its claim.
TEST_F(RecordedSession, ATamperedRecordDoesNotReplayToItsClaim) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(harness.PressButton("Play"));
    harness.Step();
    ASSERT_TRUE(harness.PressButton("Level01"));
    ASSERT_NO_FATAL_FAILURE(PlayLevel(false, false, false));
    recorder.reset();
    ASSERT_EQ(records.size(), 1u);
    const RunRecord played = records[0];
    const std::filesystem::path work = harness.root() / "replays";

    // The events of the fifth throw's finger landing in the play: every Down after the level started.
    std::vector<std::size_t> downs;
    for (std::size_t i = 0; i < played.events.size(); ++i)
        if (played.events[i].kind == RunEvent::Kind::Down) downs.push_back(i);
    ASSERT_GT(downs.size(), 10u);
    const std::size_t down = downs[downs.size() / 2];

    struct Case {
        const char* what;
        std::function<void(RunRecord&)> change;
    };
    const Case cases[] = {
        {"a higher score", [](RunRecord& r) { r.claim.score += 10; }},
        {"another star", [](RunRecord& r) { r.claim.stars = r.claim.stars == 3 ? 2 : r.claim.stars + 1; }},
        {"a touch moved",
         [&](RunRecord& r) {
             for (std::size_t i = down; i < r.events.size() && r.events[i].kind != RunEvent::Kind::Up; ++i)
                 r.events[i].y += 4 * 300;
         }},
        {"touches some frames later",
         [&](RunRecord& r) {
             for (std::size_t i = down; i < r.events.size(); ++i)
                 r.events[i].frame = std::min(r.events[i].frame + 7, r.claim.endFrame);
         }},
        {"another build", [](RunRecord& r) { r.buildId += "x"; }},
    };
    for (const Case& c : cases) {
        RunRecord changed = played;
        c.change(changed);
        const auto verdict = RunReplayer::Replay(changed, replay::BuildId(), work);
        EXPECT_FALSE(verdict.matches) << c.what;
        EXPECT_FALSE(verdict.problem.empty()) << c.what;
    }
    EXPECT_TRUE(RunReplayer::Replay(played, replay::BuildId(), work).matches) << "the record as played";
}

}  // namespace
