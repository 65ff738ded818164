// The screens of the desktop's own services, in the game's look: the leaderboard's board.
#include <string>

#include "content/Content.h"
#include "content/UiKit.h"
#include "engine/gui/Canvas.h"
#include "platform/DesktopLeaderboard.h"
#include "platform/LeaderboardScreen.h"

namespace content {

using engine::GameObject;
using engine::Vec2;

namespace {
// Over every panel of the game: the service's screens are not panels of its own.
constexpr int kServiceLayer = 5;

void BuildLeaderboard(GameObject& root) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetSortingOrder(kServiceLayer);
    canvas.SetKeepReferenceAspect(true);  // the portrait stage of every screen
    Backdrop(root);
    auto& board = root.AddComponent<platform::LeaderboardScreen>();
    auto& screen = root.transform();
    ScreenHeader(root, "Scores", Call(board, &platform::LeaderboardScreen::Close));

    auto& list = SlicedPicture("List", screen, {{0.5f, 1}, {0, -270}, {980, 900}, {0.5f, 1}},
                               "Sprites/Menu/Card", {96, 96, 96, 96});
    if (!list.sprite()) list.SetColor(ui_colors::kCream);
    for (int i = 0; i < platform::DesktopLeaderboard::kListed; ++i) {
        auto& line = Element("Row" + std::to_string(i + 1), list.transform(),
                             {{0.5f, 1}, {0, -50.0f - i * 100.0f}, {860, 96}, {0.5f, 1}});
        auto& mark = Element("Mine", line.transform(), {});
        Fill(mark);
        mark.AddComponent<engine::Image>().SetColor({1.0f, 0.84f, 0.25f, 0.55f});
        mark.GetComponent<engine::Image>()->SetRaycastTarget(false);
        platform::LeaderboardScreen::Row row;
        row.line = &line;
        row.highlight = &mark;
        row.rank = &Label("Rank", line.transform(), {{0, 0.5f}, {10, 0}, {110, 90}, {0, 0.5f}}, "", 56,
                          ui_colors::kScorePink);
        row.name = &Label("Name", line.transform(), {{0, 0.5f}, {140, 0}, {470, 90}, {0, 0.5f}}, "", 52,
                          ui_colors::kInk, engine::TextAnchor::MiddleLeft);
        row.score = &Label("Score", line.transform(), {{1, 0.5f}, {-20, 0}, {260, 90}, {1, 0.5f}}, "", 56,
                           ui_colors::kInk, engine::TextAnchor::MiddleRight);
        board.rows.push_back(row);
    }
    board.emptyNote = &Paragraph("Nobody", list.transform(), {{0.5f, 0.5f}, {0, 0}, {760, 300}},
                                 "No scores yet. Finish a level to be the first!", 54);

    board.ownBest = &ShadowLabel("YourBest", screen, {{0.5f, 1}, {0, -1200}, {1000, 100}, {0.5f, 1}}, "", 60);

    // The last reports: the running total as bars (oldest left) and the newest few as lines beside them.
    auto& history = SlicedPicture("History", screen, {{0.5f, 1}, {0, -1320}, {980, 420}, {0.5f, 1}},
                                  "Sprites/Menu/Card", {96, 96, 96, 96});
    if (!history.sprite()) history.SetColor(ui_colors::kCream);
    Label("ChartCaption", history.transform(), {{0, 1}, {60, -30}, {480, 60}, {0, 1}}, "Your total", 40,
          ui_colors::kInk, engine::TextAnchor::MiddleLeft);
    board.chartHeight = 250;
    for (int i = 0; i < platform::DesktopLeaderboard::kHistory; ++i) {
        auto& bar = Element("Bar" + std::to_string(i + 1), history.transform(),
                            {{0, 0}, {64.0f + i * 40.0f, 60}, {28, 10}, {0, 0}});
        auto& fill = bar.AddComponent<engine::Image>();
        fill.SetColor(ui_colors::kScorePink);
        fill.SetRaycastTarget(false);
        board.chartBars.emplace_back(engine::RectTransform::Of(bar));
    }
    Label("LastCaption", history.transform(), {{1, 1}, {-60, -30}, {380, 60}, {1, 1}}, "Last reports", 40,
          ui_colors::kInk, engine::TextAnchor::MiddleRight);
    for (int i = 0; i < 5; ++i)
        board.historyLines.emplace_back(&Label("Last" + std::to_string(i + 1), history.transform(),
                                               {{1, 1}, {-60, -100.0f - i * 58.0f}, {400, 56}, {1, 1}}, "",
                                               38, ui_colors::kInk, engine::TextAnchor::MiddleRight));
}
}  // namespace

void RegisterServiceScreens() {
    RegisterUiTemplate(platform::DesktopLeaderboard::kScreenTemplate, BuildLeaderboard);
}

}  // namespace content
