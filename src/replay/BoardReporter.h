#pragma once
#include <memory>
#include <string>

namespace replay {

class RunRecorder;

/// Reports this run of the game to the online board: a recorder from the game's start whose record goes to
/// the board's outbox at each level's end. Made right after the runtime starts, before the start-up scene.
class BoardReporter {
  public:
    /// Starts the board's client and the recording when the settings name a board (board_url); null when
    /// they do not, or where the build has no online board (the browser).
    /// `name`: the player's name on the board.
    static std::unique_ptr<BoardReporter> StartIfConfigured(const std::string& name = PlayerName());
    ~BoardReporter();

    /// The name a player has on the board: the login name, as the board accepts names.
    static std::string PlayerName();

  private:
    BoardReporter();
    std::unique_ptr<RunRecorder> recorder_;
};

}  // namespace replay
