#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "core/GameFlow.h"
#include "core/GameState.h"
#include "core/PlaySession.h"
#include "core/PlayerAttribute.h"
#include "core/ShopData.h"
#include "engine/gfx/Camera.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Template.h"

namespace game {

class CharacterMovement;
class ThrowMechanism;
class ScreenShotCapture;

/// A listener on the game's event bus. Two listeners are the same when they have the same owner and slot,
/// so a component can remove what it registered without keeping the callback.
struct EventListener {
    const void* owner = nullptr;
    int slot = 0;
    std::function<void()> call;

    bool SameAs(const EventListener& other) const { return owner == other.owner && slot == other.slot; }
};

/// The central controller: design data, the play session, the event bus, which level to play and when,
/// avatar capture. What each of these means on the screens and the play field is the flow's (`flow`, the
/// director above gameplay and the screens). One instance lives in the start-up scene and survives every
/// scene load.
class GameManager : public engine::Component {
  public:
    static inline engine::Ref<GameManager> instance;
    static inline const std::array<std::string, 2> requiredRuntimePermissions{
        "android.permission.WRITE_EXTERNAL_STORAGE", "android.permission.CAMERA"};

    /// The level being played decides its score, streak, ability and result (see its events).
    PlaySession session;
    /// Runs the screens and levels; set by the director as it wakes (none: nothing shows).
    GameFlow* flow = nullptr;
    GameData gameData;
    ShopData shopData;
    int LevelKey = 1;
    engine::Ref<CharacterMovement> character;
    engine::Ref<engine::GameObject> GamePlayObjectPrefab;  // scene-set
    // The session's state under the names the game reads it by; only the session and the director change it.
    const GameState& gameState = session.gameState;
    GameData::LevelInfo currentLevelInfo;
    const std::optional<GameData::Ability>& activeAbility = session.activeAbility;
    engine::Template AvatarCapture;  // scene-set
    engine::Ref<ThrowMechanism> throwMechanism;
    engine::Ref<engine::GameObject> gameplayObjectClone;
    const int& playerCurrentStreakValue = session.playerCurrentStreakValue;
    const int& playerCurrentBurpValue = session.playerCurrentBurpValue;
    const int& StreakCounter = session.StreakCounter;
    const PlayerLevel& currentPlayerLevelInfo = session.currentPlayerLevelInfo;
    engine::Ref<engine::Camera> ExtraCamera;           // scene-set; shown only while a magnet ability runs
    engine::Ref<ScreenShotCapture> screenShotCapture;  // scene-set: the stage after the third face
    const bool& isAutoStreak = session.isAutoStreak;
    std::optional<std::map<std::string, std::vector<EventListener>>> eventDictionary;

    using ThrowTally = PlaySession::ThrowTally;
    const ThrowTally& throwTally = session.throwTally;

    static void StartListening(const std::string& eventName, EventListener listener);
    static void StopListening(const std::string& eventName, const EventListener& listener);
    /// Calls the event's listeners in order, then the flow's reactions to a throw (animals, mouth, ability
    /// dock).
    static void TriggerEvent(const std::string& eventName);

    /// Reads the design data again and prepares the current level's records.
    void UpdateData();
    /// Starts level `LevelKey`: reads its records, begins the session, and has the flow load its scene
    /// unless it is the active one, then wire it.
    void OnGamePlay();
    /// Level selection chose level `levelKey`: it starts.
    void PlayLevel(int levelKey);
    void Restart();
    /// The next level when there is one, else the same level again.
    void Next();
    /// Ends a level as lost or abandoned: time stops, the game-over screen shows.
    void EndGame();

    /// Opens the capture screen once the camera may be used; `forPlay`: opened by Play (see below).
    void OnAvatarCapture(bool forPlay);
    /// Whether the capture screen was opened by Play (the player wants to play: backing out plays with the
    /// packed faces) rather than by the Photo button.
    bool avatarCaptureForPlay = false;
    void DestroyAvtarCapture();
    /// Reached from the camera prompt; the desktop has no settings page to open.
    void GoToCamerSettings() {}

    /// A food item reached the mouth (null: a food without a record, worth nothing).
    void AteFoodItem(const GameData::FoodItem* foodItem);
    /// A food item landed without being eaten.
    void MissedFoodItem(const GameData::FoodItem* foodItem);
    /// Passes a throw's result to the meter.
    void OnThrow(bool valid);
    /// Back to the first streak step with no consecutive hits.
    void ResetStreak();
    /// The session completes the level once the score reaches its target.
    void DecideLevelComplete() { session.DecideLevelComplete(); }
    int StarCalculation(float percent) const { return session.StarCalculation(percent); }
    /// The session loses the level when the meter's raw value is below the red limit.
    void ValidateGrumpelLevel(float remainingTime) { session.ValidateGrumpelLevel(remainingTime); }
    /// How likely the obstacle `key` is to catch a throw.
    float GetObstacleProbablity(const std::string& key) const;

    void ActivateAbility(const std::string& key);
    void DeActivateAbility();
    void TickActiveAbility();
    void AbilitySpecialEffects(bool on);

  protected:
    /// Registers the one controller and reads the documents; a second controller removes itself.
    void Awake() override;
    void Update() override;

  private:
    engine::Routine MainMenuCourotine();
    engine::Routine WaitForCameraPermissions();
    engine::Routine AvatarCaptureCourotine();
    /// Set from the first press that starts avatar capture until its screen is up, so that a second press
    /// meanwhile opens no second screen.
    bool avatarCaptureStarting_ = false;
    /// Reads a packed document; a missing or broken one stops start-up with one error line.
    template <class T>
    bool ReadDocument(const std::string& resourcePath, T& out);
    /// The design documents' rules of meaning; DocumentError on the first one broken.
    void CheckDesignData() const;
};

}  // namespace game
