#pragma once
#include <string>
#include <vector>

#include "core/GameFlow.h"
#include "core/PlaySession.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/time/Routine.h"

namespace game {

/// The game's flow, above gameplay and the screens: loads levels, switches screens and tells the services,
/// by listening to the play session's events and answering the core's requests (GameFlow). Sits next to the
/// GameManager in the start-up scene and lives as long as it.
class Director : public engine::Component, public GameFlow {
  public:
    static inline engine::Ref<Director> instance;

    void ShowMainMenu() override;
    void StartLevel() override;
    void CannotStartLevel(const std::string& reason) override;
    void EndLevel() override;
    void ShowAvatarCapture() override;
    void AvatarCaptureClosed() override;
    void EventTriggered(const std::string& eventName) override;

  protected:
    /// Takes over the flow of the start-up scene's GameManager; a second director removes itself.
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine LoadSceneAdditive(std::string sceneName);
    void PostLoadSceneOperationsForGamePlay();
    /// Takes the level's food off the field before a result card goes up.
    void ClearFoodForResultCard();
    void ListenToSession(PlaySession& session);
    void OnLevelWon(const PlaySession::LevelResult& result);
    void OnLevelLost();
    void OnAbilityStarted(const GameData::Ability& ability);
    void OnAbilityEnded();

    std::vector<int> sessionListeners_;
};

}  // namespace game
