#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "platform/LeaderboardStore.h"

namespace platform {

/// What the desktop board's screen shows.
struct BoardView {
    std::string player;
    std::vector<BoardEntry> top;       // best first
    std::optional<BoardEntry> own;     // the player's best, none before their first report
    std::vector<StoredReport> recent;  // newest first
    /// Where the board is: "" for this computer's board alone; "Online board", or "Offline" with the local
    /// board when the online one could not be reached.
    std::string where;
    /// The online board's lines around the player ("12. Ann 1500"), shown instead of the last reports.
    std::vector<std::string> around;
};

/// The desktop leaderboard's own screen: ranks and best scores, the player's best and their last reports
/// with a chart of the running total. Back (or Escape) closes it.
class LeaderboardScreen : public engine::Component {
  public:
    static inline engine::Ref<LeaderboardScreen> instance;

    /// One line of the list (scene-set).
    struct Row {
        engine::Ref<engine::GameObject> line;
        engine::Ref<engine::GameObject> highlight;  // shown on the player's own line
        engine::Ref<engine::Text> rank, name, score;
    };
    std::vector<Row> rows;                                      // scene-set, top to bottom
    engine::Ref<engine::Text> emptyNote;                        // scene-set: shown while nobody has a score
    engine::Ref<engine::Text> ownBest;                          // scene-set
    std::vector<engine::Ref<engine::Text>> historyLines;        // scene-set, newest first
    std::vector<engine::Ref<engine::RectTransform>> chartBars;  // scene-set, oldest left
    float chartHeight = 200;                                    // scene-set: a full bar
    engine::Ref<engine::Text> whereNote;                        // scene-set: the board's whereabouts
    engine::Ref<engine::Text> historyCaption;                   // scene-set: "Last reports" or "Around you"
    engine::Ref<engine::Text> chartCaption;                     // scene-set: over the chart, which the online
                                                                // board has none of

    void Show(const BoardView& view);
    void Close();

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace platform
