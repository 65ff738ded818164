/*
 * Plays level 1 in a headless harness by buttons and touches, and keeps the recorded result for
 * the server tests. PlayedRun calls Play for a style it has not seen yet; Play sets up the harness
 * and the recorder, then PlayLevelOne drives the game until the level ends. Forged alters a copy
 * of such a record.
 */
#include "PlayedRuns.h"

#include <gtest/gtest.h>

#include <map>

#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "content/PlayField.h"
#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "gameplay/ThrowMechanism.h"
#include "replay/BuildId.h"
#include "replay/RunRecorder.h"
#include "support/Harness.h"
#include "ui/MainMenuUIPanel.h"

namespace board_testing {

namespace {
using content::playfield::kAimSwipes;
using content::playfield::kLaunchPoint;

engine::Vec2 Screen(engine::Vec2 stagePoint) {
    const engine::Rect stage = game::ThrowMechanism::Stage();
    return {stage.x + stagePoint.x * stage.width, stage.y + stagePoint.y * stage.height};
}

replay::RunRecord Play(int style) {
    testing_support::Harness harness;
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    engine::PlayerPrefs::Save();
    std::optional<replay::RunRecord> record;
    // The recorder and its callback must be in place before PlayLevelOne runs, or the level's end
    // would go unrecorded.
    replay::RunRecorder recorder(replay::BuildId());
    recorder.onLevelEnd = [&](const replay::RunRecord& r) { record = r; };
    PlayLevelOne(harness, style);
    EXPECT_TRUE(record) << "level 1 did not end";
    return record.value_or(replay::RunRecord{});
}
}  // namespace

void PlayLevelOne(testing_support::Harness& harness, int style) {
    harness.LoadScene(content::kStartupScene);
    harness.StepUntil([] { return static_cast<bool>(game::MainMenuUIPanel::instance); }, 200);
    harness.Step();
    harness.PressButton("Play");
    harness.Step();
    harness.PressButton("Level01");
    auto& manager = *game::GameManager::instance;
    auto playing = [&] { return manager.gameState == game::GameState::STATE_GAMEPLAY; };
    harness.StepUntil(playing, 30);
    for (int throws = 0; playing() && throws < 80; ++throws) {
        if (!harness.StepUntil([&] { return !manager.throwMechanism->DelayThrow || !playing(); }, 600) ||
            !playing())
            break;
        if (style == 1 && throws == 2) {
            harness.PressButton("Pause");
            harness.Step(30);
            harness.PressButton("Resume");
        }
        // Style 2 moves three places on among seven swipes: an aimed index of 5 becomes 8 % 7 = 1,
        // so it never equals the aimed one.
        const int aim = style == 2 ? (app::AutoPlayer::AimedIndex() + 3) % 7 : app::AutoPlayer::AimedIndex();
        const engine::Vec2 to = kLaunchPoint + kAimSwipes[static_cast<std::size_t>(aim)];
        harness.TouchDown(Screen(kLaunchPoint));
        harness.Step();
        harness.TouchUp(Screen(to));
        // Steps at least once, then on until the touch is gone or has ended, so that the next
        // throw begins with a new touch.
        do harness.Step();
        while (engine::Input::touchCount() > 0 &&
               engine::Input::GetTouch(0).phase != engine::TouchPhase::Ended);
    }
    EXPECT_FALSE(playing()) << "level 1 did not end";
}

const replay::RunRecord& PlayedRun(int style) {
    static std::map<int, replay::RunRecord> played;
    auto it = played.find(style);
    // std::map leaves its elements in place when others are added, so references handed out
    // earlier stay valid.
    if (it == played.end()) it = played.emplace(style, Play(style)).first;
    return it->second;
}

std::string Forged(const replay::RunRecord& run, int extraScore) {
    replay::RunRecord forged = run;
    forged.claim.score += extraScore;
    return forged.Serialize();
}

}  // namespace board_testing
