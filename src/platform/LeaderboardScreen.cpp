/*
 * Fills the leaderboard's scene-set widgets from one BoardView. Show writes the ranks, the
 * player's best, the history lines and the chart in one pass and keeps nothing of the view, so
 * newer data needs another call. Each widget is tested before use, so a scene may leave some out.
 * Close destroys the game object, and OnDestroy then clears the shared instance.
 */
#include "platform/LeaderboardScreen.h"

#include <algorithm>
#include <ctime>

#include "platform/ScreenKeys.h"

namespace platform {

namespace {
std::string Day(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d %b %H:%M", &local);
    return text;
}
}  // namespace

void LeaderboardScreen::Awake() {
    instance = this;
    ScreenKeys::Take(*this, [self = engine::Ref<LeaderboardScreen>(this)] {
        if (self) self->Close();
    });
}

void LeaderboardScreen::OnDestroy() {
    // If a newer screen has registered itself in Awake meanwhile, its entry stays.
    if (instance.Get() == this) instance.Reset();
}

void LeaderboardScreen::Show(const BoardView& view) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const bool used = i < view.top.size();
        if (row.line) row.line->SetActive(used);
        if (!used) continue;
        const BoardEntry& entry = view.top[i];
        if (row.rank) row.rank->SetText(std::to_string(entry.rank));
        if (row.name) row.name->SetText(entry.player);
        if (row.score) row.score->SetText(std::to_string(entry.score));
        if (row.highlight) row.highlight->SetActive(entry.player == view.player);
    }
    if (emptyNote) emptyNote->gameObject().SetActive(view.top.empty());
    if (ownBest)
        ownBest->SetText(view.own ? "Your best: " + std::to_string(view.own->score) + "  (rank " +
                                        std::to_string(view.own->rank) + ")"
                                  : "Win a level to get on the board!");
    if (whereNote) {
        whereNote->SetText(view.where);
        whereNote->gameObject().SetActive(!view.where.empty());
    }
    if (historyCaption) historyCaption->SetText(view.around.empty() ? "Last reports" : "Around you");
    if (chartCaption) chartCaption->gameObject().SetActive(view.around.empty());
    for (std::size_t i = 0; i < historyLines.size(); ++i) {
        if (!historyLines[i]) continue;
        // Lines around the player replace the reports entirely; the two are never mixed, and spare
        // lines are blanked.
        if (!view.around.empty()) {
            historyLines[i]->SetText(i < view.around.size() ? view.around[i] : "");
            continue;
        }
        historyLines[i]->SetText(i < view.recent.size()
                                     ? Day(view.recent[i].time) + "   " + std::to_string(view.recent[i].score)
                                     : "");
    }
    // The chart: the running total at each report, oldest at the left, the highest filling the height.
    std::int64_t highest = 1;
    // Starting from 1 keeps the division below defined when there is no score above zero.
    for (const StoredReport& report : view.recent) highest = std::max(highest, report.score);
    const std::size_t shown = std::min(view.recent.size(), chartBars.size());
    for (std::size_t i = 0; i < chartBars.size(); ++i) {
        if (!chartBars[i]) continue;
        const bool used = i < shown;
        chartBars[i]->gameObject().SetActive(used);
        if (!used) continue;
        // Reports come newest first, so the index runs backwards: with 3 shown, bar 0 takes
        // recent[2] and bar 2 takes recent[0].
        const StoredReport& report = view.recent[shown - 1 - i];
        // With a chartHeight of 200 and a highest of 400, a score of 100 gives 50; a score of 4
        // would give 2 and is raised to 6 to stay visible.
        const float height = std::max(6.0f, chartHeight * static_cast<float>(report.score) / highest);
        chartBars[i]->SetSizeDelta({chartBars[i]->sizeDelta().x, height});
    }
}

void LeaderboardScreen::Close() {
    Destroy(&gameObject());
}

}  // namespace platform
