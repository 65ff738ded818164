/*
 * Maps each game state to its enumerator's spelling; the switch has no default, so compiler
 * warnings can point out a state without a case.
 */
#include "core/GameState.h"

namespace game {

const char* ToString(GameState state) {
    switch (state) {
        case GameState::LOGIN:
            return "LOGIN";
        case GameState::CAPTURE:
            return "CAPTURE";
        case GameState::MAIN_MENU:
            return "MAIN_MENU";
        case GameState::STATE_PAUSED:
            return "STATE_PAUSED";
        case GameState::STATE_GAMEPLAY:
            return "STATE_GAMEPLAY";
        case GameState::STATE_OVER:
            return "STATE_OVER";
        case GameState::STATE_UI:
            return "STATE_UI";
        case GameState::LEVEL_SELECTION:
            return "LEVEL_SELECTION";
        case GameState::LEVEL_COMPLETE:
            return "LEVEL_COMPLETE";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

}  // namespace game
