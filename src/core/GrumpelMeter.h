#pragma once
#include "engine/gui/RectTransform.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

/// The character's mood during a level, and the clock that can lose it: drains with game time, rises with
/// eaten food, falls with misses. Sits on the needle of the HUD's gauge and turns it with the value.
class GrumpelMeter : public engine::Component {
  public:
    static inline engine::Ref<GrumpelMeter> instance;

    float totalTime = 0;
    float remainingTime = 0;
    float percentage = 0;
    engine::Ref<engine::RectTransform> rectTransform;
    static constexpr float minRotation = 0;
    static constexpr float maxRotation = 157;
    float devisionFactor = 0;
    float targetRot = 0;

    /// Half capacity for the current level; the needle and `percentage` follow at the next refresh.
    void Setup();
    /// A throw's result: an eaten item adds (up to capacity), a missed one takes away.
    void OnThrow(bool valid);

  protected:
    void Awake() override;
    /// Takes the needle; until then changes neither turn it nor end the level.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Refresh();
};

}  // namespace game
