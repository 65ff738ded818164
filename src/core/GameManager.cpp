#include "core/GameManager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/Abilities.h"
#include "core/GameDataCheck.h"
#include "core/Global.h"
#include "core/GrumpelMeter.h"
#include "engine/Runtime.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "gameplay/AnimalsManager.h"
#include "gameplay/CharacterMovement.h"
#include "gameplay/ThrowMechanism.h"
#include "platform/Permissions.h"
#include "services/LeaderboardManager.h"
#include "services/Utils.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/UIManager.h"

namespace game {

using engine::Log;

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
    if (instance && instance.Get() != this) {
        Destroy(this);
        return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
    if (!eventDictionary) eventDictionary.emplace();
    ListenToSession();
    AbilitySpecialEffects(false);
    if (!ReadDocument("Data/GameData", gameData) || !ReadDocument("Data/ShopData", shopData)) return;
    try {
        CheckDesignData();
        UpdateData();
    } catch (const DocumentError& error) {
        Log::Error("Cannot start: {}", error.what());
        engine::Runtime::RequestQuit(1);
        return;
    }
    StartCoroutine(MainMenuCourotine());
    isAutoStreak = false;
}

engine::Routine GameManager::MainMenuCourotine() {
    co_await engine::WaitForSeconds{1.0f};
    UIManager::instance->OnMainMenu();
}

void GameManager::Update() {
    TickActiveAbility();
}

// --- event bus -------------------------------------------------------------------------------------------

void GameManager::StartListening(const std::string& eventName, EventListener listener) {
    StopListening(eventName, listener);
    auto& dictionary = instance->eventDictionary;
    if (!dictionary) dictionary.emplace();
    (*dictionary)[eventName].push_back(std::move(listener));
}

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
            for (const EventListener& listener : listeners)
                if (listener.call) listener.call();
        }
    }
    // Each reaction needs its object; one that is absent (a level without animals) is skipped.
    if (AnimalsManager::instance) AnimalsManager::instance->PlayerThrow();
    if (CharacterMovement::instance) {
        CharacterMovement::instance->ShowMouthOpen();
        CharacterMovement::instance->MouthOpenCounter += 1;
    }
    if (UIManager::instance) UIManager::instance->HideAbilityMenu();
}

// --- levels ----------------------------------------------------------------------------------------------

void GameManager::CheckDesignData() const {
    const std::string movementsPath = "Data/TransitionData";
    auto movementsText = Global::LoadAsset<engine::TextAsset>(movementsPath);
    if (!movementsText) throw DocumentError(movementsPath, "missing from the game's assets");
    const MovementTable movements = ParseMovementTable(movementsText.text, movementsPath);
    KnownNames known;
    known.scene = [](const std::string& name) { return engine::SceneManager::HasScene(name); };
    known.obstacle = [](const std::string& name) {
        return static_cast<bool>(engine::Resources::Load<engine::Template>("Animals/" + name));
    };
    known.movements = &movements;
    CheckGameData(gameData, known, "Data/GameData");
    CheckWalksEndOnTheirSpots(movements, movementsPath);
    CheckShopData(shopData, gameData, "Data/ShopData");
}

void GameManager::UpdateData() {
    GameData fresh;
    if (!ReadDocument("Data/GameData", fresh)) return;
    gameData = std::move(fresh);
    if (const auto* level = gameData.FindLevel(LevelKey)) {
        currentLevelInfo = *level;
    } else {
        Log::Error("UpdateData: the design data has no level {}", LevelKey);
        currentLevelInfo = {};
    }
    if (const PlayerLevel* stored = Global::GetPlayerLevel(LevelKey)) {
        currentPlayerLevelInfo = stored->GetClone();
    } else {
        // Never play on another level's working copy.
        Log::Error("UpdateData: the player data has no record of level {}", LevelKey);
        currentPlayerLevelInfo = PlayerLevel(LevelKey, false, 0, 0, 0);
    }
    currentPlayerLevelInfo.Scores = 0;
    Log::Info("PlayerScore...{}", Global::GetPlayerScore());
}

void GameManager::OnGamePlay() {
    UpdateData();
    // Logged by UpdateData; the player stays in level selection and is told.
    if (!gameData.FindLevel(LevelKey) || !Global::GetPlayerLevel(LevelKey)) {
        CannotStartLevel("it is not part of this version of the game");
        return;
    }
    session.Begin();
    throwTally = {};
    SoundManager::SetMusicVolume(0.07f);
    if (engine::SceneManager::GetActiveScene().name() != currentLevelInfo.Scene)
        StartCoroutine(LoadSceneAdditive(currentLevelInfo.Scene));
    else
        PostLoadSceneOperationsForGamePlay();
}

engine::Routine GameManager::LoadSceneAdditive(std::string sceneName) {
    auto operation = engine::SceneManager::LoadSceneAsync(sceneName);
    while (!operation->isDone) co_await engine::WaitForEndOfFrame{};
    if (!operation->error.empty()) {
        CannotStartLevel("its play field is missing");  // the scene manager logged which
        co_return;
    }
    UIManager::instance->AdoptSceneCanvas();
    PostLoadSceneOperationsForGamePlay();
}

void GameManager::PostLoadSceneOperationsForGamePlay() {
    gameplayObjectClone = engine::GameObject::Find(currentLevelInfo.Scene);
    if (!gameplayObjectClone) {
        Log::Error("The level's scene has no active object named '{}'", currentLevelInfo.Scene);
        CannotStartLevel("its play field is missing");
        return;
    }
    gameplayObjectClone->SetActive(true);
    character = gameplayObjectClone->GetComponentInChildren<CharacterMovement>();
    throwMechanism = gameplayObjectClone->GetComponentInChildren<ThrowMechanism>();
    if (!character || !throwMechanism) {
        Log::Error("The level object '{}' needs a CharacterMovement and a ThrowMechanism",
                   currentLevelInfo.Scene);
        CannotStartLevel("its play field is incomplete");
        return;
    }
    if (character->freezEffect) character->freezEffect->SetActive(false);
    if (character->vecumeInhealerEffect) character->vecumeInhealerEffect->SetActive(false);
    throwMechanism->gameObject().SetActive(false);
    throwMechanism->gameObject().SetActive(true);
    // The idle time comes before the character wakes: its first wait is taken as it wakes.
    character->InterTransitionTime = currentLevelInfo.CharacterIdleTime;
    character->gameObject().SetActive(false);
    character->gameObject().SetActive(true);
    throwMechanism->SetFoodItemsPerLevel();
    UIManager::instance->ShowGamePlayUI();
    UIManager::instance->InitGrumpelMeter();
    if (AnimalsManager::instance) AnimalsManager::instance->ResetItemsObstacle();
    gameState = GameState::STATE_GAMEPLAY;
    if (!ExtraCamera) {
        if (auto* special = engine::GameObject::Find("SpecialCamera"))
            ExtraCamera = special->GetComponent<engine::Camera>();
    }
}

void GameManager::CannotStartLevel(const std::string& reason) {
    Log::Error("Level {} cannot start: {}", LevelKey, reason);
    if (!UIManager::instance) return;
    UIManager::instance->OnLevelSelection();
    UIManager::instance->ShowMessage(fmt::format("Level {} cannot be played: {}.", LevelKey, reason));
}

void GameManager::Restart() {
    OnGamePlay();
}

void GameManager::Next() {
    if (gameData.FindLevel(LevelKey + 1)) LevelKey += 1;
    OnGamePlay();
}

void GameManager::EndGame() {
    engine::Time::SetTimeScale(0);
    DeActivateAbility();
    if (SoundManager::instance) SoundManager::instance->StopGamePlaySounds();
    gameState = GameState::STATE_OVER;
    SoundManager::SetMusicVolume(0.08f);
    engine::Runtime::ReclaimMemory();
    ClearFoodForResultCard();
    UIManager::instance->ShowGameOver();
    Utils::showInterstitial();
}

// --- throw results --------------------------------------------------------------------------------------

void GameManager::AteFoodItem(const GameData::FoodItem* foodItem) {
    throwTally.eaten += 1;
    if (SoundManager::instance) SoundManager::instance->PlayEatSound();
    if (!foodItem) Log::Error("AteFoodItem: the eaten item has no food record; it scores nothing");
    session.Eat(foodItem);
}

void GameManager::MissedFoodItem(const GameData::FoodItem* /*foodItem*/) {
    throwTally.missed += 1;
    session.Miss();
}

void GameManager::OnThrow(bool valid) {
    if (UIManager::instance && UIManager::instance->grumpelMeter)
        UIManager::instance->grumpelMeter->OnThrow(valid);
}

void GameManager::ResetStreak() {
    session.ResetStreak();
}

// --- what the session's events change --------------------------------------------------------------------

void GameManager::ListenToSession() {
    session.Use(gameData, currentLevelInfo,
                [] { return UIManager::instance ? UIManager::instance->grumpelMeter.Get() : nullptr; });
    session.scoreChanged.Add([](int points, int total) {
        if (UIManager::instance) UIManager::instance->ShowScoreUp(points, total);
    });
    session.streakStep.Add([](int /*step*/, int multiplier, bool byHits) {
        if (UIManager::instance) UIManager::instance->ActiveStrekMultplier(multiplier);
        if (byHits && GamePlayUIPanel::instance)
            GamePlayUIPanel::instance->ChangeSpriteOfAbility(Global::StreakMultiplier);
    });
    session.streakEnded.Add([] {
        if (GamePlayUIPanel::instance) GamePlayUIPanel::instance->DeActiveStrekMultplier();
    });
    session.abilityStarted.Add([this](const GameData::Ability& ability) { OnAbilityStarted(ability); });
    session.abilityEnded.Add([this] { OnAbilityEnded(); });
    session.levelWon.Add([this](const PlaySession::LevelResult& result) { OnLevelWon(result); });
    session.levelLost.Add([this] { OnLevelLost(); });
}

void GameManager::OnLevelWon(const PlaySession::LevelResult& result) {
    SoundManager::SetMusicVolume(0.08f);
    if (SoundManager::instance) SoundManager::instance->StopGamePlaySounds();
    engine::Runtime::ReclaimMemory();
    ClearFoodForResultCard();
    if (UIManager::instance) UIManager::instance->OnLevelComplete(result);
    if (SoundManager::instance) SoundManager::instance->PlayGameCompleterSound();
    // Nothing outside the progress file may count a level whose record is not saved: the board hears of the
    // win only once that save has succeeded.
    if (!result.saved) {
        Log::Error("The level's result is not saved yet; the leaderboard hears of it once it is");
    } else if (LeaderboardManager::instance) {
        LeaderboardManager::instance->SubmitScore(result.runningTotal);
    }
    Utils::showInterstitial();
    engine::Time::SetTimeScale(0);
}

void GameManager::OnLevelLost() {
    EndGame();
    engine::Tween::CancelAll();
    if (throwMechanism) throwMechanism->CleanUp();
    if (SoundManager::instance) SoundManager::instance->PlayGameOverSound();
}

void GameManager::ClearFoodForResultCard() {
    // The card's shade lets the field show through; food frozen in mid-air or waiting in the hand would
    // read as play still going on. A new start of the level brings a fresh pair.
    if (throwMechanism) throwMechanism->CleanUp();
}

float GameManager::GetObstacleProbablity(const std::string& key) const {
    for (const auto& obstacle : gameData.Obstacles)
        if (obstacle.Key == key) return obstacle.Accuracy;
    Log::Error("GetObstacleProbablity: no obstacle '{}' in the design data", key);
    return 0;
}

// --- avatar capture --------------------------------------------------------------------------------------

void GameManager::OnAvatarCapture() {
    if (avatarCaptureStarting_) return;
    Log::Debug("OnAvatarCapture");
    avatarCaptureStarting_ = true;
    StartCoroutine(WaitForCameraPermissions());
}

engine::Routine GameManager::WaitForCameraPermissions() {
    Log::Debug("WaitForCameraPermissions...");
    co_await engine::WaitForEndOfFrame{};
    // Ask again every frame until each permission is granted; the capture screen needs all of them.
    auto& permissions = platform::Permissions::Current();
    for (;;) {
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
    UIManager::instance->DestroyAll();
    gameState = GameState::CAPTURE;
    engine::Instantiate(AvatarCapture, engine::Vec3(0.0f), glm::identity<engine::Quat>());
    avatarCaptureStarting_ = false;
}

void GameManager::DestroyAvtarCapture() {
    if (engine::PlayerPrefs::GetInt("AvatarSelected") == 1) {
        UIManager::instance->OnMainMenu();
    } else {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        UIManager::instance->OnLevelSelection();
    }
}

// --- abilities -------------------------------------------------------------------------------------------

void GameManager::ActivateAbility(const std::string& key) {
    session.ActivateAbility(key);
}

void GameManager::OnAbilityStarted(const GameData::Ability& ability) {
    // What starts with it is its record's (a streak boost is the session's own).
    const AbilityRecord* record = StartingRecord(ability);
    if (!record) return;
    if (record->extraView) AbilitySpecialEffects(true);
    if (record->cue && SoundManager::instance) (SoundManager::instance.Get()->*record->cue)();
    if (record->meterBack) UIManager::instance->ResetGrumpelMeter();
    if (record->freezeEffect && character && character->freezEffect) character->freezEffect->SetActive(true);
}

void GameManager::DeActivateAbility() {
    session.EndAbility();
}

void GameManager::OnAbilityEnded() {
    if (SoundManager::instance && SoundManager::instance->SpecialAbiltiesSource)
        SoundManager::instance->SpecialAbiltiesSource->Stop();
    if (character) {
        if (character->freezEffect) character->freezEffect->SetActive(false);
        if (character->vecumeInhealerEffect) character->vecumeInhealerEffect->SetActive(false);
    }
    if (UIManager::instance) UIManager::instance->OnAbilityEnd();
    AbilitySpecialEffects(false);
}

void GameManager::TickActiveAbility() {
    session.TickAbility(engine::Time::deltaTime());
}

void GameManager::AbilitySpecialEffects(bool on) {
    if (ExtraCamera) ExtraCamera->gameObject().SetActive(on);
}

}  // namespace game
