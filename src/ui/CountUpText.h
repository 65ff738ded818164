#pragma once
#include <string>

#include "engine/gui/Text.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace game {

/// Shows, on its own text, the number that `source` starts with (such as "340 Pts") counting up from 0 once
/// it first runs, on the clock of real time: the result cards it serves stand over a stopped game. The
/// source keeps its value for anyone who reads it and stays hidden; once counted, this text follows it.
class CountUpText : public engine::Component {
  public:
    engine::Ref<engine::Text> source;  // scene-set
    float delay = 0.3f;                // scene-set: seconds before the count starts
    float duration = 1.0f;             // scene-set: seconds the count takes

    /// Done counting (or nothing to count).
    bool finished() const { return finished_; }

  protected:
    /// Reads the number the source ended up with.
    void Start() override;
    void Update() override;

  private:
    void Show(const std::string& text);

    long long target_ = 0;
    std::string suffix_;
    float elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace game
