#pragma once
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"

namespace game {

/// A short shower of paper bits from the top of its element, on the clock of real time (it celebrates over
/// a stopped game). Its own draws, so it never shifts the game's random sequence.
class ConfettiBurst : public engine::Component {
  public:
    int pieces = 48;                    // scene-set
    float seconds = 2.2f;               // scene-set: how long a piece lives
    std::vector<engine::Color> colors;  // scene-set

    /// Throws the bits; a burst already flying goes on.
    void Play();
    /// Bits still in the air.
    int flying() const;

  protected:
    void Update() override;

  private:
    struct Piece {
        engine::Ref<engine::GameObject> object;
        engine::Vec2 velocity;
        float spin;
        float age;
    };
    std::vector<Piece> flying_;
    unsigned seed_ = 20261225u;
};

}  // namespace game
