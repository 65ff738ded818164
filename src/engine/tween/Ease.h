#pragma once

namespace engine {

/// Easing curves (tweeny's functions underneath).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// Eases t in [0,1] (clamped) to progress (may overshoot for back/elastic); Evaluate(e,0)==0,
/// Evaluate(e,1)==1.
float Evaluate(Ease ease, float t);

}  // namespace engine
