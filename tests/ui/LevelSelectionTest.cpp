/*
 * Opens the level selection over a made-up progress record and checks its rows, fillers, captions,
 * stars, locks, scrolling and presses. The fixture first boots the start-up scene, then replaces
 * the record and widens the design data, and just then opens the panel, because the tiles are
 * built from both as it opens. Tests read the tiles back by object name or by position in the
 * rows, and judge a press by the click count, the game state and which panel exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/Global.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Window.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/UISystem.h"
#include "support/PlayFixture.h"
#include "ui/LevelRow.h"
#include "ui/LevelSelectionUIPanel.h"
#include "ui/LevelUIItem.h"
#include "ui/MainMenuUIPanel.h"

namespace {

using engine::GameObject;
using game::GameState;
using game::Global;
using game::PlayerLevel;

class LevelSelection : public testing_support::PlayFixture {
  protected:
    // A running total, so tests note it before a press and compare the difference.
    int clicks() { return game::SoundManager::instance->hitButtonSource->PlayCount("Click"); }
    GameState state() { return manager().gameState; }

    void Boot() {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        harness.LoadScene(content::kStartupScene);
        ASSERT_TRUE(harness.AdvanceGameSeconds(1.05));
    }

    /// Opens the level selection over a progress record of `count` levels: the first two unlocked, level 2
    /// with two stars.
    void Open(int count) {
        // Booting comes first because the manager and the UI manager used below exist once the
        // scene has loaded.
        Boot();
        auto& levels = Global::GetPlayerLevels();
        // Emptied first, so the record holds exactly `count` levels, and Open(0) leaves none at
        // all.
        levels.clear();
        for (int id = 1; id <= count; ++id) levels.emplace_back(id, id <= 2, id == 2 ? 2 : 0, 0, 0);
        // Only levels of the design data get a tile: give it as many.
        auto& designed = manager().gameData.LevelInfos;
        // Grows the list and never shortens it. The key is taken after the push, so the copy added
        // to six levels becomes level 7.
        while (static_cast<int>(designed.size()) < count) {
            designed.push_back(designed.back());
            designed.back().Key = static_cast<int>(designed.size());
        }
        game::UIManager::instance->OnLevelSelection();
        harness.Step();
        engine::UISystem::Get().UpdateLayout();
    }

    // Valid while the panel is open; after leaving the level selection there is no instance to
    // dereference.
    engine::Transform& Content() { return *game::LevelSelectionUIPanel::instance->Content; }

    /// The names of a row's buttons, left to right.
    std::vector<std::string> Row(int index) {
        std::vector<std::string> names;
        engine::Transform& row = *Content().GetChild(index);
        for (int i = 0; i < row.childCount(); ++i) names.push_back(row.GetChild(i)->gameObject().name());
        return names;
    }

    // Answers with the picture's name, which tells an earned star from a missing one. Stars count
    // from 0.
    static std::string Face(const char* level, int star) {
        GameObject* item = GameObject::Find(level);
        return item->GetComponent<game::LevelUIItem>()->stars.at(star)->sprite()->name;
    }

    // The midpoint of two opposite corners, in the same coordinates that Tap and Swipe take.
    static engine::Vec2 Centre(GameObject& object) {
        const auto c = engine::RectTransform::Of(object)->GetWorldCorners();
        return (engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f;
    }
};

TEST_F(LevelSelection, LevelsFillRowsOfThreeAndTheLastRowEndsInInvisibleFillers) {
    struct Case {
        int levels;
        std::vector<std::vector<std::string>> rows;
    };
    const std::vector<std::string> first{"Level01", "Level02", "Level03"},
        second{"Level04", "Level05", "Level06"};
    for (const Case& c :
         {Case{7, {first, second, {"Level07", "Filler", "Filler"}}}, Case{6, {first, second}}, Case{0, {}}}) {
        SCOPED_TRACE(c.levels);
        Open(c.levels);
        // The last row is filled up and no further: seven levels make three rows with two fillers,
        // six make two full rows, and none make no row at all.
        ASSERT_EQ(Content().childCount(), static_cast<int>(c.rows.size()));
        for (std::size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(Row(static_cast<int>(r)), c.rows[r]);
    }
}

TEST_F(LevelSelection, AFillerShowsNothingAndTakesNoPress) {
    Open(8);
    ASSERT_EQ(Row(2), (std::vector<std::string>{"Level07", "Level08", "Filler"}));
    GameObject& filler = Content().GetChild(2)->GetChild(2)->gameObject();
    // The filler is still a real tile that takes up its place in the row; a clear image and
    // switched-off children are what hide it.
    EXPECT_EQ(filler.GetComponent<engine::Image>()->color().a, 0);
    for (int i = 0; i < filler.transform().childCount(); ++i)
        EXPECT_FALSE(filler.transform().GetChild(i)->gameObject().activeSelf());
    EXPECT_EQ(filler.GetComponent<game::LevelUIItem>()->mlevelInfo.LevelID, 7)
        << "it keeps the row's first level";

    // Level 7 is locked here; unlocked, a press on its filler still starts nothing.
    Global::GetPlayerLevel(7)->Unlocked = true;
    // The record and the filler's own level are both unlocked, so a lock cannot be what stops the
    // press.
    filler.GetComponent<game::LevelUIItem>()->mlevelInfo.Unlocked = true;
    const int before = clicks();
    // Tapped by position, as a finger would, so the press has to get past whatever lies at that
    // spot.
    harness.Tap(Centre(filler));
    harness.Step();
    EXPECT_EQ(clicks(), before) << "no click";
    EXPECT_EQ(state(), GameState::LEVEL_SELECTION);
}

TEST_F(LevelSelection, BuildingAgainReplacesTheRowsAndTheirButtons) {
    Open(7);
    auto& panel = *game::LevelSelectionUIPanel::instance;
    // The panel was already filled as it opened, so this second build must take the place of the
    // first three rows and not add three more.
    panel.PopulateUI();
    auto& row = *Content().GetChild(0)->gameObject().GetComponent<game::LevelRow>();
    // Refills one row directly with two levels where three stood, so old tiles have to go and a
    // filler has to come.
    row.PopulateData({*Global::GetPlayerLevel(4), *Global::GetPlayerLevel(5)});
    // The rows are counted after a frame, once the replaced tiles are gone.
    harness.Step();
    EXPECT_EQ(Content().childCount(), 3);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"Level04", "Level05", "Filler"}));
    // The row next to it keeps its own tiles, which is why levels 4 and 5 now appear twice.
    EXPECT_EQ(Row(1), (std::vector<std::string>{"Level04", "Level05", "Level06"}));
}

TEST_F(LevelSelection, RowsThatDoNotFitScrollByWheelAndByDrag) {
    Open(21);  // seven rows: more than the screen holds
    // Judges a tile by its centre, so one cut by the edge still counts while its middle shows.
    auto onScreen = [](const char* level) {
        const engine::Vec2 c = Centre(*GameObject::Find(level));
        return c.y > 0 && c.y < engine::Screen::height();
    };
    ASSERT_TRUE(onScreen("Level01"));
    ASSERT_FALSE(onScreen("Level21"));
    const engine::Vec2 middle{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.4f};
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = static_cast<int>(middle.x);
    // SDL counts y from the top and the engine from the bottom: in a window 960 high, the point at
    // 384 becomes 576.
    motion.motion.y = static_cast<int>(engine::Screen::height() - middle.y);
    // The wheel event below is given no position, so the pointer has to be over the list
    // beforehand.
    engine::Window::Dispatch(motion);
    SDL_Event turn{};
    turn.type = SDL_MOUSEWHEEL;
    turn.wheel.y = -20;  // towards the user: the rows below come up
    engine::Window::Dispatch(turn);
    harness.Step();
    EXPECT_TRUE(onScreen("Level21"));
    EXPECT_FALSE(onScreen("Level01"));

    // Starts at 0.4 of the height and ends at -0.4, below the window's edge, which is far enough
    // to bring the list back to its first row.
    harness.Swipe(middle, middle - engine::Vec2{0, engine::Screen::height() * 0.8f}, 12);  // drag down
    harness.Step();
    EXPECT_TRUE(onScreen("Level01"));
    EXPECT_EQ(state(), GameState::LEVEL_SELECTION) << "a drag starts no level";
}

TEST_F(LevelSelection, AWideWindowKeepsThePortraitLayoutWholeOnScreen) {
    // A destructor puts the size back however the test is left, so a failed ASSERT cannot pass the
    // wide window on to later tests.
    struct PhoneScreenAfter {
        ~PhoneScreenAfter() {
            engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        }
    } restore;
    engine::Screen::SetSize(800, 600);
    Open(6);
    auto rectOf = [](GameObject& object) { return engine::RectTransform::Of(object)->ScreenRect(); };
    auto inside = [](const engine::Rect& r) {
        return r.x >= 0 && r.y >= 0 && r.xMax() <= 800 && r.yMax() <= 600;
    };
    // The four corner tiles of the two rows; if these are inside, so are the tiles between them.
    for (const char* level : {"Level01", "Level03", "Level04", "Level06"})
        EXPECT_TRUE(inside(rectOf(*GameObject::Find(level)))) << level;

    game::UIManager::instance->OnMainMenu();
    harness.Step();
    engine::UISystem::Get().UpdateLayout();
    const engine::Rect mascot = rectOf(*GameObject::Find("Mascot"));
    for (const char* button : {"Play", "Shop", "Leaderboard", "Settings", "Avatar"}) {
        const engine::Rect r = rectOf(*GameObject::Find(button));
        EXPECT_TRUE(inside(r)) << button;
        // Asks for a button wholly below or wholly above the mascot; standing beside it does not
        // count as clear.
        EXPECT_TRUE(r.yMax() <= mascot.y || r.y >= mascot.yMax()) << button << " clear of the mascot";
    }
}

TEST_F(LevelSelection, ButtonsShowTheirNumberStarsAndLock) {
    Open(21);
    struct Case {
        const char* name;
        const char* caption;
        int earned;
        bool locked;
        const char* world;  // its caption, and the tile's picture
        const char* tile;
    };
    for (const Case& c : {Case{"Level01", "Level 01", 0, false, "Garden", "LevelTile"},
                          Case{"Level02", "Level 02", 2, false, "Garden", "LevelTile"},
                          Case{"Level05", "Level 05", 0, true, "Garden", "LevelTile"},
                          Case{"Level12", "Level 12", 0, true, "Beach", "LevelTileBeach"},
                          Case{"Level21", "Level 21", 0, true, "Kitchen", "LevelTileKitchen"}}) {
        SCOPED_TRACE(c.name);
        GameObject* object = GameObject::Find(c.name);
        ASSERT_NE(object, nullptr);
        auto& item = *object->GetComponent<game::LevelUIItem>();
        EXPECT_EQ(item.Level->text(), c.caption);
        // Stars light from the left: with two earned, stars 0 and 1 are on and star 2 is off.
        for (int star = 0; star < 3; ++star)
            EXPECT_EQ(Face(c.name, star), star < c.earned ? "StarOn" : "StarOff");
        EXPECT_EQ(item.lockImage->activeSelf(), c.locked);
        EXPECT_EQ(item.World->text(), c.world);
        EXPECT_EQ(object->GetComponent<engine::Image>()->sprite()->name, c.tile);
    }
}

TEST_F(LevelSelection, ALockedLevelOnlyClicksAndAnUnlockedOneStarts) {
    Open(7);
    int before = clicks();
    ASSERT_TRUE(harness.PressButton("Level05"));
    harness.Step();
    // The click answers any press on a real tile, so it sounds for a locked level too, in contrast
    // to a filler.
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(state(), GameState::LEVEL_SELECTION);
    EXPECT_TRUE(game::LevelSelectionUIPanel::instance);

    before = clicks();
    ASSERT_TRUE(harness.PressButton("Level02"));
    // The level does not have to start in the frame of the press; it gets ten.
    ASSERT_TRUE(harness.StepUntil([&] { return state() == GameState::STATE_GAMEPLAY; }, 10));
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(manager().LevelKey, 2);
    // The selection must be gone and not just covered by the HUD.
    EXPECT_FALSE(game::LevelSelectionUIPanel::instance);
}

TEST_F(LevelSelection, TheBackButtonReturnsToTheMainMenu) {
    Open(3);
    ASSERT_TRUE(harness.PressButton("Back"));
    harness.Step();
    EXPECT_EQ(state(), GameState::MAIN_MENU);
    // Exactly one of the two panels may remain, so the state alone is not enough to check.
    EXPECT_TRUE(game::MainMenuUIPanel::instance);
    EXPECT_FALSE(game::LevelSelectionUIPanel::instance);
}

}  // namespace

namespace {

// A press on a locked level starts nothing, but shakes its tile and says which level opens it; the line
// goes again after a few seconds.
TEST_F(LevelSelection, ALockedLevelWigglesAndSaysWhichLevelOpensIt) {
    Open(5);
    auto* tile = GameObject::Find("Level03");
    ASSERT_TRUE(tile);
    // Taken before the press, so the same label is watched through being hidden, shown and hidden
    // again.
    const auto* hint = game::LevelSelectionUIPanel::instance->LockedHint.Get();
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->gameObject().activeInHierarchy());
    ASSERT_TRUE(harness.PressButton("Level03"));
    EXPECT_EQ(state(), GameState::LEVEL_SELECTION) << "a locked level does not start";
    EXPECT_TRUE(hint->gameObject().activeInHierarchy());
    // Names the level just before the pressed one, as level 2 is the one whose win opens level 3.
    EXPECT_EQ(hint->text(), "Win Level 02 to open Level 03");
    float turned = 0;
    for (int i = 0; i < 20; ++i) {
        // Keeps the largest turn seen, because the tile swings back through zero and a single
        // reading could miss it.
        turned = std::max(turned, std::abs(tile->transform().localEulerAngles().z));
        harness.Step();
    }
    EXPECT_GT(turned, 3) << "the tile wiggles";
    // The twenty frames of the loop, a third of a second, are all the time the wiggle gets to die
    // down.
    EXPECT_NEAR(tile->transform().localEulerAngles().z, 0, 0.01) << "and comes to rest";
    // Four more seconds, after which the hint has to hide without another press.
    harness.Step(4 * 60);
    EXPECT_FALSE(hint->gameObject().activeInHierarchy());
}

}  // namespace
