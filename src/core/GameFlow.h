#pragma once
#include <string>

namespace game {

/// What runs the game above its core: loads a level's play field, switches the screens and carries out on the
/// screens, the play field and the services what the session decides. The director (flow/Director) is the
/// one; the core calls it through this, so that it knows nothing of what lies above it.
class GameFlow {
  public:
    virtual ~GameFlow() = default;

    /// Start-up is over: the main menu.
    virtual void ShowMainMenu() = 0;
    /// The level `GameManager::LevelKey` is ready to play (its records read, the session begun): its play
    /// field loads, or wakes when it is the active scene, and the HUD goes up.
    virtual void StartLevel() = 0;
    /// A level cannot start: the player stays in level selection and is told why.
    virtual void CannotStartLevel(const std::string& reason) = 0;
    /// A level ends as lost or abandoned: time stops, the game-over screen shows.
    virtual void EndLevel() = 0;
    /// The camera may be used: the capture screen replaces every panel.
    virtual void ShowAvatarCapture() = 0;
    /// The capture screen is done: the main menu, or level selection the first time.
    virtual void AvatarCaptureClosed() = 0;
    /// An event went over the bus, after its listeners: the reactions to a throw.
    virtual void EventTriggered(const std::string& eventName) = 0;
};

}  // namespace game
