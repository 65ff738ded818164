/*
 * Tests the game's advertising from the manager's calls on the service to the coins a video pays.
 * Some tests use RecordingAdvertising, which notes the calls and lets the test say what is ready;
 * the others use the house cards, which open over the game and hold its clock. The fixture drives
 * the game by buttons and steps, ends levels on demand and collects the service's events in order.
 * An interstitial is due at every third level end, so the tests count ends to reach one.
 */
#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/GameIdentity.h"
#include "core/Global.h"
#include "engine/gfx/Window.h"
#include "engine/log/Log.h"
#include "engine/sound/AudioSystem.h"
#include "platform/AdvertisingService.h"
#include "platform/HouseAdCard.h"
#include "services/AdsManager.h"
#include "services/ReleaseSettings.h"
#include "services/RewardedVideo.h"
#include "services/Utils.h"
#include "support/PlayFixture.h"
#include "ui/GameOverUIPanel.h"
#include "ui/LevelCompleteUIPanel.h"
#include "ui/MainMenuUIPanel.h"

namespace {

using game::GameState;
using game::Global;
using platform::AdvertisingService;
using platform::RecordingAdvertising;

class Ads : public testing_support::PlayFixture {
  protected:
    int coins() { return Global::GetPlayerBooster(Global::Coins); }
    // Counts over all lines captured so far, so a test that calls it repeatedly must expect a
    // running total.
    int LinesWith(const std::string& text) {
        const auto lines = engine::Log::CapturedLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    void BootToMainMenu() {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        harness.LoadScene(content::kStartupScene);
        ASSERT_TRUE(harness.StepUntil([] { return bool(game::MainMenuUIPanel::instance); }, 120));
        harness.Step(2);  // the menu's buttons settle
    }
    bool InPlay() {
        return harness.StepUntil([&] { return manager().gameState == GameState::STATE_GAMEPLAY; }, 60);
    }

    enum class End { Lost, Won, LeftFromPause };
    /// Ends the level being played as `how` says, then restarts it from the result or pause screen.
    void EndAndRestart(End how) {
        switch (how) {
            case End::Lost:
                manager().ValidateGrumpelLevel(-1000);
                break;
            case End::Won: {
                // With the target at 10, the one item of 10 points below is enough to win.
                manager().currentLevelInfo.TargetScore = 10;
                game::GameData::FoodItem food;
                food.Points = 10;
                manager().AteFoodItem(&food);
                break;
            }
            case End::LeftFromPause:
                // Pausing alone ends nothing: it is the Restart pressed below, from the pause
                // screen, that counts as leaving the level.
                ASSERT_TRUE(harness.PressButton("Pause"));
                break;
        }
        harness.Step();
        ASSERT_TRUE(harness.PressButton("Restart"));
        ASSERT_TRUE(InPlay());
        // Without a deduction and with a target of a billion, the restarted level should neither
        // run down nor be won while the test steps, so the next end is the one the test asks for.
        manager().currentLevelInfo.GMDeductionPerSecond = 0;
        manager().currentLevelInfo.TargetScore = 1'000'000'000;
    }

    /// Records the events of the service in the order they come.
    std::vector<std::string> events;
    void Listen(AdvertisingService& sdk) {
        auto& on = sdk.events();
        // Makes a handler that adds a fixed name. Interstitials and videos share "opened" and
        // "closed", so only the neighbouring events tell them apart.
        auto note = [this](const char* name) { return [this, name] { events.emplace_back(name); }; };
        on.interstitialOpened.Add(note("opened"));
        on.interstitialShowSucceeded.Add(note("show succeeded"));
        on.interstitialClosed.Add(note("closed"));
        on.interstitialReady.Add(note("ready"));
        on.rewardedOpened.Add(note("opened"));
        on.rewardedStarted.Add(note("started"));
        on.rewardedEnded.Add(note("ended"));
        // This event passes a placement and the availability event a bool, so neither fits the
        // handlers without arguments that `note` makes.
        on.rewardedRewarded.Add([this](const platform::AdPlacement&) { events.emplace_back("rewarded"); });
        on.rewardedClosed.Add(note("closed"));
        on.rewardedAvailabilityChanged.Add(
            [this](bool on) { events.emplace_back(on ? "available" : "not available"); });
    }
};

TEST_F(Ads, EveryThirdLevelEndOfAnyKindTriesAnInterstitialAndCountsAgainWhetherOrNotOneWasReady) {
    auto sdk = std::make_shared<RecordingAdvertising>();
    AdvertisingService::Use(sdk);
    Play(1);
    struct Row {
        End end;
        bool ready;
        int shown;  // interstitials shown so far
    };
    // Ends 3, 6 and 9 are the ones that try. At 6 nothing is ready, and the ready ends 7 and 8
    // still show nothing, because the count began again at 6; so the total goes 1, 1, 2.
    const Row rows[] = {
        {End::Lost, true, 0},          {End::Won, true, 0},   {End::LeftFromPause, true, 1},
        {End::Won, false, 1},          {End::Lost, false, 1}, {End::LeftFromPause, false, 1},  // none ready
        {End::LeftFromPause, true, 1}, {End::Lost, true, 1},  {End::Won, true, 2},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("level end " + std::to_string(++n));
        sdk->interstitialReady = row.ready;
        EndAndRestart(row.end);
        EXPECT_EQ(sdk->Count("ShowInterstitial"), row.shown);
        // Integer division gives the tries so far: 5 / 3 is 1 and 6 / 3 is 2. The line is logged
        // at end 6 too, although nothing can be shown there.
        EXPECT_EQ(LinesWith("show interstitial..."), n / 3) << "tried at every third end";
    }
}

TEST_F(Ads, TheManagerStartsTheServiceHandlesItsEventsAndLoadsAnInterstitialAfterEachClose) {
    auto sdk = std::make_shared<RecordingAdvertising>();
    AdvertisingService::Use(sdk);
    harness.LoadScene(content::kStartupScene);
    harness.Step();
    const std::string key = game::ReleaseSettings::Load().adsAppKey;
    EXPECT_EQ(sdk->calls(), (std::vector<std::string>{"ValidateIntegration", "Init " + key}));
    EXPECT_FALSE(harness.Logged(key)) << "the key is never logged in full";
    // The two advances bracket the 0.4 s delay: nothing is loaded after 0.3 s, and one load has
    // come after 0.3 + 0.15 = 0.45 s.
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.3));
    EXPECT_EQ(sdk->Count("LoadInterstitial"), 0);
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.15));
    EXPECT_EQ(sdk->Count("LoadInterstitial"), 1) << "0.4 s after start";

    auto& on = sdk->events();
    // One handler means that the manager has subscribed once; the same count is checked again
    // after a second manager has come and gone.
    EXPECT_EQ(on.rewardedClosed.size(), 1u);
    EXPECT_EQ(on.bannerLeftApplication.size(), 1u);
    on.interstitialClosed.Raise();
    EXPECT_EQ(sdk->Count("LoadInterstitial"), 2) << "a new one after each close";
    on.interstitialReady.Raise();
    on.interstitialLoadFailed.Raise({7, "no fill"});
    on.rewardedAvailabilityChanged.Raise(false);
    on.bannerLoadFailed.Raise({9, "no banners"});
    // The texts must match to the letter: the banner line has no space before its code, and the
    // bool is written "False".
    for (const char* line :
         {"InterstitialAdReadyEvent... ", "InterstitialAdLoadFailedEvent... 7: no fill",
          "RewardedVideoAvailabilityChangedEvent... False", "BannerAdLoadFailedEvent...9: no banners"})
        EXPECT_TRUE(harness.Logged(line)) << line;

    game::AdsManager::Instance->OnApplicationPause(true);
    game::AdsManager::Instance->OnApplicationPause(false);
    EXPECT_EQ(sdk->Count("Paused"), 1);
    EXPECT_EQ(sdk->Count("Resumed"), 1);

    // A second manager (a scene that brings its own) goes, object and all; the first stays.
    auto& second = engine::GameObject::Create("AnotherAds");
    second.AddComponent<game::AdsManager>();
    // The second manager removes itself within this step, so the checks on it must come after.
    harness.Step();
    EXPECT_EQ(engine::GameObject::Find("AnotherAds"), nullptr);
    EXPECT_TRUE(game::AdsManager::Instance);
    EXPECT_EQ(on.rewardedClosed.size(), 1u) << "its handlers were never added";
}

// What the window hears of the app leaving and coming back reaches the ads as a pause and a resume.
TEST_F(Ads, LeavingTheScreenPausesTheAdsAndComingBackResumesThem) {
    auto sdk = std::make_shared<RecordingAdvertising>();
    AdvertisingService::Use(sdk);
    harness.LoadScene(content::kStartupScene);
    harness.Step();
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    auto appEvent = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    };
    // The counts are running totals since the start of the test, not what the one event adds.
    struct Row {
        SDL_Event event;
        int paused, resumed;
    };
    // Going to the background and being minimized each pause once, and their opposites resume
    // once. Losing focus or running low on memory changes neither count.
    const Row rows[] = {
        {appEvent(SDL_APP_WILLENTERBACKGROUND), 1, 0},   {appEvent(SDL_APP_DIDENTERFOREGROUND), 1, 1},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), 2, 1},  {windowEvent(SDL_WINDOWEVENT_RESTORED), 2, 2},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 2, 2}, {appEvent(SDL_APP_LOWMEMORY), 2, 2},
    };
    for (const Row& row : rows) {
        // The counts are read with no step in between, so the event has to reach the service
        // within Dispatch itself.
        engine::Window::Dispatch(row.event);
        EXPECT_EQ(sdk->Count("Paused"), row.paused) << row.event.type;
        EXPECT_EQ(sdk->Count("Resumed"), row.resumed) << row.event.type;
    }
    engine::Object::Destroy(&game::AdsManager::Instance->gameObject());
    // Destroy takes effect by the end of this step; the event sent afterwards must find no handler
    // of the manager left.
    harness.Step();
    engine::Window::Dispatch(appEvent(SDL_APP_WILLENTERBACKGROUND));
    EXPECT_EQ(sdk->Count("Paused"), 2) << "a manager that is gone hears nothing";
}

TEST_F(Ads, AHouseVideoClosedAtOncePaysTwoHundredCoinsOnceAndTheCoinsAreSaved) {
    AdvertisingService::Use(nullptr);  // the desktop's house cards
    BootToMainMenu();
    // Listening starts only after the menu is up, so the events of loading are not in the list and
    // it begins with the button press.
    Listen(AdvertisingService::Current());
    const int before = coins();
    ASSERT_TRUE(harness.PressButton("Reward"));
    ASSERT_TRUE(platform::HouseAdCard::instance);
    EXPECT_TRUE(engine::Time::held()) << "game time stands still under the card";
    EXPECT_TRUE(engine::AudioSystem::paused());
    // Find gives null for a hidden button, which the tests below use as their sign of hiding too.
    EXPECT_EQ(engine::GameObject::Find("Reward"), nullptr) << "no second video while one plays";
    ASSERT_TRUE(harness.PressButton("CloseAd")) << "a video can be closed from the start";
    // Leaves half a second of steps in which a second payment would show up.
    harness.Step(30);
    EXPECT_FALSE(platform::HouseAdCard::instance);
    EXPECT_EQ(coins(), before + 200) << "paid once, for closing it";
    EXPECT_EQ(LinesWith("RewardedVideoAdClosed coinsWon... " + std::to_string(before + 200)), 1);
    EXPECT_FALSE(engine::Time::held());
    EXPECT_FALSE(engine::AudioSystem::paused());
    // There is no "ended" or "rewarded" here, yet the coins were paid: the payment hangs on the
    // close.
    EXPECT_EQ(events,
              (std::vector<std::string>{"not available", "opened", "started", "closed", "available"}));
    const auto* coinText = game::MainMenuUIPanel::instance->coinText.Get();
    EXPECT_EQ(coinText->text(), std::to_string(before + 200)) << "the menu shows the new balance";

    // Watched to the end: it ends and rewards before it closes, and pays the same.
    events.clear();
    ASSERT_TRUE(harness.PressButton("Reward"));
    // The card's video lasts five seconds; at sixty steps a second that is 300, and two more let
    // its end be reported.
    harness.Step(5 * 60 + 2);
    ASSERT_TRUE(harness.PressButton("CloseAd"));
    harness.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"not available", "opened", "started", "ended", "rewarded",
                                                "closed", "available"}));
    // Two closes at 200 each make 400. Had "rewarded" paid as well, the second video would have
    // brought the sum to 600.
    EXPECT_EQ(coins(), before + 400);

    // Reads the saved file itself, since the balance in memory would look right even if nothing
    // had been written.
    std::ifstream in(Global::PlayerDataFilePath());
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(file.find("\"Coins\":" + std::to_string(before + 400)), std::string::npos) << file;
    // The game starts again on the same data folder: the menu shows the coins.
    engine::RuntimeOptions again = content::GameRuntimeOptions();
    // The same three folders are handed on, so the new runtime finds the saved data; the content
    // is registered again before the scene loads.
    again.dataDir = harness.dataDir();
    again.cacheDir = harness.cacheDir();
    again.configDir = harness.configDir();
    ASSERT_TRUE(engine::Runtime::Init(again));
    content::RegisterContent();
    BootToMainMenu();
    EXPECT_EQ(game::MainMenuUIPanel::instance->coinText->text(), std::to_string(before + 400));
}

TEST_F(Ads, AHouseInterstitialHoldsTheGameUntilItsCloseButtonComesAfterThreeSeconds) {
    AdvertisingService::Use(nullptr);
    // Listening before the level starts lets the first load be seen, unlike in the video test
    // above.
    Listen(AdvertisingService::Current());
    Play(1);
    EXPECT_EQ(events, (std::vector<std::string>{"available", "ready"})) << "loaded 0.4 s after start";
    events.clear();
    // The helper makes the first two ends. The third is made by hand, because the helper would go
    // on to press Restart and the level-complete card has to stay beneath the ad.
    EndAndRestart(End::Lost);
    EndAndRestart(End::LeftFromPause);
    EXPECT_FALSE(platform::HouseAdCard::instance);
    manager().currentLevelInfo.TargetScore = 10;
    game::GameData::FoodItem food;
    food.Points = 10;
    manager().AteFoodItem(&food);  // the third end: won
    ASSERT_TRUE(platform::HouseAdCard::instance);
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    harness.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "show succeeded"}));
    EXPECT_TRUE(engine::AudioSystem::paused());

    harness.Step(60);
    EXPECT_EQ(engine::GameObject::Find("CloseAd"), nullptr) << "not before 3 s";
    harness.PressKey(engine::KeyCode::Escape);
    harness.Step();
    EXPECT_TRUE(platform::HouseAdCard::instance) << "the back key cannot close it yet";
    EXPECT_TRUE(game::LevelCompleteUIPanel::instance) << "and never reaches the card beneath";
    // With the 60 steps before and the two single ones, at least 182 steps have passed since the
    // card opened, just over three seconds at sixty a second.
    harness.Step(2 * 60);
    ASSERT_TRUE(harness.PressButton("CloseAd"));
    harness.Step(2);
    EXPECT_FALSE(platform::HouseAdCard::instance);
    EXPECT_FALSE(engine::AudioSystem::paused());
    // The card's hold on time is separate from the time scale, so closing it leaves the 0 set by
    // the level-complete card, and the game stays stopped until Next.
    EXPECT_EQ(engine::Time::timeScale(), 0) << "as the level-complete card had it";
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "show succeeded", "closed", "ready"}))
        << "the next one loads after the close";
    ASSERT_TRUE(harness.PressButton("Next"));
    EXPECT_TRUE(InPlay());
}

// A video watched over the level-complete card pays there: the card shows the +200 beside its coins.
TEST_F(Ads, AVideoWatchedOverTheLevelCompleteCardShowsItsCoinsThere) {
    AdvertisingService::Use(nullptr);
    Play(1);
    manager().currentLevelInfo.TargetScore = 10;
    game::GameData::FoodItem food;
    food.Points = 10;
    manager().AteFoodItem(&food);
    harness.Step();
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    // The test does not depend on whether this win brings an interstitial. If one is there it must
    // be closed first, and 240 steps are four seconds, past the three-second wait for its button.
    if (platform::HouseAdCard::instance) {  // an interstitial first
        harness.Step(4 * 60);
        ASSERT_TRUE(harness.PressButton("CloseAd"));
        harness.Step();
    }
    const auto* note = game::LevelCompleteUIPanel::instance->RewardNote.Get();
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->gameObject().activeInHierarchy());
    // Taken after the win and before the video, so the difference is the video's pay alone.
    const int before = coins();
    ASSERT_TRUE(harness.StepUntil([] { return engine::GameObject::Find("Reward") != nullptr; }, 60));
    ASSERT_TRUE(harness.PressButton("Reward"));
    ASSERT_TRUE(harness.PressButton("CloseAd"));
    harness.Step(2);
    EXPECT_EQ(coins(), before + 200);
    // `note` points into this panel, so the panel must be known to be still there before the
    // pointer is used again.
    ASSERT_TRUE(game::LevelCompleteUIPanel::instance);
    EXPECT_TRUE(note->gameObject().activeInHierarchy());
    EXPECT_EQ(note->text(), "+200");
}

TEST_F(Ads, UnderAHouseCardGameTimeStandsStillEvenWhenAScreenRestartsTheLevel) {
    AdvertisingService::Use(nullptr);
    Play(1);
    // Half a second is past the 0.4 s delay of the first load, so the third end finds an
    // interstitial to show.
    ASSERT_TRUE(harness.AdvanceGameSeconds(0.5));  // an interstitial is ready
    EndAndRestart(End::Lost);
    EndAndRestart(End::Lost);
    EndAndRestart(End::LeftFromPause);  // the pause's Restart starts the clock again under the card
    ASSERT_TRUE(platform::HouseAdCard::instance);
    const double time = engine::Time::time();
    harness.Step(60);
    // Exact equality is right here: a held clock does not move at all, even though the restarted
    // level is already in play.
    EXPECT_EQ(engine::Time::time(), time);
    // Together with the 60 steps above this makes four seconds. The close button appears although
    // game time stands still, so the card's wait does not run on game time.
    harness.Step(3 * 60);
    ASSERT_TRUE(harness.PressButton("CloseAd"));
    harness.Step();
    // The pause's Restart had set the scale to 1 under the card; closing lifts the hold, and the
    // level moves without another press.
    EXPECT_EQ(engine::Time::timeScale(), 1) << "the restarted level runs on";
    EXPECT_GT(engine::Time::time(), time);
}

// The parameter is true when ads are switched off in the settings, and false when they are on but
// the service has nothing ready.
class NoAds : public Ads, public ::testing::WithParamInterface<bool> {};

TEST_P(NoAds, TheButtonIsHiddenAndNothingShows) {
    const bool adsOff = GetParam();
    auto sdk = std::make_shared<RecordingAdvertising>();
    // With ads switched off everything is made ready, so only the setting can keep them away; with
    // ads on, nothing is ready.
    sdk->videoAvailable = adsOff;  // switched off, the game behaves as with nothing ready
    sdk->interstitialReady = adsOff;
    AdvertisingService::Use(sdk);
    if (adsOff) {
        std::filesystem::create_directories(harness.configDir());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the game boots.
        std::ofstream(harness.configDir() / "settings.json") << R"({"ads": false})";
    }
    BootToMainMenu();
    const int before = coins();
    auto* holder = engine::GameObject::Find("RewardedVideo");
    ASSERT_TRUE(holder);
    EXPECT_EQ(engine::GameObject::Find("Reward"), nullptr) << "hidden";
    // Calls the button's handler directly, since a hidden button cannot be pressed: the handler
    // has to refuse by itself.
    holder->GetComponent<game::RewardedVideo>()->onRewardedVideoBtn();
    // Three calls, because only every third one tries to show anything; fewer would prove nothing.
    for (int i = 0; i < 3; ++i) game::Utils::showInterstitial();
    harness.Step(10);
    EXPECT_EQ(sdk->Count("ShowRewardedVideo"), 0);
    EXPECT_EQ(sdk->Count("ShowInterstitial"), 0);
    EXPECT_EQ(coins(), before);
    // The message must appear when ads are switched off and must be absent when there is merely no
    // video.
    EXPECT_EQ(harness.Logged("Advertising is off"), adsOff);
    if (adsOff) {
        EXPECT_TRUE(sdk->calls().empty()) << "the service is never started";
    }
}

// The empty prefix leaves the suite's name as plain NoAds, and the function names the two cases in
// place of the numbers 0 and 1.
INSTANTIATE_TEST_SUITE_P(, NoAds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SwitchedOff" : "NoVideo"; });

}  // namespace
