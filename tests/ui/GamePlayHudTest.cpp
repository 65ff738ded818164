/*
 * Drives the in-game HUD through simulated presses, keys and frames, then reads the panel, the
 * manager and the sound sources to check the ability dock, running abilities, score texts and the
 * pause. The fixture's accessors dereference the live panel and UI manager, so a level has to be
 * opened before the HUD is touched. From there a test either goes through the dock as a player
 * would or hands points straight to the manager without a throw. Waits are counted in frames of
 * 1/60 s, and many checks depend on how many frames pass between an action and its reading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/Global.h"
#include "core/GrumpelMeter.h"
#include "engine/gfx/Camera.h"
#include "engine/gui/RectTransform.h"
#include "support/PlayFixture.h"
#include "ui/GameOverUIPanel.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/PauseUIPanel.h"

namespace {

using engine::GameObject;
using game::GameState;
using game::Global;

// The accessors look up the current instance at each call instead of keeping a pointer, so they
// follow a HUD that a test opens anew.
class Hud : public testing_support::PlayFixture {
  protected:
    // Dereferences the instance unchecked: call it, and dock() and icon() which build on it, once
    // the HUD is open.
    game::GamePlayUIPanel& hud() { return *game::GamePlayUIPanel::instance; }
    engine::Transform& dock() { return *hud().AbilityDock; }
    game::UIManager& ui() { return *game::UIManager::instance; }
    std::string icon() { return hud().AbilityItemImg->sprite()->name; }

    // Follows sibling order, so front() is the oldest entry still listed and the result can be
    // compared directly with the order of the design data.
    std::vector<std::string> DockEntries() {
        std::vector<std::string> names;
        for (int i = 0; i < dock().childCount(); ++i)
            names.push_back(dock().GetChild(i)->gameObject().name());
        return names;
    }

    /// Opens the dock and presses the entry of `key` once it is listed.
    void Choose(const std::string& key) {
        // A failed ASSERT returns from this helper, not from the test that called it, so the
        // checks after Choose still run.
        ASSERT_TRUE(harness.PressButton("AbilityItem"));
        // Entries join the dock over several frames, so the wanted one may not exist right after
        // the press; the wait gives it up to a second.
        ASSERT_TRUE(harness.StepUntil([&] { return GameObject::Find(key) != nullptr; }, 60));
        harness.Step();
        ASSERT_TRUE(harness.PressButton(key));
    }

    // The item lives on this stack frame and has just its points set, so the pointer given to the
    // manager is good for the length of the call.
    void Eat(int points) {
        game::GameData::FoodItem food;
        food.Points = points;
        manager().AteFoodItem(&food);
    }
};

TEST_F(Hud, TheHudSoundsThePlayClickOnceAsItOpens) {
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    harness.LoadScene(content::kStartupScene);
    ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
    auto& clicks = *game::SoundManager::instance->hitButtonSource;
    // Forgets whatever sounded while the scene started, so the counts below begin at the level
    // selection. This is also why the test loads the scene by hand instead of calling Play.
    clicks.ClearHistory();
    ui().OnLevelSelected(1);
    ASSERT_TRUE(harness.StepUntil([&] { return static_cast<bool>(game::GamePlayUIPanel::instance); }, 10));
    EXPECT_EQ(clicks.PlayCount("PlayClick"), 1);
    // Half a second more, long enough to catch a second click played late by the opening HUD.
    harness.Step(30);
    EXPECT_EQ(clicks.PlayCount("PlayClick"), 1);
}

TEST_F(Hud, TheDockListsEveryAbilityEntryByEntryAndClearsTheSameWay) {
    Global::SetPlayerBooster({"FreezMove", 2});
    // A count of -1 stands for a locked ability, unlike 0, which is an unlocked one with none
    // left; the dock has to show both as 0.
    Global::SetPlayerBooster({"VaccumInhaler", -1});
    Play(1);
    EXPECT_FALSE(dock().gameObject().activeSelf());
    EXPECT_EQ(icon(), "Power");
    EXPECT_EQ(hud().TargetText->text(), std::to_string(manager().gameData.FindLevel(1)->TargetScore));

    ASSERT_TRUE(harness.PressButton("AbilityItem"));
    EXPECT_TRUE(dock().gameObject().activeSelf());
    EXPECT_EQ(dock().childCount(), 1) << "the first entry is there as the dock opens";
    const double opened = engine::Time::time();
    // Seeded with the opening time because the first entry is already listed, which keeps
    // arrivals.size() equal to the number of entries seen.
    std::vector<double> arrivals{opened};
    // Each round waits until the dock holds more entries than have been noted, then notes the
    // time. It ends at six entries or when ten frames bring no new one; the comparison of keys
    // below then reports a dock that stopped short.
    while (dock().childCount() < 6 &&
           harness.StepUntil([&] { return dock().childCount() > (int)arrivals.size(); }, 10))
        arrivals.push_back(engine::Time::time());
    std::vector<std::string> keys;
    for (const auto& ability : manager().gameData.Abilities) keys.push_back(ability.Key);
    ASSERT_EQ(DockEntries(), keys);
    for (std::size_t i = 1; i < arrivals.size(); ++i) {
        // Each wait of 0.02 s ends at the first frame after it (frames of 1/60 s here).
        EXPECT_GE(arrivals[i] - arrivals[i - 1], 0.02 - 1e-6);
        // One frame (0.0167 s) falls short of 0.02 s, so an entry comes on the second, 0.0333 s
        // after the one before and inside the bound of 0.0367 s.
        EXPECT_LE(arrivals[i] - arrivals[i - 1], 0.02 + 1.0 / 60);
    }
    auto count = [&](const char* key) {
        return GameObject::Find(key)->GetComponentInChildren<engine::Text>()->text();
    };
    EXPECT_EQ(count("StreakMultiplier"), "1") << "the first entry, made while the dock was still closed";
    EXPECT_EQ(count("FreezMove"), "2");
    EXPECT_EQ(count("VaccumInhaler"), "0") << "a locked ability shows 0";
    EXPECT_EQ(GameObject::Find("FreezMove")->GetComponent<engine::Image>()->sprite()->name, "FreezMove");

    ASSERT_TRUE(harness.PressButton("AbilityItem"));
    // One frame after the press exactly one entry may be gone: this tells clearing one by one from
    // emptying the dock at once.
    harness.Step();
    EXPECT_EQ(dock().childCount(), static_cast<int>(keys.size()) - 1) << "cleared one by one from the first";
    EXPECT_EQ(DockEntries().front(), keys[1]);
    // The dock object has to stay active while entries remain, since it is switched off at the end
    // of the clearing.
    ASSERT_TRUE(harness.StepUntil([&] { return !dock().gameObject().activeSelf(); }, 60));
    EXPECT_EQ(dock().childCount(), 0);
}

TEST_F(Hud, ChoosingAnAbilityUsesOneWhenThePlayerHasOneAndOnlyClosesTheDockWhenNot) {
    Global::SetPlayerBooster({"FreezMove", 1});
    Global::SetPlayerBooster({"BullsEye", 0});
    Play(1);
    manager().ActivateAbility(Global::StreakMultiplier);  // a running streak, which the empty choice ends
    manager().DeActivateAbility();
    // Counter and HUD are set by hand, so that the empty choice below has both a count and a shown
    // streak to take away.
    manager().session.StreakCounter = 1;
    hud().ActiveStrekMultplier(2);

    Choose("BullsEye");
    EXPECT_FALSE(manager().activeAbility);
    // Nothing is spent from an empty stock: the count stays 0 and must not slip to -1, which would
    // mean locked.
    EXPECT_EQ(Global::GetPlayerBooster("BullsEye"), 0);
    EXPECT_FALSE(dock().gameObject().activeSelf());
    EXPECT_EQ(icon(), "Power");
    EXPECT_EQ(manager().StreakCounter, 0) << "the streak ends";
    EXPECT_FALSE(hud().isStreakEnabled);
    EXPECT_TRUE(hud().AbilityItem->interactable());

    Choose("FreezMove");
    ASSERT_TRUE(manager().activeAbility);
    EXPECT_EQ(manager().activeAbility->Key, "FreezMove");
    // The ability is paid for when chosen, not when it ends, so the last one is gone while the
    // freeze still runs.
    EXPECT_EQ(Global::GetPlayerBooster("FreezMove"), 0);
    EXPECT_FALSE(hud().AbilityItem->interactable());
    EXPECT_EQ(icon(), "FreezMove");
    EXPECT_FALSE(dock().gameObject().activeSelf());
    EXPECT_TRUE(hud().AbilityFill->gameObject().activeSelf());
    // Three hits reach the first streak step, which takes the counter from 0 to 1 while the freeze
    // is still on.
    for (int i = 0; i < 3; ++i) Eat(10);
    EXPECT_EQ(manager().StreakCounter, 1);
    EXPECT_EQ(icon(), "FreezMove") << "a streak reached meanwhile keeps the running ability's icon";
    ASSERT_TRUE(harness.AdvanceGameSeconds(5));
    // Five of the freeze's ten seconds are gone, hence half a bar; the tolerance of 0.02 is worth
    // 0.2 s.
    EXPECT_NEAR(hud().AbilityFill->fillAmount(), 0.5f, 0.02f);
    // About 5 s remain, or 300 frames, so a limit of 400 leaves room without hiding an ability
    // that never ends.
    EXPECT_TRUE(harness.StepUntil([&] { return !manager().activeAbility; }, 400));
    EXPECT_FALSE(hud().AbilityFill->gameObject().activeSelf());
    EXPECT_TRUE(hud().AbilityItem->interactable());
    EXPECT_EQ(icon(), "Power");
}

TEST_F(Hud, ReachingAStreakStepClosesTheDock) {
    Play(1);
    ASSERT_TRUE(harness.PressButton("AbilityItem"));
    // Three frames are too few for six entries that come two frames apart, so the streak meets a
    // dock that is still filling.
    harness.Step(3);
    ASSERT_TRUE(dock().gameObject().activeSelf());
    for (int i = 0; i < 3; ++i) Eat(10);
    // No frame is stepped after the third hit: the dock has to close within that very call.
    EXPECT_FALSE(dock().gameObject().activeSelf());
}

TEST_F(Hud, AnAbilityOfNoDurationShowsNoBarAndLastsUntilTheLevelEnds) {
    Global::SetPlayerBooster({"FeedTheAnimal", 1});
    Play(1);
    // Walks the design data by reference, so the change reaches the ability that is chosen next; a
    // copy would leave its duration as it was.
    for (auto& ability : manager().gameData.Abilities)
        if (ability.Key == "FeedTheAnimal") ability.Duration = 0;
    Choose("FeedTheAnimal");
    ASSERT_TRUE(manager().activeAbility);
    EXPECT_FALSE(hud().AbilityFill->gameObject().activeSelf());
    // Twice the ten seconds other abilities run, so a fallback to their usual time would show
    // here.
    ASSERT_TRUE(harness.AdvanceGameSeconds(20));
    EXPECT_TRUE(manager().activeAbility);
    manager().EndGame();
    EXPECT_FALSE(manager().activeAbility);
}

// Each ability's effect while it runs, its countdown standing still in a pause, and its end.
TEST_F(Hud, EachAbilityActsWhileItRunsAndStopsWhenItsTimeIsUp) {
    // The check is stored as a function because it has to be evaluated later, while its own
    // ability is running.
    struct Case {
        const char* key;
        std::function<bool()> acting;
    };
    Play(1);
    auto& sounds = *game::SoundManager::instance;
    const std::vector<Case> cases{
        {"StreakMultiplier",
         [&] {
             // No food is eaten in this test, so a counter of 2 can come from the ability alone.
             return manager().StreakCounter == 2 && hud().StreakMuliplierText->gameObject().activeSelf();
         }},
        {"VaccumInhaler",
         [&] {
             // The waiting food stays in the player's hand: only thrown food is pulled.
             return manager().ExtraCamera->gameObject().activeSelf() && thrower().CurrentFoodItem &&
                    glm::length(thrower().CurrentFoodItem->transform().position() -
                                thrower().CurrentFoodItemTransform->position()) < 0.01f;
         }},
        {"FreezMove", [&] { return character().freezEffect->activeSelf(); }},
        {"BullsEye", [&] { return manager().activeAbility && manager().activeAbility->TeleportCharacter; }},
        {"BarometerReduction",
         [&] { return ui().grumpelMeter->percentage >= 49.9f && ui().grumpelMeter->percentage <= 50.1f; }},
    };
    // All cases share one level, so a round can begin only if the one before gave the button back;
    // a leftover effect would also spoil the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Global::SetPlayerBooster({c.key, 1});
        // Each round starts the meter from the same 30, so what earlier rounds did to it does not
        // carry into the BarometerReduction check.
        ui().grumpelMeter->remainingTime = 30;
        // Cleared in each round, so the count read after the loop speaks of the last ability
        // alone.
        sounds.SpecialAbiltiesSource->ClearHistory();
        // The key is a C string: without the conversion, == would compare addresses instead of
        // text.
        if (std::string(c.key) == "StreakMultiplier")
            for (auto& ability : manager().gameData.Abilities)
                if (ability.Key == c.key) ability.Duration = 4;  // the bar still runs from 10 s
        Choose(c.key);
        ASSERT_TRUE(manager().activeAbility);
        // Read right after the press, so at most one frame may be missing from the full time,
        // which is 3 s for BarometerReduction and 10 s for the others.
        EXPECT_NEAR(manager().activeAbility->remainingTime,
                    std::string(c.key) == "BarometerReduction" ? 3 : 10, 1.0 / 60);
        harness.Step();
        EXPECT_TRUE(c.acting());
        const float full = manager().activeAbility->remainingTime;

        ASSERT_TRUE(harness.PressButton("Pause"));
        // Ninety frames would take 1.5 s off a running countdown, while the tolerance of 1/30 s
        // forgives just the two frames around the press.
        harness.Step(90);
        EXPECT_NEAR(manager().activeAbility->remainingTime, full, 1.0 / 30) << "still while paused";
        ASSERT_TRUE(harness.PressButton("Resume"));
        // Eleven seconds of frames, one more than the longest countdown here.
        ASSERT_TRUE(harness.StepUntil([&] { return !manager().activeAbility; }, 60 * 11));
        harness.Step();
        // The same end state is demanded whichever ability ran, so an effect left on by any of
        // them fails in its own round.
        EXPECT_FALSE(manager().ExtraCamera->gameObject().activeSelf());
        EXPECT_FALSE(character().freezEffect->activeSelf());
        EXPECT_EQ(manager().StreakCounter, 0);
        EXPECT_TRUE(hud().AbilityItem->interactable());
    }
    EXPECT_EQ(sounds.SpecialAbiltiesSource->history().size(), 0u) << "the last one's sound was stopped";
}

TEST_F(Hud, TheMagnetsViewLooksAtTheFaceWhereverItStandsAndLeavesTheGaugeFree) {
    Global::SetPlayerBooster({"VaccumInhaler", 1});
    Play(1);
    Choose("VaccumInhaler");
    const engine::Camera& view = *manager().ExtraCamera;
    const auto dial = engine::RectTransform::Of(*GameObject::Find("GrumpelMeterDial"))->GetWorldCorners();
    const engine::Rect pixels = view.pixelRect();
    // One clear side is enough: the view may lie below the dial, to its right or to its left.
    // Lying above it is not accepted.
    EXPECT_TRUE(pixels.yMax() <= dial[0].y || pixels.x >= dial[2].x || pixels.xMax() <= dial[0].x)
        << "the view lies clear of the gauge";
    for (const int position : {4, 1, 6}) {
        SCOPED_TRACE(position);
        StandAt(position);
        harness.Step();
        // Viewport coordinates run from 0 to 1 across the view, so x near 0.5 is its middle. The
        // depth is checked as well, because a point behind the camera can also project to a
        // plausible x and y.
        const engine::Vec3 face = view.WorldToViewportPoint(character().Face->transform().position());
        EXPECT_NEAR(face.x, 0.5f, 0.1f);
        EXPECT_GT(face.y, 0.4f);
        EXPECT_LT(face.y, 0.9f);
        EXPECT_GT(face.z, 0) << "in front of the camera";
    }
}

TEST_F(Hud, APauseDropsTheScoreTextsInFlightAndTheNextHitShowsTheWholeScore) {
    Play(1);
    Eat(10);
    ASSERT_EQ(ui().scoreEffectList.size(), 1u);
    // Held apart from the list, so the text can still be examined after the pause has dropped it:
    // one frame later it must exist but be inactive.
    const engine::Ref<GameObject> flying = ui().scoreEffectList.front();
    EXPECT_EQ(flying->GetComponent<engine::Text>()->text(), "+10");
    harness.Step(5);
    ASSERT_TRUE(harness.PressButton("Pause"));
    harness.Step();
    ASSERT_TRUE(flying);
    EXPECT_FALSE(flying->activeSelf());
    ASSERT_TRUE(harness.PressButton("Resume"));
    // Longer than a text's flight, which is over within the 0.6 s waited further down, so one that
    // still flew would have landed.
    ASSERT_TRUE(harness.AdvanceGameSeconds(1));
    EXPECT_EQ(hud().ScoreText->text(), "0") << "the dropped text never arrived";
    Eat(10);
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.6));
    // The text carries the total and not its own 10, so the points of the dropped text are made
    // good: 10 + 10 = 20.
    EXPECT_EQ(hud().ScoreText->text(), "20");
}

TEST_F(Hud, ScoreTextsShowTheirSignAndNoneAppearOnceTheLevelIsOver) {
    Play(1);
    // Zero has no sign, and a negative number brings its own, so a plus belongs to positive points
    // alone.
    for (auto [points, shown] : std::vector<std::pair<int, std::string>>{{12, "+12"}, {0, "0"}, {-5, "-5"}}) {
        ui().ShowScoreUp(points, points);
        EXPECT_EQ(ui().scoreEffectList.back()->GetComponent<engine::Text>()->text(), shown);
    }
    manager().EndGame();
    EXPECT_TRUE(ui().scoreEffectList.empty()) << "cleared at the game over";
    ui().ShowScoreUp(10, 10);
    EXPECT_TRUE(ui().scoreEffectList.empty());
}

// Each text brings the score it was raised with: a second hit while the first text flies shows first the
// first total, then the second.
TEST_F(Hud, EachScoreTextShowsTheTotalItCarriesAsItArrives) {
    Play(1);
    Eat(10);
    // Six frames put the second hit 0.1 s behind the first, close enough that both texts are in
    // the air together.
    harness.Step(6);
    Eat(15);
    ASSERT_EQ(ui().scoreEffectList.size(), 2u);
    // Stops at the first change away from "0", which catches the first text's arrival before the
    // second can overwrite it.
    ASSERT_TRUE(harness.StepUntil([&] { return hud().ScoreText->text() != "0"; }, 60));
    EXPECT_EQ(hud().ScoreText->text(), "10") << "the first text's total, though the score is 25 by now";
    // Covers the 0.1 s by which the second text trails, after which 10 + 15 = 25 is shown.
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.2));
    EXPECT_EQ(hud().ScoreText->text(), "25");
}

TEST_F(Hud, ClosingThePauseGoesBackToTheHudExactlyAsItWas) {
    Global::SetPlayerBooster({"FreezMove", 2});
    Play(1);
    for (int i = 0; i < 3; ++i) Eat(10);           // a streak
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.6));  // the score texts arrive
    Choose("FreezMove");
    ASSERT_TRUE(harness.AdvanceGameSeconds(2));
    ui().grumpelMeter->remainingTime = 33;
    // Turns what the player sees into strings, so a single comparison covers it and prints the
    // part that differs. The bar's fill keeps six decimals, so it must return to the same value
    // and not merely near it.
    auto snapshot = [&] {
        return std::vector<std::string>{
            hud().ScoreText->text(),
            hud().StreakMuliplierText->gameObject().activeSelf() ? hud().StreakMuliplierText->text() : "-",
            hud().isStreakEnabled ? "streak" : "-",
            icon(),
            hud().AbilityItem->interactable() ? "usable" : "busy",
            hud().AbilityFill->gameObject().activeSelf() ? std::to_string(hud().AbilityFill->fillAmount())
                                                         : "-"};
    };
    const auto before = snapshot();
    // Makes sure there is something to preserve: without a score, a streak and a busy button, two
    // blank snapshots would match and prove nothing.
    ASSERT_EQ(before[0], "30");
    ASSERT_EQ(before[1], std::to_string(manager().gameData.streak[1].Multiplier) + "X");
    ASSERT_EQ(before[4], "busy");
    // Tied to this one panel: a HUD built anew with equal contents would pass the snapshot, but
    // this reference would be empty.
    const engine::Ref<game::GamePlayUIPanel> shown(&hud());
    const engine::Ref<game::GrumpelMeter> gauge = ui().grumpelMeter;

    ASSERT_TRUE(harness.PressButton("Pause"));
    ASSERT_TRUE(harness.PressButton("Exit"));
    harness.Step();
    EXPECT_FALSE(game::PauseUIPanel::instance);
    EXPECT_EQ(manager().gameState, GameState::STATE_GAMEPLAY);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(shown) << "the same HUD";
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(gauge && ui().grumpelMeter.Get() == gauge.Get()) << "its gauge stays the linked meter";
    EXPECT_NEAR(ui().grumpelMeter->remainingTime, 33, 0.01);

    // The freeze runs out as it would have, and the button comes back then.
    ASSERT_TRUE(harness.StepUntil([&] { return !manager().activeAbility; }, 60 * 9));
    // The freeze ran 2 of its 10 s before the pause, so about 480 frames were left and the limit
    // of 540 above has a second to spare.
    EXPECT_TRUE(hud().AbilityItem->interactable());
    EXPECT_EQ(Global::GetPlayerBooster("FreezMove"), 1) << "one used";
    // With the deduction raised to 20, a single miss is enough to lose the level, and it can be
    // reported without a food item.
    manager().currentLevelInfo.GMDeductionPerThrow = 20;
    manager().MissedFoodItem(nullptr);
    EXPECT_TRUE(game::GameOverUIPanel::instance) << "the level can still be lost";
}

TEST_F(Hud, ChoosingAnAbilityNotOwnedEndsARunningOneTheWholeWay) {
    Global::SetPlayerBooster({"VaccumInhaler", 1});
    Global::SetPlayerBooster({"BullsEye", 0});
    Play(1);
    Choose("VaccumInhaler");
    harness.Step();
    auto& abilitySound = *game::SoundManager::instance->SpecialAbiltiesSource;
    // Both signs of the running magnet are confirmed first, otherwise their absence below would
    // mean nothing.
    ASSERT_TRUE(manager().ExtraCamera->gameObject().activeSelf());
    ASSERT_TRUE(abilitySound.isPlaying());
    // Only reachable while the dock lists entries under a busy button; choose straight from the HUD.
    hud().OnAbilityClicked("BullsEye");
    // No frame is stepped since the click, so view, sound, button and icon all have to be put back
    // within the handler itself.
    EXPECT_FALSE(manager().activeAbility);
    EXPECT_FALSE(manager().ExtraCamera->gameObject().activeSelf()) << "the magnet's view goes";
    EXPECT_FALSE(abilitySound.isPlaying()) << "and its sound";
    EXPECT_TRUE(hud().AbilityItem->interactable());
    EXPECT_EQ(icon(), "Power");
}

TEST_F(Hud, TheBackKeyPausesPlayAndResumesFromThePause) {
    Play(1);
    harness.PressKey(engine::KeyCode::Escape);
    harness.Step();
    EXPECT_EQ(manager().gameState, GameState::STATE_PAUSED);
    EXPECT_TRUE(game::PauseUIPanel::instance);
    harness.PressKey(engine::KeyCode::Escape);
    harness.Step();
    EXPECT_EQ(manager().gameState, GameState::STATE_GAMEPLAY);
    EXPECT_FALSE(game::PauseUIPanel::instance);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    // Something is thrown before the level ends, so the thrower has been in use when its food is
    // expected to be gone.
    ThrowAt(3);
    manager().EndGame();
    harness.Step();
    EXPECT_FALSE(thrower().CurrentFoodItem) << "no food shows under the card";
    EXPECT_TRUE(thrower().FoodItemsList.empty());
    harness.PressKey(engine::KeyCode::Escape);
    harness.Step();
    // Rules out a return to play without fixing which other state the key leaves behind.
    EXPECT_NE(manager().gameState, GameState::STATE_GAMEPLAY) << "after a game over the HUD's back key rests";
}

}  // namespace
