#pragma once
#include <cstdint>

namespace game {

/// Where the game is; only STATE_GAMEPLAY runs time-driven play logic.
enum class GameState : std::int32_t {
    LOGIN = 0,
    CAPTURE = 1,
    MAIN_MENU = 2,
    STATE_PAUSED = 3,
    STATE_GAMEPLAY = 4,
    STATE_OVER = 5,
    STATE_UI = 6,
    LEVEL_SELECTION = 7,
    LEVEL_COMPLETE = 8,
};

}  // namespace game
