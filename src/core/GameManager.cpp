/*
 * Starts the game from its design data, carries events between parts of it, and passes play on to
 * the session and the screens to `flow`. Awake reads and checks the documents, and a document
 * error there asks the runtime to quit instead of opening the menu. PlayLevel, Restart and Next
 * settle LevelKey and meet in OnGamePlay, which refreshes the data through UpdateData before the
 * session begins and the play field loads. The event bus is reached through the shared `instance`,
 * so Awake has to run before listeners are added.
 */
#include "core/GameManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/GameDataCheck.h"
#include "core/Global.h"
#include "core/GrumpelMeter.h"
#include "engine/Runtime.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "platform/Permissions.h"

namespace game {

using engine::Log;

// A missing asset is thrown as a DocumentError so that it takes the same path as a parse failure.
// `out` is assigned only after parsing has succeeded, so on false it keeps its old value; callers
// need only return.
template <class T>
bool GameManager::ReadDocument(const std::string& resourcePath, T& out) {
    try {
        auto text = Global::LoadAsset<engine::TextAsset>(resourcePath);
        if (!text) throw DocumentError(resourcePath, "missing from the game's assets");
        out = ParseDocument<T>(text.text, resourcePath);
        return true;
    } catch (const DocumentError& error) {
        // The game cannot run without its design data: say once what is wrong and stop.
        Log::Error("Cannot start: {}", error.what());
        engine::Runtime::RequestQuit(1);
        return false;
    }
}

void GameManager::Awake() {
    Log::Info("GameManager...");
    // A second manager removes itself before touching anything, so the first one keeps its
    // listeners, data and session.
    if (instance && instance.Get() != this) {
        Destroy(this);
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
    if (!eventDictionary) eventDictionary.emplace();
    session.Use(gameData, currentLevelInfo);
    AbilitySpecialEffects(false);
    // The || stops at the first failure, so the shop document is not read and no second error is
    // logged once the design data has failed.
    if (!ReadDocument("Data/GameData", gameData) || !ReadDocument("Data/ShopData", shopData)) return;
    try {
        // The checks come first and throw, so the level data is not prepared, nor the menu
        // scheduled, from data that breaks a rule.
        CheckDesignData();
        UpdateData();
    } catch (const DocumentError& error) {
        Log::Error("Cannot start: {}", error.what());
        engine::Runtime::RequestQuit(1);
        return;
    }
    StartCoroutine(MainMenuCourotine());
    session.isAutoStreak = false;
}

engine::Routine GameManager::MainMenuCourotine() {
    co_await engine::WaitForSeconds{1.0f};
    // `flow` is tested after the wait, so one that is set during that second still gets the call.
    if (flow) flow->ShowMainMenu();
}

void GameManager::Update() {
    TickActiveAbility();
}

// --- event bus -------------------------------------------------------------------------------------------

void GameManager::StartListening(const std::string& eventName, EventListener listener) {
    // Removing an equal listener first keeps it from being called twice per event; registering
    // again moves it to the end of the list.
    StopListening(eventName, listener);
    auto& dictionary = instance->eventDictionary;
    if (!dictionary) dictionary.emplace();
    (*dictionary)[eventName].push_back(std::move(listener));
}

// Does nothing when there is no manager, no dictionary or no such event, so it can be called for a
// listener that was not registered.
void GameManager::StopListening(const std::string& eventName, const EventListener& listener) {
    if (!instance || !instance->eventDictionary) return;
    auto& dictionary = *instance->eventDictionary;
    auto it = dictionary.find(eventName);
    if (it == dictionary.end()) return;
    std::erase_if(it->second, [&](const EventListener& l) { return l.SameAs(listener); });
}

void GameManager::TriggerEvent(const std::string& eventName) {
    if (instance && instance->eventDictionary) {
        auto& dictionary = *instance->eventDictionary;
        if (auto it = dictionary.find(eventName); it != dictionary.end()) {
            // A listener may change the list while it runs; call the ones registered now.
            const auto listeners = it->second;
            // Because the copy is walked, a listener removed by an earlier one still runs this
            // time, and one added during the loop waits for the next trigger.
            for (const EventListener& listener : listeners)
                if (listener.call) listener.call();
        }
    }
    // Comes after the listeners and also happens when the event has none. `instance` is tested
    // again because a listener may have changed it.
    if (instance && instance->flow) instance->flow->EventTriggered(eventName);
}

// --- levels ----------------------------------------------------------------------------------------------

void GameManager::CheckDesignData() const {
    const std::string movementsPath = "Data/TransitionData";
    auto movementsText = Global::LoadAsset<engine::TextAsset>(movementsPath);
    if (!movementsText) throw DocumentError(movementsPath, "missing from the game's assets");
    // Must stay alive until the checks are done, as `known` holds only a pointer to it.
    const MovementTable movements = ParseMovementTable(movementsText.text, movementsPath);
    KnownNames known;
    known.scene = [](const std::string& name) { return engine::SceneManager::HasScene(name); };
    // An obstacle name counts as known when a template of that name loads from "Animals/".
    known.obstacle = [](const std::string& name) {
        return static_cast<bool>(engine::Resources::Load<engine::Template>("Animals/" + name));
    };
    known.movements = &movements;
    CheckGameData(gameData, known, "Data/GameData");
    CheckWalksEndOnTheirSpots(movements, movementsPath);
    CheckShopData(shopData, gameData, "Data/ShopData");
}

void GameManager::UpdateData() {
    // Read into a separate object so that a failed read leaves the current data in place.
    GameData fresh;
    if (!ReadDocument("Data/GameData", fresh)) return;
    // Replaces the lists inside gameData, so pointers into the old ones must not be kept across
    // this call.
    gameData = std::move(fresh);
    if (const auto* level = gameData.FindLevel(LevelKey)) {
        currentLevelInfo = *level;
    } else {
        Log::Error("UpdateData: the design data has no level {}", LevelKey);
        currentLevelInfo = {};
    }
    // A reference into the session: the assignments below change the session's own record.
    PlayerLevel& record = session.currentPlayerLevelInfo;
    if (const PlayerLevel* stored = Global::GetPlayerLevel(LevelKey)) {
        record = stored->GetClone();
    } else {
        // Never play on another level's working copy.
        Log::Error("UpdateData: the player data has no record of level {}", LevelKey);
        record = PlayerLevel(LevelKey, false, 0, 0, 0);
    }
    // Applies to both branches, so an attempt starts from a score of 0 whatever the stored record
    // holds.
    record.Scores = 0;
    Log::Info("PlayerScore...{}", Global::GetPlayerScore());
}

void GameManager::OnGamePlay() {
    // Run before the test below because the lookup must use the freshly read data, and before
    // Begin so that the session starts on this level's record.
    UpdateData();
    // Logged by UpdateData; the player stays in level selection and is told.
    if (!gameData.FindLevel(LevelKey) || !Global::GetPlayerLevel(LevelKey)) {
        const std::string reason = "it is not part of this version of the game";
        if (flow)
            flow->CannotStartLevel(reason);
        else
            Log::Error("Level {} cannot start: {}", LevelKey, reason);
        return;
    }
    // The session must have begun before StartLevel, which expects a level that is ready to play.
    session.Begin();
    if (flow) flow->StartLevel();
}

void GameManager::PlayLevel(int levelKey) {
    LevelKey = levelKey;
    OnGamePlay();
}

void GameManager::Restart() {
    OnGamePlay();
}

void GameManager::Next() {
    // When no level has the next number, LevelKey stays and the same level starts again: with
    // levels 1 to 10, Next on 10 replays 10.
    if (gameData.FindLevel(LevelKey + 1)) LevelKey += 1;
    OnGamePlay();
}

void GameManager::EndGame() {
    if (flow) flow->EndLevel();
}

// --- throw results --------------------------------------------------------------------------------------

void GameManager::AteFoodItem(const GameData::FoodItem* foodItem) {
    if (SoundManager::instance) SoundManager::instance->PlayEatSound();
    // Only logged: the null pointer still goes on to session.Eat, which therefore has to accept
    // it.
    if (!foodItem) Log::Error("AteFoodItem: the eaten item has no food record; it scores nothing");
    session.Eat(foodItem);
}

void GameManager::MissedFoodItem(const GameData::FoodItem* /*foodItem*/) {
    session.Miss();
}

void GameManager::OnThrow(bool valid) {
    // The session may have no meter, in which case the throw has no effect here.
    if (GrumpelMeter* meter = session.meter()) meter->OnThrow(valid);
}

void GameManager::ResetStreak() {
    session.ResetStreak();
}

// Returns the Accuracy of the first obstacle with this key. An unknown key gives 0 as well, so
// only the log tells it from a real 0.
float GameManager::GetObstacleProbablity(const std::string& key) const {
    for (const auto& obstacle : gameData.Obstacles)
        if (obstacle.Key == key) return obstacle.Accuracy;
    Log::Error("GetObstacleProbablity: no obstacle '{}' in the design data", key);
    return 0;
}

// --- avatar capture --------------------------------------------------------------------------------------

void GameManager::OnAvatarCapture(bool forPlay) {
    // Stored before the early return, so a repeated call while a capture is starting still updates
    // the purpose, and the last one counts.
    avatarCaptureForPlay = forPlay;
    if (avatarCaptureStarting_) return;
    Log::Debug("OnAvatarCapture");
    // Keeps a second coroutine from starting; AvatarCaptureCourotine clears it once the capture
    // screen has been requested.
    avatarCaptureStarting_ = true;
    StartCoroutine(WaitForCameraPermissions());
}

engine::Routine GameManager::WaitForCameraPermissions() {
    Log::Debug("WaitForCameraPermissions...");
    co_await engine::WaitForEndOfFrame{};
    // Ask again every frame until each permission is granted; the capture screen needs all of them.
    auto& permissions = platform::Permissions::Current();
    for (;;) {
        // Finds the first permission not yet granted, so they are requested one at a time in list
        // order. An empty list goes straight to the capture screen.
        auto missing =
            std::find_if(requiredRuntimePermissions.begin(), requiredRuntimePermissions.end(),
                         [&](const std::string& p) { return !permissions.HasUserAuthorizedPermission(p); });
        if (missing == requiredRuntimePermissions.end()) break;
        permissions.RequestUserPermission(*missing);
        co_await engine::WaitForEndOfFrame{};
    }
    co_await AvatarCaptureCourotine();
}

engine::Routine GameManager::AvatarCaptureCourotine() {
    Log::Info("AvatarCaptureCourotine");
    co_await engine::WaitForSeconds{0.2f};
    if (flow) flow->ShowAvatarCapture();
    avatarCaptureStarting_ = false;
}

void GameManager::DestroyAvtarCapture() {
    if (flow) flow->AvatarCaptureClosed();
}

// --- abilities -------------------------------------------------------------------------------------------

void GameManager::ActivateAbility(const std::string& key) {
    session.ActivateAbility(key);
}

void GameManager::DeActivateAbility() {
    session.EndAbility();
}

void GameManager::TickActiveAbility() {
    // Called from Update with the frame's time, so an ability's countdown follows the engine's
    // clock and not the number of frames.
    session.TickAbility(engine::Time::deltaTime());
}

void GameManager::AbilitySpecialEffects(bool on) {
    // The camera is optional; without one the call does nothing. Awake calls this with false so
    // that the effect starts switched off.
    if (ExtraCamera) ExtraCamera->gameObject().SetActive(on);
}

}  // namespace game
