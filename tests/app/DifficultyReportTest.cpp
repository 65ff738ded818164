/*
 * Checks the path from autoplay runs to the difficulty report: a result survives being written as
 * a line and read back, several results add up to one level's summary, and summaries print as
 * Markdown and CSV. Two further tests step a headless harness to see when the autoplay gives up
 * waiting for the main menu.
 */
#include "app/DifficultyReport.h"

#include <gtest/gtest.h>

#include "support/Harness.h"

namespace {

using app::AutoPlayer;

// The level is always 4; counters not passed in keep the defaults of `Result`.
AutoPlayer::Result Outcome(const char* result, long long score, int stars, double seconds, int taken = 0) {
    AutoPlayer::Result r;
    r.level = 4;
    r.result = result;
    r.score = score;
    r.stars = stars;
    r.simSeconds = seconds;
    r.taken = taken;
    return r;
}

TEST(DifficultyReport, ReadsTheAutoplaysLinesBack) {
    AutoPlayer::Result r = Outcome("won", 1234, 2, 31.5, 3);
    r.throws = 40;
    r.eaten = 30;
    r.missed = 7;
    r.frames = 1890;
    const auto back = AutoPlayer::Result::Parse(r.Line());
    ASSERT_TRUE(back) << r.Line();
    // Comparing the printed lines covers each field that the line carries without needing an
    // equality operator on `Result`.
    EXPECT_EQ(back->Line(), r.Line());
    // In turn: nothing, missing fields, a level that is no number, an unknown result, and an
    // ordinary log message.
    for (const char* bad : {"", "level=1",
                            "level=x result=won score=1 stars=1 throws=1 eaten=1 missed=0 taken=0 "
                            "frames=9 sim_s=1.00 wall_s=0.010",
                            "level=1 result=draw score=1 stars=1 throws=1 eaten=1 missed=0 taken=0 frames=9 "
                            "sim_s=1.00 wall_s=0.010",
                            "grumpel: autoplay: level 3 is locked"})
        EXPECT_FALSE(AutoPlayer::Result::Parse(bad)) << bad;
}

TEST(DifficultyReport, SummarizesALevelsRuns) {
    // Sorted, the scores are 300, 500, 900 and 950, so the median is (500 + 900) / 2 = 700. The
    // wins took 20 and 30 seconds, giving 25, and (1 + 4 + 0 + 1) / 4 taken makes 1.5.
    const auto d = app::SummarizeLevel(4, "Beach",
                                       {Outcome("won", 900, 3, 20, 1), Outcome("lost", 300, 0, 12, 4),
                                        Outcome("won", 950, 1, 30), Outcome("timeout", 500, 0, 300, 1)});
    EXPECT_EQ(d.runs, 4);
    EXPECT_EQ(d.wins, 2);
    EXPECT_DOUBLE_EQ(d.winRate(), 50);
    EXPECT_DOUBLE_EQ(d.medianScore, 700) << "the middle two of four";
    EXPECT_DOUBLE_EQ(d.medianSecondsToWin, 25) << "only the won runs count";
    EXPECT_EQ(d.stars[1], 1);
    EXPECT_EQ(d.stars[2], 0);
    EXPECT_EQ(d.stars[3], 1);
    EXPECT_DOUBLE_EQ(d.takenPerRun, 1.5);

    const auto none = app::SummarizeLevel(
        9, "Kitchen", {Outcome("lost", 10, 0, 5), Outcome("lost", 30, 0, 6), Outcome("lost", 20, 0, 7)});
    EXPECT_DOUBLE_EQ(none.medianScore, 20);
    // A negative time means the level was never won; the tables print it as "-" in Markdown and as
    // an empty field in CSV.
    EXPECT_LT(none.medianSecondsToWin, 0);
    const std::string markdown = app::FormatDifficultyTable({d, none}, "markdown");
    EXPECT_NE(markdown.find("| 4 | Beach | 50 % | 700 | 25.0 | 1 / 0 / 1 | 1.5 |\n"), std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("| 9 | Kitchen | 0 % | 20 | - | 0 / 0 / 0 | 0.0 |\n"), std::string::npos)
        << markdown;
    EXPECT_EQ(app::FormatDifficultyTable({d, none}, "csv"),
              "level,world,runs,win_rate,median_score,median_seconds_to_win,stars_1,stars_2,stars_3,"
              "taken_per_run\n4,Beach,4,50.0,700,25.0,1,0,1,1.50\n9,Kitchen,3,0.0,20,,0,0,0,0.00\n");
}

// A game that cannot start shows no menu; the autoplay must stop and say so rather than wait for ever.
TEST(AutoPlayer, StopsWhenTheMainMenuNeverShows) {
    testing_support::Harness harness;  // no scene: nothing ever shows the menu
    AutoPlayer player(1, 1, 1, /*levelTimeLimit=*/2.0);
    int frames = 0;
    // The frame cap turns an endless wait into a failed check instead of a hanging test.
    while (player.BeforeFrame() && frames < 1000) {
        harness.Step();
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_TRUE(player.results().empty());
    EXPECT_NE(player.refusal().find("main menu"), std::string::npos) << player.refusal();
}

// The wait is counted from the autoplay's first frame, not from the runtime's start.
TEST(AutoPlayer, WaitsForTheMenuFromItsOwnFirstFrame) {
    testing_support::Harness harness;
    // Had the wait been measured from the runtime's start, these three seconds would already count
    // against it.
    harness.AdvanceGameSeconds(3.0);
    AutoPlayer player(1, 1, 1, /*levelTimeLimit=*/2.0, /*unlockAll=*/true);
    harness.LoadScene("Startup");
    int frames = 0;
    while (player.BeforeFrame() && frames < 2000) {
        harness.Step();
        ++frames;
    }
    EXPECT_EQ(player.refusal(), "");
    // An empty refusal would also fit a loop cut off at its cap; the result shows that a run was
    // recorded.
    EXPECT_EQ(player.results().size(), 1u);
}

}  // namespace
