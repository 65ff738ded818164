/*
 * Plays the shop through the running game: it presses buttons by name and compares texts, colours,
 * click counts and stored balances with what is expected. The shared fixture stores boosters,
 * loads the start scene and then opens the panel from the main menu. That order matters, because
 * the test catalogue has to be in the manager before the panel appears. Global holds the balances,
 * so a test can set them before the start and read them back after a purchase. A table of
 * purchases runs through one parameterised test, which also reads the balances again after an
 * unload.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "core/Global.h"
#include "engine/gui/Image.h"
#include "support/PlayFixture.h"
#include "ui/MainMenuUIPanel.h"
#include "ui/ShopItem.h"
#include "ui/ShopUIPanel.h"
#include "ui/TabItem.h"

namespace {

using engine::GameObject;
using game::GameState;
using game::Global;
using game::ShopCurrency;
using game::ShopUIPanel;
using game::StoreItem;
using Boosters = std::map<std::string, int>;

// Coins, then abilities, then gems that no tab shows.
const std::vector<StoreItem> kCatalogue = {
    {10, ShopCurrency::Gems, "Coins", "", 100, "Gems"},
    {2.5f, ShopCurrency::Coins, "Abilities", "StreakMultiplier", 2, ""},
    {300, ShopCurrency::Coins, "Abilities", "FreezMove", 1, ""},
    {0.99f, ShopCurrency::Coins, "Gems", "", 10, "$"},
    {1, ShopCurrency::Gems, "Coins", "", 5, "Gem"},
    {1, ShopCurrency::Coins, "Abilities", "NoSuchAbility", 1, ""},
};

// Boot has to come before OpenShop, which presses a button of the main menu. Open does both, for
// tests that need nothing in between.
class Shop : public testing_support::PlayFixture {
  protected:
    ShopUIPanel& shop() { return *ShopUIPanel::instance; }
    // Tests take this count before an action and compare the difference, so clicks played earlier
    // do not matter.
    int clicks() { return game::SoundManager::instance->hitButtonSource->PlayCount("Click"); }

    /// Boots to the main menu with `boosters` stored.
    void Boot(const Boosters& boosters) {
        for (const auto& kv : boosters) Global::SetPlayerBooster(kv);
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        harness.LoadScene(content::kStartupScene);
        // Waits at most 200 steps for the menu. Fatal assertions need a function returning void,
        // so Boot and OpenShop report failure this way and not by a result.
        ASSERT_TRUE(
            harness.StepUntil([] { return static_cast<bool>(game::MainMenuUIPanel::instance); }, 200));
    }
    /// Opens the shop by the main menu's button, selling the test catalogue unless told to keep the packed
    /// one.
    void OpenShop(bool packed = false) {
        // Replaced before the press, so the panel that the press brings up finds the test offers.
        if (!packed) manager().shopData.ShopItems = kCatalogue;
        ASSERT_TRUE(harness.PressButton("Shop"));
        harness.Step();
        ASSERT_TRUE(ShopUIPanel::instance);
        EXPECT_EQ(manager().gameState, GameState::MAIN_MENU);
    }
    void Open(const Boosters& boosters) {
        Boot(boosters);
        OpenShop();
    }

    // Keeps the order of the children, so a comparison with a list checks the order of tabs or
    // offers as well as their names.
    static std::vector<std::string> Names(engine::Transform& container) {
        std::vector<std::string> names;
        for (engine::Transform* child : container.children()) names.push_back(child->gameObject().name());
        return names;
    }
    // A reference that holds nothing counts as not shown, and so does a box whose own flag is on
    // but whose parent is inactive.
    bool Shown(const engine::Ref<engine::Component>& box) {
        return box && box->gameObject().activeInHierarchy();
    }
    // Reads the pop-up without testing it, so assert Shown(shop().popUp) first.
    std::string Message() { return shop().popUp->AlertText->text(); }
};

TEST_F(Shop, TabsFollowTheCatalogueWithoutGemsAndTheFirstIsSelected) {
    Boot({});
    // Taken before OpenShop so that the press on the menu button is part of the sum: 1 + 2 + 2 + 2
    // = 7.
    const int before = clicks();
    OpenShop();
    // Opening clicks for the balances and for every tab colour set: the two new tabs, then the selection.
    EXPECT_EQ(clicks() - before, 1 + 2 + 2 + 2) << "menu button, two looks set, selection, two balances";
    EXPECT_EQ(Names(*shop().TabBtnPanel), (std::vector<std::string>{"TabCoins", "TabAbilities"}));
    for (const char* line : {"tab...Coins", "tab...Abilities", "tab...Gems", "OnTabSelected...",
                             "OnTabSelected selectedKey ...Coins", "OnTabSelected ContainsKey inside..."})
        EXPECT_TRUE(harness.Logged(line)) << line;

    struct Case {
        const char* tab;
        std::vector<std::string> offers;
    };
    // The first case presses nothing and sees what opening selected. The last one goes back to the
    // coins, which shows that a tab's offers are built again and that none of the abilities stay
    // behind.
    for (const Case& c : {Case{"", {"BuyCoins100", "BuyCoins5"}},
                          Case{"TabAbilities", {"BuyStreakMultiplier", "BuyFreezMove", "BuyNoSuchAbility"}},
                          Case{"TabCoins", {"BuyCoins100", "BuyCoins5"}}}) {
        SCOPED_TRACE(*c.tab ? c.tab : "at start");
        if (*c.tab) {
            ASSERT_TRUE(harness.PressButton(c.tab));
            harness.Step();  // the old offers leave at the end of the frame
        }
        EXPECT_EQ(Names(*shop().TabContents), c.offers);
        const std::string selected = *c.tab ? c.tab : "TabCoins";
        // Looks at the other tabs too, so a tab that keeps the selected colours after losing the
        // selection fails.
        for (auto& tab : shop().AllTabs) {
            const bool on = tab->gameObject().name() == selected;
            EXPECT_EQ(tab->TabTitleBg->color(), on ? shop().SelectedBgColor : shop().UnSelectedBgColor);
            EXPECT_EQ(tab->TabTitle->color(), on ? shop().SelectedTitleColor : shop().UnSelectedTitleColor);
        }
    }

    auto* pack = GameObject::Find("BuyCoins100")->GetComponent<game::ShopItem>();
    // The cost is a float, yet a whole one is shown without decimals: 10 gives "10", while the 2.5
    // of the ability below stays "2.5".
    EXPECT_EQ(pack->CostText->text(), "10");
    EXPECT_EQ(pack->ValueText->text(), "X100");
    EXPECT_EQ(pack->currencyTxt->text(), "Gems");
    EXPECT_FALSE(pack->SellItem->gameObject().activeSelf()) << "a plain offer shows its price label instead";
    EXPECT_EQ(pack->BuyItem->sprite()->name, "Coins");
    ASSERT_TRUE(harness.PressButton("TabAbilities"));
    harness.Step();
    auto* ability = GameObject::Find("BuyStreakMultiplier")->GetComponent<game::ShopItem>();
    EXPECT_EQ(ability->CostText->text(), "2.5");
    // The pack names its currency in text and hides the picture; the ability does the reverse.
    EXPECT_EQ(ability->SellItem->sprite()->name, "Coins");
    EXPECT_FALSE(ability->currencyTxt->gameObject().activeSelf());
    EXPECT_EQ(ability->BuyItem->sprite()->name, "StreakMultiplier");

    // An offer of an ability the game does not know opens nothing and sells nothing.
    const int coins = Global::GetPlayerBooster("Coins");
    ASSERT_TRUE(harness.PressButton("BuyNoSuchAbility"));
    EXPECT_FALSE(Shown(shop().popUpDescribe));
    // No description is open, so there is no button to press and the handler is called directly.
    // With no offer chosen, it must leave both the message box and the coins alone.
    shop().onPopupConfirm();
    EXPECT_FALSE(Shown(shop().popUp));
    EXPECT_EQ(Global::GetPlayerBooster("Coins"), coins);
}

// One row of the purchase table. For an ability, `before` must contain its key, since the test
// looks it up with at(), which throws on a missing one. The start of `message` also tells the test
// whether the purchase went through.
struct PurchaseCase {
    const char* label;
    Boosters before;
    const char* tab;    // empty: the first tab
    const char* offer;  // an ability's opens its description, whose confirm buys
    Boosters after;
    const char* message;
};
// GoogleTest finds this by the namespace of its argument, so it has to stay beside PurchaseCase.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const PurchaseCase& c, std::ostream* os) {
    *os << c.label;
}
// The rows lie on both sides of a limit. With 10 gems the pack is sold (10 - 10 = 0 gems, 7 + 100
// = 107 coins), with 9 it is refused. At a cost of 2.5, a player with 3 coins keeps 1, so 2 are
// taken, but a player with 2 is refused. A count of -1 means locked, 0 unlocked with none owned.
const PurchaseCase kPurchases[] = {
    {"pack with exactly its price",
     {{"Gems", 10}, {"Coins", 7}},
     "",
     "BuyCoins100",
     {{"Gems", 0}, {"Coins", 107}},
     "Transaction successful, you got 100 Coins"},
    {"pack one gem short",
     {{"Gems", 9}, {"Coins", 7}},
     "",
     "BuyCoins100",
     {{"Gems", 9}, {"Coins", 7}},
     "You Don't Have sufficient Gems"},
    {"fractional cost, whole cost owned",
     {{"Coins", 3}, {"StreakMultiplier", 0}},
     "TabAbilities",
     "BuyStreakMultiplier",
     {{"Coins", 1}, {"StreakMultiplier", 2}},
     "Transaction successful, you got 2 Streak Multiplier"},
    {"fractional cost, only its whole part owned",
     {{"Coins", 2}, {"StreakMultiplier", 0}},
     "TabAbilities",
     "BuyStreakMultiplier",
     {{"Coins", 2}, {"StreakMultiplier", 0}},
     "You Don't Have sufficient Coins"},
    {"locked ability",
     {{"Coins", 500}, {"FreezMove", -1}},
     "TabAbilities",
     "BuyFreezMove",
     {{"Coins", 500}, {"FreezMove", -1}},
     "Ability Locked 'Freez Move'\nWin Level 06 to unlock it."},
    {"unlocked ability",
     {{"Coins", 500}, {"FreezMove", 0}},
     "TabAbilities",
     "BuyFreezMove",
     {{"Coins", 200}, {"FreezMove", 1}},
     "Transaction successful, you got 1 Freez Move"},
};

// Adds the parameter to the plain fixture, so the TEST_F cases can go on using Shop without one.
class ShopPurchase : public Shop, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchase, ChargesCreditsAndTellsInTheMessageAndItIsStored) {
    const PurchaseCase& c = GetParam();
    Open(c.before);
    if (*c.tab) {
        ASSERT_TRUE(harness.PressButton(c.tab));
        harness.Step();
    }
    const bool ability = std::string(c.tab) == "TabAbilities";
    const bool bought = std::string(c.message).starts_with("Transaction");
    // Taken after the tab was changed, so the clicks of that change are left out.
    const int before = clicks();
    ASSERT_TRUE(harness.PressButton(c.offer));
    if (ability) {
        ASSERT_TRUE(Shown(shop().popUpDescribe)) << "an ability is bought through its description";
        EXPECT_FALSE(Shown(shop().popUp));
        const std::string key = std::string(c.offer).substr(3);  // "Buy" + the ability's key
        // The first press may only open the description; the count must not move until Confirm.
        EXPECT_EQ(Global::GetPlayerBooster(key), c.before.at(key)) << "nothing bought yet";
        ASSERT_TRUE(harness.PressButton("Confirm"));
    }
    ASSERT_TRUE(Shown(shop().popUp));
    EXPECT_EQ(Message(), c.message);
    // The same numbers hold for a pack, bought with one press, and for an ability, which takes
    // two, so one of the ability's two presses makes no click.
    EXPECT_EQ(clicks() - before, bought ? 3 : 1) << "the press, and both balances refreshed after a purchase";
    if (ability) {
        EXPECT_EQ(Shown(shop().popUpDescribe), !bought) << "closed after a purchase, kept after a refusal";
    }
    for (const auto& [key, count] : c.after) EXPECT_EQ(Global::GetPlayerBooster(key), count) << key;
    // Compared with the stored balance and not with the row, because a row need not name both
    // currencies.
    EXPECT_EQ(shop().coinText->text(), std::to_string(Global::GetPlayerBooster("Coins")));
    EXPECT_EQ(shop().GemsText->text(), std::to_string(Global::GetPlayerBooster("Gems")));

    ASSERT_TRUE(harness.PressButton("Close"));
    EXPECT_FALSE(Shown(shop().popUp));
    // What a restarted game reads back from PlayerData.JSON.
    Global::Unload();
    for (const auto& [key, count] : c.after)
        EXPECT_EQ(Global::GetPlayerBooster(key), count) << key << " stored";
}

// Makes one test of each row; a new row in the table needs no other change.
INSTANTIATE_TEST_SUITE_P(Cases, ShopPurchase, ::testing::ValuesIn(kPurchases));

// A locked ability looks locked: a grey plate, a padlock and the level that grants it in place of its price;
// an unlocked one shows its price on the green plate.
TEST_F(Shop, ALockedAbilityShowsItsLockAndTheLevelThatGrantsIt) {
    // The same tab then holds one locked offer (-1) and one unlocked offer (0) to compare.
    Open({{"Coins", 500}, {"FreezMove", -1}, {"StreakMultiplier", 0}});
    ASSERT_TRUE(harness.PressButton("TabAbilities"));
    harness.Step();
    struct Case {
        const char* offer;
        bool locked;
        const char* grants;
    } cases[] = {{"BuyFreezMove", true, "Level 06"}, {"BuyStreakMultiplier", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        auto* offer = GameObject::Find(c.offer);
        ASSERT_TRUE(offer);
        auto& item = *offer->GetComponent<game::ShopItem>();
        EXPECT_EQ(item.locked(), c.locked);
        EXPECT_EQ(item.LockedLine->activeInHierarchy(), c.locked);
        EXPECT_EQ(item.PriceLine->activeInHierarchy(), !c.locked);
        // Must be set before the next comparison means anything: two missing sprites would be
        // equal too.
        ASSERT_TRUE(item.LockedPlate);
        // Compares two truth values, so one line demands the grey plate on the locked offer and
        // forbids it on the other.
        EXPECT_EQ(item.PricePlate->sprite() == item.LockedPlate, c.locked) << "a grey plate";
        if (c.locked) EXPECT_EQ(item.LockedText->text(), c.grants);
    }
}

TEST_F(Shop, EveryPackedAbilityOfferOpensItsOwnDescription) {
    Boot({});
    OpenShop(true);
    ASSERT_TRUE(harness.PressButton("TabAbilities"));
    harness.Step();
    std::vector<std::string> titles;
    // No frame is stepped inside the loop, and opening and dismissing a description is expected to
    // leave the offers being walked over in place.
    for (engine::Transform* child : shop().TabContents->children()) {
        const std::string offer = child->gameObject().name();
        ASSERT_TRUE(harness.PressButton(offer));
        ASSERT_TRUE(Shown(shop().popUpDescribe)) << offer;
        titles.push_back(shop().popUpDescribe->TitleText->text());
        ASSERT_TRUE(harness.PressButton("Dismiss"));
        EXPECT_FALSE(Shown(shop().popUpDescribe));
    }
    // Fixes the number and order of the packed offers as well as their titles, so a change to the
    // packed catalogue has to be repeated here.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Doubler", "Cyclone", "Barometer Reducer", "Freezer", "Bullseye"}));
}

TEST_F(Shop, BackButtonAndBackKeyLeadToTheMainMenuWithAClick) {
    // The order of the rounds matters: the first boots the game and ends on the main menu, and the
    // second opens the shop again from there without another boot.
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        if (key) {
            OpenShop();
        } else {
            Open({});
        }
        ASSERT_TRUE(ShopUIPanel::instance);
        const int before = clicks();
        if (key)
            harness.PressKey(engine::KeyCode::Escape);
        else
            ASSERT_TRUE(harness.PressButton("Back"));
        harness.Step();
        EXPECT_FALSE(ShopUIPanel::instance);
        EXPECT_TRUE(game::MainMenuUIPanel::instance);
        EXPECT_EQ(manager().gameState, GameState::MAIN_MENU);
        // A lower bound, so further sounds played on the way back do not fail the test.
        EXPECT_GE(clicks() - before, 1);
    }
}

}  // namespace
