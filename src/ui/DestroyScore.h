#pragma once
#include "engine/object/Component.h"
#include "engine/time/Routine.h"

namespace game {

/// Flies a score-up text into the HUD's score, which then shows the total the text carries (the level's
/// score once its points count). A text still in flight when play stops (pause, level end) is dropped for
/// good; the next arrival catches the score up.
class DestroyScore : public engine::Component {
  public:
    /// The level's score with this text's points.
    int total = 0;

    /// The score display shows the total and the points sound plays.
    void AddScore();

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine Arrive();
};

}  // namespace game
