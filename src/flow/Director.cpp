/*
 * Steers the game between menus, level play, avatar capture and the result cards. A level start
 * either loads the level's scene in a coroutine or goes straight on, and both ways meet in
 * PostLoadSceneOperationsForGamePlay; a start that fails leads back to level selection through
 * CannotStartLevel. During play the session drives this class: Awake subscribes to its events, and
 * the handlers pass them on to UI, sound, effects and leaderboard. OnDestroy takes the same
 * subscriptions back, so the two have to change together.
 */
#include "flow/Director.h"

#include "audio/SoundManager.h"
#include "core/Abilities.h"
#include "core/GameManager.h"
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
#include "services/LeaderboardManager.h"
#include "services/Utils.h"
#include "ui/GamePlayUIPanel.h"
#include "ui/UIManager.h"

namespace game {

using engine::Log;

void Director::Awake() {
    // A second Director leaves before it touches manager->flow or adds listeners, so the first
    // one's wiring stays as it is.
    if (instance && instance.Get() != this) {
        Destroy(this);
        return;
    }
    GameManager* manager = GameManager::instance.Get();
    // Without a manager, instance stays unset, and OnDestroy then has nothing to undo.
    if (!manager) {
        Log::Error("Director: no GameManager to direct");
        return;
    }
    instance = this;
    manager->flow = this;
    ListenToSession(manager->session);
}

void Director::OnDestroy() {
    // A duplicate that Awake turned away, or one that never found a manager, must not disconnect
    // the Director in charge.
    if (instance.Get() != this) return;
    if (GameManager* manager = GameManager::instance.Get()) {
        // Cleared only while it still points here, so that another object's registration survives.
        if (manager->flow == this) manager->flow = nullptr;
        PlaySession& session = manager->session;
        session.UseMeter(nullptr);
        // The ids come in the order ListenToSession added them.
        if (sessionListeners_.size() == 7) {
            // The indexes 0 to 6 match the seven Add calls in ListenToSession. A listener added
            // there needs a new count in the test above and its own Remove here; with any other
            // count none is removed.
            session.scoreChanged.Remove(sessionListeners_[0]);
            session.streakStep.Remove(sessionListeners_[1]);
            session.streakEnded.Remove(sessionListeners_[2]);
            session.abilityStarted.Remove(sessionListeners_[3]);
            session.abilityEnded.Remove(sessionListeners_[4]);
            session.levelWon.Remove(sessionListeners_[5]);
            session.levelLost.Remove(sessionListeners_[6]);
        }
    }
    sessionListeners_.clear();
    instance.Reset();
}

// --- screens and levels ----------------------------------------------------------------------------------

void Director::ShowMainMenu() {
    UIManager::instance->OnMainMenu();
}

void Director::StartLevel() {
    GameManager& manager = *GameManager::instance;
    SoundManager::SetMusicVolume(0.07f);
    // When the level's scene is already the active one, as on a replay, the load is skipped and
    // the field is set up at once.
    if (engine::SceneManager::GetActiveScene().name() != manager.currentLevelInfo.Scene)
        StartCoroutine(LoadSceneAdditive(manager.currentLevelInfo.Scene));
    else
        PostLoadSceneOperationsForGamePlay();
}

// The name is taken by value: the coroutine frame keeps its own copy across the waits, whatever
// happens to currentLevelInfo meanwhile.
engine::Routine Director::LoadSceneAdditive(std::string sceneName) {
    // Polled once per frame, after rendering. This wait does not depend on game time, so the load
    // also completes at time scale 0, where WaitForSeconds would stand still.
    auto operation = engine::SceneManager::LoadSceneAsync(sceneName);
    while (!operation->isDone) co_await engine::WaitForEndOfFrame{};
    if (!operation->error.empty()) {
        CannotStartLevel("its play field is missing");  // the scene manager logged which
        co_return;
    }
    UIManager::instance->AdoptSceneCanvas();
    PostLoadSceneOperationsForGamePlay();
}

void Director::PostLoadSceneOperationsForGamePlay() {
    GameManager& manager = *GameManager::instance;
    const GameData::LevelInfo& level = manager.currentLevelInfo;
    // One string serves twice: level.Scene names both the scene to load and the object in it that
    // holds the play field.
    manager.gameplayObjectClone = engine::GameObject::Find(level.Scene);
    if (!manager.gameplayObjectClone) {
        Log::Error("The level's scene has no active object named '{}'", level.Scene);
        CannotStartLevel("its play field is missing");
        return;
    }
    manager.gameplayObjectClone->SetActive(true);
    manager.character = manager.gameplayObjectClone->GetComponentInChildren<CharacterMovement>();
    manager.throwMechanism = manager.gameplayObjectClone->GetComponentInChildren<ThrowMechanism>();
    CharacterMovement* character = manager.character.Get();
    ThrowMechanism* throwMechanism = manager.throwMechanism.Get();
    if (!character || !throwMechanism) {
        Log::Error("The level object '{}' needs a CharacterMovement and a ThrowMechanism", level.Scene);
        CannotStartLevel("its play field is incomplete");
        return;
    }
    if (character->freezEffect) character->freezEffect->SetActive(false);
    if (character->vecumeInhealerEffect) character->vecumeInhealerEffect->SetActive(false);
    // Switched off first so that switching it on is a real change even if it was active already,
    // as on a replay without a load. The character gets the same treatment below.
    throwMechanism->gameObject().SetActive(false);
    throwMechanism->gameObject().SetActive(true);
    // The idle time comes before the character wakes: its first wait is taken as it wakes.
    character->InterTransitionTime = level.CharacterIdleTime;
    character->gameObject().SetActive(false);
    character->gameObject().SetActive(true);
    throwMechanism->SetFoodItemsPerLevel();
    UIManager::instance->ShowGamePlayUI();
    UIManager::instance->InitGrumpelMeter();
    if (AnimalsManager::instance) AnimalsManager::instance->ResetItemsObstacle();
    // Set only after the checks above have passed; a start that fails leaves the game state as it
    // was.
    manager.session.gameState = GameState::STATE_GAMEPLAY;
    // Looked up only while none is held; without an object named SpecialCamera it stays empty and
    // the next start tries again.
    if (!manager.ExtraCamera) {
        if (auto* special = engine::GameObject::Find("SpecialCamera"))
            manager.ExtraCamera = special->GetComponent<engine::Camera>();
    }
}

// Logs before it tests for the UI, so the reason is recorded even when there is no screen to show
// it on.
void Director::CannotStartLevel(const std::string& reason) {
    const int level = GameManager::instance->LevelKey;
    Log::Error("Level {} cannot start: {}", level, reason);
    if (!UIManager::instance) return;
    UIManager::instance->OnLevelSelection();
    UIManager::instance->ShowMessage(fmt::format("Level {} cannot be played: {}.", level, reason));
}

void Director::EndLevel() {
    GameManager& manager = *GameManager::instance;
    // Takes full effect from the next frame: RunFrame has already added this frame's time. If a
    // 0.1 s frame owes five physics steps and this runs in the second, the other three still
    // follow.
    engine::Time::SetTimeScale(0);
    manager.DeActivateAbility();
    if (SoundManager::instance) SoundManager::instance->StopGamePlaySounds();
    manager.session.gameState = GameState::STATE_OVER;
    SoundManager::SetMusicVolume(0.08f);
    engine::Runtime::ReclaimMemory();
    ClearFoodForResultCard();
    UIManager::instance->ShowGameOver();
    Utils::showInterstitial();
}

void Director::ClearFoodForResultCard() {
    // The card's shade lets the field show through; food frozen in mid-air or waiting in the hand would
    // read as play still going on. A new start of the level brings a fresh pair.
    if (ThrowMechanism* throwMechanism = GameManager::instance->throwMechanism.Get())
        throwMechanism->CleanUp();
}

void Director::ShowAvatarCapture() {
    GameManager& manager = *GameManager::instance;
    UIManager::instance->DestroyAll();
    manager.session.gameState = GameState::CAPTURE;
    engine::Instantiate(manager.AvatarCapture, engine::Vec3(0.0f), glm::identity<engine::Quat>());
}

// The first close finds a value other than 1, stores 1 and goes on to level selection; later
// closes find the 1 and return to the main menu.
void Director::AvatarCaptureClosed() {
    if (engine::PlayerPrefs::GetInt("AvatarSelected") == 1) {
        UIManager::instance->OnMainMenu();
    } else {
        engine::PlayerPrefs::SetInt("AvatarSelected", 1);
        UIManager::instance->OnLevelSelection();
    }
}

// The name is ignored: each event gets the same reaction and raises MouthOpenCounter by one.
void Director::EventTriggered(const std::string& /*eventName*/) {
    // Each reaction needs its object; one that is absent (a level without animals) is skipped.
    if (AnimalsManager::instance) AnimalsManager::instance->PlayerThrow();
    if (CharacterMovement::instance) {
        CharacterMovement::instance->ShowMouthOpen();
        CharacterMovement::instance->MouthOpenCounter += 1;
    }
    if (UIManager::instance) UIManager::instance->HideAbilityMenu();
}

// --- what the session's events change --------------------------------------------------------------------

void Director::ListenToSession(PlaySession& session) {
    // The session gets a function rather than a pointer, so the meter is looked up at each call
    // and a UI that comes or goes later is taken into account; without a UIManager the answer is
    // null.
    session.UseMeter([] { return UIManager::instance ? UIManager::instance->grumpelMeter.Get() : nullptr; });
    // A braced list is evaluated from left to right, so the ids are stored in the order written,
    // which OnDestroy relies on. The last four listeners capture this and must be removed before
    // the Director goes.
    sessionListeners_ = {
        session.scoreChanged.Add([](int points, int total) {
            if (UIManager::instance) UIManager::instance->ShowScoreUp(points, total);
        }),
        session.streakStep.Add([](int /*step*/, int multiplier, bool byHits) {
            if (UIManager::instance) UIManager::instance->ActiveStrekMultplier(multiplier);
            if (byHits && GamePlayUIPanel::instance)
                GamePlayUIPanel::instance->ChangeSpriteOfAbility(Global::StreakMultiplier);
        }),
        session.streakEnded.Add([] {
            if (GamePlayUIPanel::instance) GamePlayUIPanel::instance->DeActiveStrekMultplier();
        }),
        session.abilityStarted.Add([this](const GameData::Ability& ability) { OnAbilityStarted(ability); }),
        session.abilityEnded.Add([this] { OnAbilityEnded(); }),
        session.levelWon.Add([this](const PlaySession::LevelResult& result) { OnLevelWon(result); }),
        session.levelLost.Add([this] { OnLevelLost(); }),
    };
}

// A win does not pass through EndLevel: it does similar steps itself, with its own card and sound.
void Director::OnLevelWon(const PlaySession::LevelResult& result) {
    SoundManager::SetMusicVolume(0.08f);
    if (SoundManager::instance) SoundManager::instance->StopGamePlaySounds();
    engine::Runtime::ReclaimMemory();
    ClearFoodForResultCard();
    GameManager::instance->session.gameState = GameState::STATE_OVER;  // the result card's
    if (UIManager::instance) UIManager::instance->OnLevelComplete(result);
    // Comes after StopGamePlaySounds, so that call cannot cut it off.
    if (SoundManager::instance) SoundManager::instance->PlayGameCompleterSound();
    // Nothing outside the progress file may count a level whose record is not saved: the board hears of the
    // win only once that save has succeeded.
    if (!result.saved) {
        Log::Error("The level's result is not saved yet; the leaderboard hears of it once it is");
    } else if (LeaderboardManager::instance) {
        LeaderboardManager::instance->SubmitScore(result.runningTotal);
    }
    Utils::showInterstitial();
    // Stops game time, so tweens and WaitForSeconds routines stand still behind the card while
    // real-time waits go on.
    engine::Time::SetTimeScale(0);
}

void Director::OnLevelLost() {
    EndLevel();
    // Ends the tweens without their OnComplete callbacks. As it follows EndLevel, it also ends any
    // tween started while the game-over card was being shown.
    engine::Tween::CancelAll();
    // EndLevel has already done this through ClearFoodForResultCard, so CleanUp runs twice on a
    // loss and has to bear that.
    if (ThrowMechanism* throwMechanism = GameManager::instance->throwMechanism.Get())
        throwMechanism->CleanUp();
    if (SoundManager::instance) SoundManager::instance->PlayGameOverSound();
}

void Director::OnAbilityStarted(const GameData::Ability& ability) {
    GameManager& manager = *GameManager::instance;
    // What starts with it is its record's (a streak boost is the session's own).
    const AbilityRecord* record = StartingRecord(ability);
    // No record means that nothing starts here; the ability itself is left to the session.
    if (!record) return;
    if (record->extraView) manager.AbilitySpecialEffects(true);
    // cue is a pointer to a SoundManager member function, called on the current instance; a null
    // cue means the ability starts silently.
    if (record->cue && SoundManager::instance) (SoundManager::instance.Get()->*record->cue)();
    if (record->meterBack) UIManager::instance->ResetGrumpelMeter();
    if (record->freezeEffect && manager.character && manager.character->freezEffect)
        manager.character->freezEffect->SetActive(true);
}

// The event does not say which ability ended, so everything that one may have switched on is
// switched off, whether it was on or not.
void Director::OnAbilityEnded() {
    GameManager& manager = *GameManager::instance;
    if (SoundManager::instance && SoundManager::instance->SpecialAbiltiesSource)
        SoundManager::instance->SpecialAbiltiesSource->Stop();
    if (CharacterMovement* character = manager.character.Get()) {
        if (character->freezEffect) character->freezEffect->SetActive(false);
        if (character->vecumeInhealerEffect) character->vecumeInhealerEffect->SetActive(false);
    }
    if (UIManager::instance) UIManager::instance->OnAbilityEnd();
    manager.AbilitySpecialEffects(false);
}

}  // namespace game
