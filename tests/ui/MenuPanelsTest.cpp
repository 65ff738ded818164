/*
 * Drives the menu, pause, settings and result panels by simulated presses, keys and frames, then
 * checks sprite names, texts, sound counts, game state and time scale. The fixture boots the
 * start-up scene or starts a level, and looks parts up by object name below a given panel. The
 * manager, the UI and the sounds are reached through singletons, so a test has to boot or start a
 * level before it touches them. Stored preferences and balances are set ahead of the panel that
 * reads them. Sounds are judged by the change in a running count, or after the history has been
 * cleared.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/Global.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "services/Utils.h"
#include "support/PlayFixture.h"
#include "ui/GameOverUIPanel.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/PauseUIPanel.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Ref;
using game::GameState;
using game::UIManager;

// Depth-first, so the tests do not depend on how a panel nests its rows and cards.
GameObject* FindUnder(GameObject& root, const std::string& name) {
    // A child is compared before its own descendants, and the first match in child order wins: a
    // deep match under the first child beats a direct second child of the same name. The root
    // itself is not compared, and null means that nothing below it matched.
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (GameObject* found = FindUnder(child->gameObject(), name)) return found;
    }
    return nullptr;
}

// The accessors dereference singletons without a check, so call them after Boot, Play or Level has
// brought the managers up. The helpers that use ASSERT macros return void, because those macros
// leave the function with a plain return; the helpers that return a value use EXPECT or pass null
// on.
class MenuPanels : public testing_support::PlayFixture {
  protected:
    UIManager& ui() { return *UIManager::instance; }
    GameState state() { return manager().gameState; }
    game::SoundManager& sounds() { return *game::SoundManager::instance; }
    // A running total that earlier presses and opening screens have already added to, so tests
    // take a value before the action and compare the difference.
    int clicks() { return sounds().hitButtonSource->PlayCount("Click"); }

    void Boot() {
        // Stored before the scene loads, so that the start-up already finds a face chosen.
        PlayerPrefs::SetInt("AvatarSelected", 1);
        harness.LoadScene(content::kStartupScene);
        // The main menu comes about a second after the start; the extra 0.05 s carries the clock
        // past that moment.
        ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
        ASSERT_TRUE(game::MainMenuUIPanel::instance);
    }

    /// Starts `level` (endless, as `Play` makes it), booting the game only the first time: a second start-up
    /// scene would find the surviving managers and leave them be.
    void Level(int level) {
        if (!game::GameManager::instance) return Play(level);
        ui().OnLevelSelected(level);
        ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 30));
        // Selecting a level by this path does not go through Play, so the endless settings are
        // made here: nothing is deducted per second, and a target of a billion is far beyond the
        // 10-point items that the tests feed in.
        manager().currentLevelInfo.GMDeductionPerSecond = 0;
        manager().currentLevelInfo.TargetScore = 1'000'000'000;
        harness.Step();
    }

    /// The object `name` under `panel`; a test failure (and null) when it is missing.
    GameObject* Part(engine::Component& panel, const std::string& name) {
        // The failure is recorded without stopping the test, so a caller can still receive null.
        // Face and TextOf turn that null into "(none)", which then shows up in their comparison.
        GameObject* found = FindUnder(panel.gameObject(), name);
        EXPECT_TRUE(found) << "no '" << name << "' under " << panel.gameObject().name();
        return found;
    }
    std::string Face(engine::Component& panel, const std::string& name) {
        GameObject* object = Part(panel, name);
        // A missing object, an object without an Image and an Image without a sprite all end as
        // "(none)", so a broken panel gives a readable mismatch instead of a null access.
        auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
        return image && image->sprite() ? image->sprite()->name : "(none)";
    }
    std::string TextOf(engine::Component& panel, const std::string& name) {
        GameObject* object = Part(panel, name);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "(none)";
    }

    /// Presses the button `name` of `panel` through the input path, making sure the press lands on that
    /// panel's button and not on a namesake elsewhere on screen.
    void Press(engine::Component& panel, const std::string& name) {
        GameObject* target = Part(panel, name);
        ASSERT_TRUE(target);
        // PressButton takes a bare name, so the part found under the panel must be the very object
        // that the global lookup returns. Otherwise the press could reach another screen's button
        // while the test believed it had used this one.
        ASSERT_EQ(GameObject::Find(name), target) << "another '" << name << "' comes first";
        ASSERT_TRUE(harness.PressButton(name));
    }
};

// The two ways to the switches: the pause over a level, and the settings over the main menu.
struct SwitchPanelCase {
    // Becomes the suffix of the generated test name, so it has to be unique among the cases and
    // made of letters, digits or underscores.
    const char* label;
    bool fromLevel;
};
// GoogleTest finds this overload through the namespace of the type and prints the label for a
// parameter; without it the raw bytes of the struct would be shown.
void PrintTo(const SwitchPanelCase& c, std::ostream* os) {
    *os << c.label;
}
const SwitchPanelCase kSwitchPanels[] = {{"pause", true}, {"settings", false}};

// WithParamInterface is added next to the fixture because MenuPanels already brings in the test
// base class; TestWithParam would bring in a second one. Both cases end at the same PauseUIPanel
// type, so one test body serves the two routes.
class PanelSwitches : public MenuPanels, public ::testing::WithParamInterface<SwitchPanelCase> {
  protected:
    /// Opens the panel of this case, after `prefs` are stored, and returns it.
    game::PauseUIPanel* Open() {
        // This function returns a pointer, so a failed press is recorded with EXPECT and execution
        // goes on. The tests assert the returned panel before they use it.
        if (GetParam().fromLevel) {
            Play(1);
            EXPECT_TRUE(harness.PressButton("Pause"));
        } else {
            Boot();
            Press(*game::MainMenuUIPanel::instance, "Settings");
        }
        harness.Step();
        return game::PauseUIPanel::instance.Get();
    }
};

TEST_P(PanelSwitches, SoundSwitchedOffShowsOffThenTogglesAndOnlyTheSwitchOnIsHeard) {
    // A stored 1 means switched off and 0 means on, as the expected faces show. It is set before
    // Open because the panel picks its faces from the stored value when it opens.
    PlayerPrefs::SetInt("Sound", 1);
    auto* panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(Face(*panel, "Sound"), "SwitchOff");
    EXPECT_EQ(Face(*panel, "Music"), "SwitchOn") << "the other switch keeps the template's face";

    struct Step {
        int stored;
        const char* face;
        int clicksHeard;
    };
    // Starting from a stored 1, the first press stores 0, shows "SwitchOn" and is heard once; the
    // second stores 1, shows "SwitchOff" and adds no click. The click thus follows the setting
    // after the press, not the one before it. The order matters, as each step starts from the
    // state that the last one left.
    for (const Step& step : {Step{0, "SwitchOn", 1}, Step{1, "SwitchOff", 0}}) {
        SCOPED_TRACE(step.face);
        const int before = clicks();
        Press(*panel, "Sound");
        EXPECT_EQ(PlayerPrefs::GetInt("Sound"), step.stored);
        EXPECT_EQ(Face(*panel, "Sound"), step.face);
        EXPECT_EQ(clicks() - before, step.clicksHeard);
    }
}

TEST_P(PanelSwitches, MusicSwitchPausesAndResumesTheMusicWithAClickEachTime) {
    auto* panel = Open();
    ASSERT_TRUE(panel);
    engine::AudioSource& music = *sounds().musicSource;
    // No Music value is stored by this test, so the first face and the playing source check the
    // default. The steps below rely on it: the first press has to switch off.
    ASSERT_TRUE(music.isPlaying()) << "music is on by default";
    EXPECT_EQ(Face(*panel, "Music"), "SwitchOn");

    struct Step {
        int stored;
        const char* face;
        bool playing;
        engine::AudioSource::Action last;
    };
    for (const Step& step : {Step{1, "SwitchOff", false, engine::AudioSource::Action::Pause},
                             Step{0, "SwitchOn", true, engine::AudioSource::Action::UnPause}}) {
        SCOPED_TRACE(step.face);
        const int before = clicks();
        // Cleared right before the press, so the history holds what this press alone did. A stop
        // followed by a new play would leave two entries and fail the size check, even if the
        // source ended up playing.
        music.ClearHistory();
        Press(*panel, "Music");
        EXPECT_EQ(PlayerPrefs::GetInt("Music"), step.stored);
        EXPECT_EQ(Face(*panel, "Music"), step.face);
        EXPECT_EQ(music.isPlaying(), step.playing);
        ASSERT_EQ(music.history().size(), 1u) << "held and resumed, never restarted";
        EXPECT_EQ(music.history().back().action, step.last);
        EXPECT_EQ(clicks() - before, 1) << "the music switch does not silence the click";
    }
}

INSTANTIATE_TEST_SUITE_P(PauseAndSettings, PanelSwitches, ::testing::ValuesIn(kSwitchPanels),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MenuPanels, StarSlotsShowEarnedFacesFromTheLeft) {
    Boot();
    // Puts the card on screen straight from its prefab, with no level played, so the star faces
    // depend on nothing but the number handed to PopulateUi.
    ui().InstantiateUI(ui().LevelCompelteUIPrefab);
    auto& panel = *game::LevelCompleteUIPanel::instance;
    // A face of its own for every slot, so a slot that shows another slot's face shows up.
    panel.starSprites.clear();
    // The order of filling is the layout the panel reads: indexes 0 to 2 hold the earned faces and
    // 3 to 5 the unearned ones. With 2 stars won the slots take indexes 0, 1 and 5, which gives
    // On1, On2, Off3.
    for (const char* state : {"On", "Off"})
        for (int i = 1; i <= 3; ++i) {
            // The 2 by 2 textures are mere carriers, since the comparison reads the sprite's name
            // and not its pixels.
            auto face = engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), {0, 0, 2, 2});
            face->name = std::string(state) + std::to_string(i);
            panel.starSprites.push_back(face);
        }
    struct Case {
        int won;
        std::vector<std::string> faces;
    };
    // All earned first, so a slot that is never reset to unearned shows up.
    const Case cases[] = {{3, {"On1", "On2", "On3"}},
                          {0, {"Off1", "Off2", "Off3"}},
                          {2, {"On1", "On2", "Off3"}},
                          {1, {"On1", "Off2", "Off3"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        panel.PopulateUi(c.won);
        EXPECT_EQ(
            (std::vector<std::string>{Face(panel, "Star1"), Face(panel, "Star2"), Face(panel, "Star3")}),
            c.faces);
    }
}

TEST_F(MenuPanels, ResultTextsReadLevelPointsCoinsAndBest) {
    Boot();
    ui().InstantiateUI(ui().LevelCompelteUIPrefab);
    auto& panel = *game::LevelCompleteUIPanel::instance;
    struct Case {
        int level, points, coins, best;
        const char *levelText, *pointsText, *coinsText, *bestText;
    };
    const Case cases[] = {
        {12, 340, 340, 500, "Level 12 Cleared", "340 Pts", "340 Coins", "500 Pts"},
        // Points and coins told apart, so a swap shows.
        {3, 120, 80, 900, "Level 3 Cleared", "120 Pts", "80 Coins", "900 Pts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelText);
        // Four ints in a row, so the compiler cannot catch a mixed-up order; the texts have to.
        // The order is level, points, coins, best: 3, 120, 80, 900 must give "120 Pts" and "80
        // Coins".
        panel.UpdateData(c.level, c.points, c.coins, c.best);
        EXPECT_EQ(TextOf(panel, "Level"), c.levelText);
        EXPECT_EQ(TextOf(panel, "Points"), c.pointsText);
        EXPECT_EQ(TextOf(panel, "CoinsEarned"), c.coinsText);
        EXPECT_EQ(TextOf(panel, "Best"), c.bestText);
    }
}

TEST_F(MenuPanels, RestartAndHomeFromThePauseEndTheLevelAsLostFirst) {
    struct Case {
        const char* button;
        GameState after;
        bool inLevel;
    };
    const Case cases[] = {{"Restart", GameState::STATE_GAMEPLAY, true},
                          {"Home", GameState::MAIN_MENU, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Level(1);
        game::GameData::FoodItem food;
        // Some score is needed before the pause, or the later check that a restarted level has 0
        // points would pass without any reset.
        food.Points = 10;
        manager().AteFoodItem(&food);
        ASSERT_GT(manager().currentPlayerLevelInfo.Scores, 0);
        ASSERT_TRUE(harness.PressButton("Pause"));
        ASSERT_EQ(engine::Time::timeScale(), 0);
        // The counter is static and lives on through both passes of the loop, so the value before
        // the press is kept and a rise of exactly one is expected.
        const int ends = game::Utils::gamePlayCount;

        Press(*game::PauseUIPanel::instance, c.button);
        ASSERT_TRUE(harness.StepUntil([&] { return state() == c.after; }, 30));
        harness.Step();
        EXPECT_EQ(game::Utils::gamePlayCount, ends + 1) << "counted as a lost level";
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(game::PauseUIPanel::instance);
        // The level counts as lost, yet its game over card must not be left on screen: the player
        // asked to restart or leave.
        EXPECT_FALSE(game::GameOverUIPanel::instance);
        // The gameplay panel and the main menu exclude each other, so one flag sets both
        // expectations.
        EXPECT_EQ(static_cast<bool>(game::GamePlayUIPanel::instance), c.inLevel);
        EXPECT_EQ(static_cast<bool>(game::MainMenuUIPanel::instance), !c.inLevel);
        if (c.inLevel) {
            EXPECT_EQ(manager().LevelKey, 1);
            EXPECT_EQ(manager().currentPlayerLevelInfo.Scores, 0) << "the level starts over";
        }
    }
}

TEST_F(MenuPanels, TheMainMenuShowsTheBalancesAndClicksWhenItOpens) {
    // Set before the start-up scene, since the menu takes its numbers when it opens.
    game::Global::SetPlayerBooster({game::Global::Coins, 1234});
    game::Global::SetPlayerBooster({game::Global::Gems, 56});
    Boot();
    auto& menu = *game::MainMenuUIPanel::instance;
    EXPECT_EQ(TextOf(menu, "Coins"), "1234");
    EXPECT_EQ(TextOf(menu, "Gems"), "56");

    // Changed while the first menu is up, so the new texts can only come from opening it again.
    // The 0 also checks that an empty balance is written as "0" and not left blank.
    game::Global::SetPlayerBooster({game::Global::Coins, 7});
    game::Global::SetPlayerBooster({game::Global::Gems, 0});
    const int before = clicks();
    ui().OnMainMenu();
    // Fetched anew from the instance, because the reference taken earlier belongs to the menu that
    // was open before.
    auto& reopened = *game::MainMenuUIPanel::instance;
    EXPECT_EQ(TextOf(reopened, "Coins"), "7");
    EXPECT_EQ(TextOf(reopened, "Gems"), "0");
    EXPECT_GT(clicks(), before);
}

TEST_F(MenuPanels, ClosingTheSettingsLeavesTheMainMenuInPlace) {
    // After a paused level, the state saved at the pause must not come back when the settings close.
    for (const bool afterPausedLevel : {false, true}) {
        SCOPED_TRACE(afterPausedLevel ? "after a paused level" : "fresh start");
        if (afterPausedLevel) {
            Level(1);
            ASSERT_TRUE(harness.PressButton("Pause"));
            // Makes sure the trap is set. The saved state is gameplay, so a settings panel that
            // restored it on closing would leave the main menu in the wrong state.
            ASSERT_EQ(ui().stateBeforePause, GameState::STATE_GAMEPLAY);
            Press(*game::PauseUIPanel::instance, "Home");
            harness.Step();
        } else {
            Boot();
        }
        ASSERT_EQ(state(), GameState::MAIN_MENU);
        // A Ref turns false once its object is destroyed, so the last check proves that this same
        // menu survived. Looking at the instance again would also accept a freshly opened one.
        const Ref<game::MainMenuUIPanel> menu = game::MainMenuUIPanel::instance;
        Press(*menu, "Settings");
        harness.Step();
        ASSERT_TRUE(game::PauseUIPanel::instance);
        const int before = clicks();
        Press(*game::PauseUIPanel::instance, "Close");
        harness.Step();
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_FALSE(game::PauseUIPanel::instance);
        EXPECT_EQ(state(), GameState::MAIN_MENU);
        EXPECT_TRUE(menu) << "the menu stayed under the settings";
    }
}

TEST_F(MenuPanels, TheBackKeyClicksOnTheMainMenuAndClosesTheSettingsOverIt) {
    Boot();
    const Ref<game::MainMenuUIPanel> menu = game::MainMenuUIPanel::instance;
    int before = clicks();
    harness.PressKey(engine::KeyCode::Escape);
    harness.Step();
    EXPECT_EQ(clicks(), before + 1) << "a click and nothing else";
    EXPECT_TRUE(menu);
    EXPECT_EQ(state(), GameState::MAIN_MENU);

    Press(*menu, "Settings");
    harness.Step();
    ASSERT_TRUE(game::PauseUIPanel::instance);
    // The count is taken again because opening the settings may have clicked too; the check below
    // should see the second Escape alone.
    before = clicks();
    harness.PressKey(engine::KeyCode::Escape);
    harness.Step();
    EXPECT_FALSE(game::PauseUIPanel::instance) << "closed as its Close button would";
    EXPECT_GT(clicks(), before);
    EXPECT_TRUE(menu);
    EXPECT_EQ(state(), GameState::MAIN_MENU);
}

TEST_F(MenuPanels, ThePhotoButtonOpensThePhotoBoothWithoutAClick) {
    Boot();
    const int before = clicks();
    Press(*game::MainMenuUIPanel::instance, "Avatar");
    EXPECT_EQ(clicks(), before);
    // The log entry is checked right after the press, while the change to the capture state is
    // given further steps to arrive.
    EXPECT_TRUE(harness.Logged("OnAvatarCapture"));
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::CAPTURE; }, 60));
    EXPECT_FALSE(game::MainMenuUIPanel::instance);
    EXPECT_TRUE(GameObject::Find("AvatarCapture"));
}

// Over a stopped game (time scale 0) the cards still move, on real time.
TEST_F(MenuPanels, TheResultCardsPopTheirStarsCountTheirPointsAndCelebrateANewBest) {
    Level(1);
    auto eat = [&](int items) {
        game::GameData::FoodItem food;
        food.Points = 10;
        for (int i = 0; i < items; ++i) manager().AteFoodItem(&food);
    };
    auto scale = [](GameObject* star) { return star->transform().localScale().x; };
    struct Completion {
        int items;
        bool newBest;
    };
    // The third run equals the best: no new best.
    for (const Completion run : {Completion{3, true}, Completion{2, false}, Completion{3, false}}) {
        SCOPED_TRACE(testing::Message()
                     << run.items * 10 << " points" << (run.newBest ? ", a new best" : ""));
        // The target equals what this run will eat, so the last item completes the level: with 3
        // items of 10 points the third reaches 30. The card is there as soon as eat returns,
        // without a step in between.
        manager().currentLevelInfo.TargetScore = run.items * 10;
        ui().grumpelMeter->remainingTime = ui().grumpelMeter->totalTime;  // a full meter: every star
        // Star sounds of the run before would otherwise be counted again and shift the frames
        // recorded below.
        sounds().hitButtonSource->ClearHistory();
        eat(run.items);
        auto& card = *game::LevelCompleteUIPanel::instance;
        ASSERT_EQ(engine::Time::timeScale(), 0);
        const int won = static_cast<int>(card.stars.size());
        ASSERT_EQ(manager().currentPlayerLevelInfo.Stars, won);
        GameObject *first = Part(card, "Star1"), *last = Part(card, "Star3");
        GameObject* shown = Part(card, "PointsShown");
        const std::string points = std::to_string(run.items * 10) + " Pts";

        std::vector<std::uint64_t> pops;  // frames at which a star sound began
        std::string midway;
        float firstAt0_5 = -1, lastAt0_5 = -1, breathA = 0, breathB = 0;
        int confettiEarly = 0;
        // The harness runs 60 frames to the second here, so 180 frames are 3 s: frame 30 is half a
        // second in, and frames 150 and 170 lie late enough that the stars and the count are done.
        for (int frame = 1; frame <= 180; ++frame) {
            harness.Step();
            const int starSounds = sounds().hitButtonSource->PlayCount("Star");
            // A rise in the total marks the frame in which a sound began. One frame is recorded
            // per rise, so two stars sounding together would leave the list too short.
            if (starSounds > static_cast<int>(pops.size())) pops.push_back(frame);
            if (frame == 30) {
                firstAt0_5 = scale(first);
                lastAt0_5 = scale(last);
                confettiEarly = card.confetti->flying();
                midway = shown->GetComponent<engine::Text>()->text();
            }
            if (frame == 150) breathA = scale(first);
            if (frame == 170) breathB = scale(first);
        }
        EXPECT_GT(firstAt0_5, 0.5f) << "the first star is in";
        EXPECT_EQ(lastAt0_5, 0) << "the last one still to come";
        ASSERT_EQ(pops.size(), static_cast<std::size_t>(won)) << "one sound per star";
        // At 60 frames a second, 0.4 s is 24 frames; one frame either way is allowed for rounding.
        for (std::size_t i = 1; i < pops.size(); ++i)
            EXPECT_NEAR(pops[i] - pops[i - 1], 24, 1) << "0.4 s apart";
        EXPECT_NE(midway, points) << "still counting at half a second";
        EXPECT_EQ(shown->GetComponent<engine::Text>()->text(), points);
        // Two texts carry the points: "PointsShown" counts up, while this one has the final value,
        // so code that reads it need not wait for the animation.
        EXPECT_EQ(card.pointsAchieved->text(), points) << "the card's own text holds the result throughout";
        EXPECT_NE(breathA, breathB) << "the card keeps moving";
        EXPECT_EQ(confettiEarly > 0, run.newBest);
        EXPECT_EQ(Part(card, "NewBest")->activeSelf(), run.newBest);
        EXPECT_EQ(card.confetti->flying(), 0) << "a short burst";

        Press(card, "Restart");
        ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 30));
        // The restart sets the level up again without going through Level, so the deduction has to
        // be switched off once more.
        manager().currentLevelInfo.GMDeductionPerSecond = 0;
    }

    // Two items make 20 points, below the stored 30, so the game over card must show two different
    // numbers.
    eat(2);
    manager().EndGame();
    auto& over = *game::GameOverUIPanel::instance;
    EXPECT_EQ(over.ScoreText->text(), "20 Pts");
    EXPECT_EQ(over.BestText->text(), "30 Pts") << "the stored best";
    GameObject* mascot = Part(over, "Mascot");
    // The tilt is compared between frame 20 and frame 120 after the end of the game. By the later
    // one the counted points have reached their final "20 Pts" as well.
    harness.Step(20);
    const float tiltA = mascot->transform().localEulerAngles().z;
    harness.Step(100);
    EXPECT_NE(mascot->transform().localEulerAngles().z, tiltA);
    EXPECT_EQ(Part(over, "PointsShown")->GetComponent<engine::Text>()->text(), "20 Pts");
}

// Buttons of the result screens that ScreenFlowTest's back-key test does not already reach.
TEST_F(MenuPanels, ResultScreenButtonsRestoreTimeAndGoWhereTheySay) {
    struct Case {
        bool won;
        const char* button;
        GameState after;
        int levelAfter;  // 0: not in a level
    };
    const Case cases[] = {
        {false, "Restart", GameState::STATE_GAMEPLAY, 1}, {false, "Home", GameState::MAIN_MENU, 0},
        {true, "Next", GameState::STATE_GAMEPLAY, 2},     {true, "Restart", GameState::STATE_GAMEPLAY, 1},
        {true, "Home", GameState::MAIN_MENU, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.won ? "level complete " : "game over ") + c.button);
        Level(1);
        engine::Component* panel = nullptr;
        if (c.won) {
            // A target of 0 is met by any score, so the level can be decided as won without eating
            // anything.
            manager().currentLevelInfo.TargetScore = 0;
            manager().DecideLevelComplete();
            panel = game::LevelCompleteUIPanel::instance.Get();
        } else {
            manager().EndGame();
            panel = game::GameOverUIPanel::instance.Get();
        }
        ASSERT_TRUE(panel);
        ASSERT_EQ(engine::Time::timeScale(), 0);
        harness.Step();

        Press(*panel, c.button);
        ASSERT_TRUE(harness.StepUntil([&] { return state() == c.after; }, 30));
        harness.Step();
        EXPECT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(game::GameOverUIPanel::instance);
        EXPECT_FALSE(game::LevelCompleteUIPanel::instance);
        // levelAfter does two jobs: zero or not tells which panel must be up, and a value above
        // zero is also the expected level. "Next" after level 1 expects 2, "Restart" expects 1.
        EXPECT_EQ(static_cast<bool>(game::GamePlayUIPanel::instance), c.levelAfter != 0);
        EXPECT_EQ(static_cast<bool>(game::MainMenuUIPanel::instance), c.levelAfter == 0);
        if (c.levelAfter) {
            EXPECT_EQ(manager().LevelKey, c.levelAfter);
        }
    }
}

}  // namespace
