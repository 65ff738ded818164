/*
 * Drives the game from its startup scene through menus, play, pause, loss, restart and the next
 * level, and checks the manager's state after each move. The fixture boots the scene and reaches a
 * level through the same UIManager calls the menus use. Scene loads finish some frames later, so
 * the tests step frames until the state changes. Ending a level stops the time scale, and the
 * tests set it back to 1 before they go on. The assertions at the end run at compile time and keep
 * the session's state read-only through the manager.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <type_traits>
#include <utility>

#include "audio/SoundManager.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "engine/Runtime.h"
#include "engine/gui/RectTransform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/ThrowMechanism.h"
#include "platform/Permissions.h"
#include "support/Harness.h"
#include "ui/GameOverUIPanel.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/UIManager.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;
using engine::Time;
using game::GameManager;
using game::GameState;
using game::UIManager;
using testing_support::Harness;

// The accessors look up the static instances at each call instead of caching them, and they
// dereference without a check, so the startup scene must be loaded before they are used.
class GameFlow : public ::testing::Test {
  protected:
    GameManager& manager() { return *GameManager::instance; }
    UIManager& ui() { return *UIManager::instance; }
    GameState state() { return manager().gameState; }

    // The preference is stored before the scene loads. With 1, Play goes straight to level
    // selection; with 0, it leads to the avatar capture first. The wait of 1.05 seconds passes the
    // one-second delay before the main menu appears. A failed ASSERT here leaves this helper, not
    // the test that called it.
    void Boot(int avatarSelected) {
        engine::PlayerPrefs::SetInt("AvatarSelected", avatarSelected);
        harness.LoadScene(content::kStartupScene);
        ASSERT_TRUE(GameManager::instance);
        ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
    }

    // Play → level selection → level `level`, as the menus will call it.
    void StartLevel(int level) {
        ui().onPlayBtnClicked();
        ui().OnLevelSelected(level);
        // Choosing a level starts a scene load, so the state changes some frames later; the limit
        // keeps a load that never finishes from hanging the test.
        ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 10));
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // harness.
    Harness harness;
};

TEST_F(GameFlow, StartUpShowsTheMainMenuOneSecondAfterCreation) {
    engine::PlayerPrefs::SetInt("AvatarSelected", 1);
    harness.LoadScene(content::kStartupScene);
    EXPECT_TRUE(harness.Logged("GameManager..."));
    EXPECT_TRUE(harness.Logged("PlayerScore...0"));
    EXPECT_EQ(state(), GameState::MAIN_MENU);
    // The two waits, 0.95 and then 0.1 seconds, bracket the one-second mark: no panel before it, a
    // panel after it.
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.95));
    EXPECT_FALSE(game::MainMenuUIPanel::instance) << "not before one second";
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.1));
    EXPECT_TRUE(game::MainMenuUIPanel::instance);
    EXPECT_FALSE(manager().ExtraCamera->gameObject().activeSelf())
        << "the extra camera is hidden at start-up";
}

TEST_F(GameFlow, PlayChooseALevelLoseRestartAndMoveOn) {
    Boot(1);
    ui().onPlayBtnClicked();
    EXPECT_EQ(state(), GameState::LEVEL_SELECTION);
    // The state changes within the click, but the panels are checked after a frame has run.
    harness.Step();
    EXPECT_FALSE(game::MainMenuUIPanel::instance);
    EXPECT_TRUE(game::LevelSelectionUIPanel::instance);

    ui().OnLevelSelected(1);
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 10));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), manager().currentLevelInfo.Scene);
    EXPECT_EQ(manager().currentLevelInfo.Key, 1);
    EXPECT_EQ(manager().gameplayObjectClone->name(), manager().currentLevelInfo.Scene);
    ASSERT_TRUE(manager().character);
    // The character's timing comes from the level's design data, so it must match the level just
    // chosen.
    EXPECT_EQ(manager().character->InterTransitionTime, manager().currentLevelInfo.CharacterIdleTime);
    EXPECT_FALSE(manager().character->freezEffect->activeSelf());
    EXPECT_FALSE(manager().throwMechanism->ThrowablePrefabsFiltered.empty());
    ASSERT_TRUE(game::GamePlayUIPanel::instance);
    ASSERT_TRUE(ui().MainCanvas) << "the canvas of the open scenes after the load";
    EXPECT_EQ(game::GamePlayUIPanel::instance->transform().parent(), &ui().MainCanvas->transform());
    EXPECT_NE(engine::RectTransform::Of(game::GamePlayUIPanel::instance->gameObject()), nullptr);
    EXPECT_EQ(manager().currentPlayerLevelInfo.Scores, 0);
    EXPECT_FLOAT_EQ(game::SoundManager::instance->musicSource->volume(), 0.07f) << "music lowered for play";

    // The loss is forced directly instead of being played out.
    manager().EndGame();
    EXPECT_EQ(state(), GameState::STATE_OVER);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(game::SoundManager::instance->musicSource->volume(), 0.08f);
    // Frames still run at time scale 0, so the panel can appear while game time stands still.
    harness.Step();
    EXPECT_TRUE(game::GameOverUIPanel::instance);
    EXPECT_TRUE(game::GamePlayUIPanel::instance) << "the game-over panel lies over the HUD";

    // Restart keeps the loaded scene: the same root object is found again. The level's score lives in the
    // working copy only, and a new start begins it at 0 again.
    const Ref<GameObject> root = manager().gameplayObjectClone;
    // Written through the session, because the manager exposes this record as read-only. The 55 is
    // a marker that the restart has to clear.
    manager().session.currentPlayerLevelInfo.Scores = 55;
    // EndGame left the time scale at 0, so the test sets it back before it presses the button.
    Time::SetTimeScale(1);
    ui().OnRestart();
    EXPECT_EQ(state(), GameState::STATE_GAMEPLAY) << "no scene load, so no frame to wait";
    // A Ref tests false once its object is destroyed, so this shows that the root survived the
    // restart.
    EXPECT_TRUE(root);
    EXPECT_EQ(manager().gameplayObjectClone, root);
    EXPECT_EQ(manager().currentPlayerLevelInfo.Scores, 0);
    EXPECT_EQ(game::Global::GetPlayerLevel(1)->Scores, 0) << "the store is untouched until a level is won";
    ui().OnRestart();
    EXPECT_EQ(state(), GameState::STATE_GAMEPLAY) << "ignored while playing";

    // Next from the last level plays it again.
    const int last = manager().gameData.LevelInfos.back().Key;
    manager().EndGame();
    // Pretends the last level was the one just lost, although level 1 is what was loaded; OnNext
    // works from LevelKey.
    manager().LevelKey = last;
    Time::SetTimeScale(1);
    ui().OnNext();
    // EndGame moved the state to STATE_OVER, so this wait cannot be met by the level that was
    // played before.
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 10));
    EXPECT_EQ(manager().LevelKey, last);
    EXPECT_EQ(manager().currentLevelInfo.Key, last);
}

TEST_F(GameFlow, NextMovesToTheFollowingLevel) {
    Boot(1);
    StartLevel(1);
    // A loss is enough for this: OnNext moves from level 1 to level 2 without a win.
    manager().EndGame();
    Time::SetTimeScale(1);
    ui().OnNext();
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 10));
    EXPECT_EQ(manager().LevelKey, 2);
    EXPECT_EQ(manager().currentLevelInfo.Key, 2);
}

TEST_F(GameFlow, AnUnknownLevelIsNotStarted) {
    Boot(1);
    ui().onPlayBtnClicked();
    ui().OnLevelSelected(99);
    // A few frames give a wrongly started load the chance to show before the state and scene are
    // checked.
    harness.Step(3);
    EXPECT_TRUE(harness.Logged("the design data has no level 99"));
    EXPECT_EQ(state(), GameState::LEVEL_SELECTION);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), content::kStartupScene);
}

TEST_F(GameFlow, FirstPlayCapturesAnAvatarAfterThePermissionsAreGranted) {
    // The recorder refuses each permission before granting it, so the list below holds three
    // requests for each: two refusals and then the grant. The camera is not asked for until
    // storage has been granted.
    auto permissions = std::make_shared<platform::RecordingPermissions>(2);
    platform::Permissions::Use(permissions);
    Boot(0);
    ui().onPlayBtnClicked();
    EXPECT_TRUE(harness.Logged("OnAvatarCapture"));
    EXPECT_TRUE(harness.StepUntil([&] { return state() == GameState::CAPTURE; }, 60));
    // The permissions are global, so the recorder is withdrawn as soon as the capture state is
    // reached. The test holds its own shared pointer and can still read the requests.
    platform::Permissions::Use(nullptr);
    EXPECT_EQ(permissions->requests(),
              (std::vector<std::string>{
                  "android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.WRITE_EXTERNAL_STORAGE",
                  "android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.CAMERA",
                  "android.permission.CAMERA", "android.permission.CAMERA"}))
        << "each is asked again until granted, in order";
    EXPECT_NE(GameObject::Find("AvatarCapture"), nullptr);
    EXPECT_FALSE(game::MainMenuUIPanel::instance);

    // The same call is made twice because its destination depends on whether this was the first
    // capture.
    manager().DestroyAvtarCapture();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AvatarSelected"), 1);
    EXPECT_EQ(state(), GameState::LEVEL_SELECTION) << "the first capture leads on to level selection";
    manager().DestroyAvtarCapture();
    EXPECT_EQ(state(), GameState::MAIN_MENU) << "later captures return to the main menu";
}

TEST_F(GameFlow, ASecondManagerRemovesItselfAndTheFirstKeepsItsState) {
    Boot(1);
    StartLevel(1);
    GameManager* first = GameManager::instance.Get();
    // A value that differs from the level started above, so a second manager overwriting the first
    // one's state would be noticed.
    first->LevelKey = 2;
    GameObject& other = GameObject::Create("AnotherManager");
    Ref<GameManager> second = other.AddComponent<GameManager>();
    // The removal is checked after a frame. The Ref then tests false, while the object that
    // carried the component stays alive.
    harness.Step();
    EXPECT_EQ(GameManager::instance.Get(), first);
    EXPECT_FALSE(second) << "the component removed itself";
    EXPECT_TRUE(other.IsAlive()) << "its object stays";
    EXPECT_EQ(first->gameState, GameState::STATE_GAMEPLAY);
    EXPECT_EQ(first->LevelKey, 2);
}

TEST_F(GameFlow, EventBusRegistersOnceAndAlwaysRunsTheThrowReactions) {
    Boot(1);
    StartLevel(1);
    int calls = 0;
    // Only the address of this variable matters: together with the number it identifies a
    // listener.
    const int owner = 0;
    GameManager::StopListening("Nothing", {&owner, 0, nullptr});  // before any registration: no effect
    GameManager::StartListening("Ping", {&owner, 0, [&] { ++calls; }});
    // The second callback is a different lambda, but the owner and number are the same, so it is
    // not added.
    GameManager::StartListening("Ping", {&owner, 0, [&] { ++calls; }});
    GameManager::TriggerEvent("Ping");
    EXPECT_EQ(calls, 1) << "one listener is registered once";
    // Removal goes by owner and number, which is why an empty callback is enough to take the
    // listener out.
    GameManager::StopListening("Ping", {&owner, 0, nullptr});
    GameManager::TriggerEvent("Ping");
    EXPECT_EQ(calls, 1);

    auto& character = *game::CharacterMovement::instance;
    // Triggering a name without listeners still runs the throw reactions, seen here as one more
    // count on the character.
    const int before = character.MouthOpenCounter;
    GameManager::TriggerEvent("NobodyListens");
    EXPECT_EQ(character.MouthOpenCounter, before + 1);
}

TEST_F(GameFlow, AnAbilityCountsDownInPlayOnlyAndEndsWithTheLevel) {
    Boot(1);
    StartLevel(1);
    manager().ActivateAbility("FreezMove");
    ASSERT_TRUE(manager().activeAbility);
    EXPECT_TRUE(manager().character->freezEffect->activeSelf());
    ui().OnPauseButtonClick();
    EXPECT_EQ(state(), GameState::STATE_PAUSED);
    // 120 frames would use up part of the countdown if it followed frames instead of play.
    harness.Step(120);
    EXPECT_FLOAT_EQ(manager().activeAbility->remainingTime, 10.0f) << "pausing stops the countdown";
    Time::SetTimeScale(1);
    ui().OnResumeButtonClick();
    ASSERT_TRUE(harness.AdvanceGameSeconds(4));
    // 10 seconds less 4 leaves 6; the tolerance allows for time advancing in whole frames.
    EXPECT_NEAR(manager().activeAbility->remainingTime, 6.0f, 0.05f);
    manager().EndGame();
    EXPECT_FALSE(manager().activeAbility);
    EXPECT_FALSE(manager().character->freezEffect->activeSelf());
}

TEST(GameStartUp, ABrokenPackedDocumentStopsStartUpWithOneLine) {
    Harness harness;
    // The assets are copied under the harness's root, so breaking a document leaves the real ones
    // untouched.
    const auto copy = harness.root() / "assets";
    std::filesystem::copy(engine::Resources::assetRoot(), copy, std::filesystem::copy_options::recursive);
    // The temporary stream closes at the end of the statement, so the broken file is complete
    // before the scene loads.
    std::ofstream(copy / "Resources/Data/ShopData.json") << R"({"ShopItems": [{"Cost": "cheap"}]})";
    // Comes after the copy, which reads the current asset root as its source, and before the load
    // that should meet the broken file.
    engine::Resources::SetAssetRoot(copy);
    harness.LoadScene(content::kStartupScene);
    EXPECT_EQ(engine::Runtime::quitRequested(), 1);
    EXPECT_TRUE(harness.Logged("Cannot start: Data/ShopData: member 'ShopItems[0].Cost' must be a number"));
}

// The session's state reads under the manager's names everywhere, but only the session (and the director
// through it) changes it: a component that wrote one of these would not build.
template <class Member>
constexpr bool kReadOnly = std::is_const_v<std::remove_reference_t<Member>>;
// decltype of a plain member access gives the declared type, so a member declared as a const
// reference passes once the reference is stripped, and a plain or mutable reference member stops
// the build. LevelKey and currentLevelInfo are not in this list, as tests set them directly.
static_assert(kReadOnly<decltype(std::declval<game::GameManager&>().gameState)>);
static_assert(kReadOnly<decltype(std::declval<game::GameManager&>().currentPlayerLevelInfo)>);
static_assert(kReadOnly<decltype(std::declval<game::GameManager&>().activeAbility)>);
static_assert(kReadOnly<decltype(std::declval<game::GameManager&>().StreakCounter)>);
static_assert(kReadOnly<decltype(std::declval<game::GameManager&>().playerCurrentStreakValue)>);
static_assert(kReadOnly<decltype(std::declval<game::GameManager&>().playerCurrentBurpValue)>);
static_assert(kReadOnly<decltype(std::declval<game::GameManager&>().isAutoStreak)>);
static_assert(kReadOnly<decltype(std::declval<game::GameManager&>().throwTally)>);

}  // namespace
