/*
 * Feeds argument lists to the command-line parser and checks the outcome. An unset `exitCode`
 * means the program should go on with `options`; a set one means it should stop with that code, 0
 * for an answered question and 2 for bad input, and `message` holds the text to print. The last
 * test covers `FrameLimit`, which turns the parsed frame and time limits into one number of
 * frames.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the program name in front, as in a real `argv`, so the tests list only options. No null
// pointer ends the array, so the count is what bounds it.
app::ParsedCommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "grumpel");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(Options, ReadsEveryOption) {
    auto p = Parse({"--headless", "--data-dir", "/tmp/d", "--cache-dir", "/tmp/c", "--config-dir", "/tmp/s",
                    "--frames", "10", "--seed", "7", "--log-level", "ERROR", "--no-ads", "--gles"});
    ASSERT_FALSE(p.exitCode) << p.message;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.dataDir, "/tmp/d");
    EXPECT_EQ(p.options.cacheDir, "/tmp/c");
    EXPECT_EQ(p.options.configDir, "/tmp/s");
    EXPECT_TRUE(p.options.noAds);
    EXPECT_EQ(p.options.frames, 10);
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_EQ(p.options.logLevel, engine::LogLevel::Error);
    EXPECT_TRUE(p.options.gles);
    EXPECT_FALSE(Parse({}).options.gles);
    // The temporary string lives until the whole check has been evaluated, so the pointer stays
    // valid while it is parsed. 0 is a real choice here, distinct from the unset value checked
    // below.
    for (int samples : {0, 2, 4})
        EXPECT_EQ(Parse({"--msaa", std::to_string(samples).c_str()}).options.msaa, samples);
    EXPECT_FALSE(Parse({}).options.msaa) << "the renderer decides";
}

// The manual page is made from these two answers.
TEST(Options, HelpAndVersionAnswerWithCode0) {
    for (const char* flag : {"--help", "--version"}) {
        auto p = Parse({flag});
        ASSERT_TRUE(p.exitCode) << flag;
        EXPECT_EQ(*p.exitCode, 0) << flag;
        // Finding the text at position 0 means the message starts with it. One side is made a
        // `std::string` so that the characters are compared and not the pointers.
        EXPECT_EQ(p.message.rfind(flag == std::string("--help") ? "Grumpel Mate" : "grumpel ", 0), 0u)
            << p.message;
    }
}

TEST(Options, BadInputGivesOneLineAndCode2) {
    // Options that need a partner appear both alone and with the partner but a bad value, so that
    // each rule is reached. `--levels 1-2` is a valid range that fails only for want of
    // `--autoplay`, while `--autoplay --levels 3-2` fails because the range runs backwards.
    // Likewise `--msaa 4` is accepted by itself and refused only together with `--headless`.
    for (auto args : std::vector<std::vector<const char*>>{
             {"--nope"},
             {"--frames", "0"},
             {"--seconds", "x"},
             {"--log-level", "chatty"},
             {"--seed"},
             {"--window", "540"},
             {"--window", "0x960"},
             {"--window", "540x960x2"},
             {"--window", "99999x10"},
             {"--screenshot", "a.png"},  // which frame? no limit given
             {"--headless", "--screenshot", "a.png", "--frames", "2"},
             {"--levels", "1-2"},  // without --autoplay
             {"--autoplay", "--levels", "0-2"},
             {"--autoplay", "--levels", "3-2"},
             {"--autoplay", "--levels", "1-"},
             {"--autoplay", "--levels", "a"},
             {"--seeds", "5"},  // without --report-difficulty
             {"--format", "csv"},
             {"--report-difficulty", "--seeds", "0"},
             {"--report-difficulty", "--format", "xml"},
             {"--report-difficulty", "--autoplay"},
             {"--report-difficulty", "--data-dir", "/tmp/mine"},  // its runs never touch a player's data
             {"--level", "0"},
             {"--autoplay", "--level", "2"},
             {"--camera-image", "/no/such/picture.jpg"},
             {"--camera-rotation", "90"},  // without a virtual camera
             {"--camera-image", ".", "--camera-rotation", "45"},
             {"--gender", "female"},  // without --autocapture
             {"--autocapture", "--gender", "robot"},
             {"--autocapture", "--autoplay"},
             {"--autocapture", "--drag", "10,5"},  // without a picture
             {"--gallery-image", "a.png", "--zoom-steps", "2"},
             {"--autocapture", "--gallery-image", "a.png", "--drag", "10"},
             {"--autocapture", "--gallery-image", "a.png", "--drag", "1,x"},
             {"--autocapture", "--gallery-image", "a.png", "--zoom-steps", "101"},
             {"--safe-area", "0,44,540"},
             {"--safe-area", "0,44,540,0"},
             {"--safe-area", "-1,44,540,900"},
             {"--safe-area", "0,44,540,1082"},  // taller than 540x960
             {"--safe-area", "0;44;540;900"},
             {"--msaa", "3"},
             {"--msaa", "8"},
             {"--msaa", "-1"},
             {"--headless", "--msaa", "4"}}) {
        auto p = Parse(args);
        ASSERT_TRUE(p.exitCode) << args[0];
        EXPECT_EQ(*p.exitCode, 2) << args[0];
        // The message must stay on one line and carry the program's name in front, whatever the
        // mistake was.
        EXPECT_EQ(p.message.find('\n'), std::string::npos) << p.message;
        EXPECT_EQ(p.message.rfind("grumpel: ", 0), 0u) << p.message;
    }
}

TEST(Options, WindowSizeAndScreenshot) {
    // A capital X separates the sizes as well as a small one. The frame limit is needed here,
    // since a screenshot without one is refused.
    auto p = Parse({"--window", "720X1280", "--screenshot", "shot.png", "--frames", "3"});
    ASSERT_FALSE(p.exitCode) << p.message;
    EXPECT_EQ(p.options.windowWidth, 720);
    EXPECT_EQ(p.options.windowHeight, 1280);
    EXPECT_EQ(p.options.screenshot, "shot.png");
    auto defaults = Parse({});
    EXPECT_EQ(defaults.options.windowWidth, 540);
    EXPECT_EQ(defaults.options.windowHeight, 960);
}

// A phone's notch-free part of the window; a resized window keeps the strips it leaves at each edge.
TEST(Options, SafeAreaInsideTheWindow) {
    // The area ends at 44 + 1082 = 1126 of 1170, which leaves strips of 44 at both the top and the
    // bottom and none at the sides.
    auto p = Parse({"--window", "540x1170", "--safe-area", "0,44,540,1082"});
    ASSERT_FALSE(p.exitCode) << p.message;
    ASSERT_TRUE(p.options.safeArea);
    EXPECT_EQ(*p.options.safeArea, (engine::Rect{0, 44, 540, 1082}));
    EXPECT_EQ(app::SafeAreaFor(p.options, 540, 1170), (engine::Rect{0, 44, 540, 1082}));
    // The strips keep their size while the area takes up the change: the width becomes 600 - 0 - 0
    // = 600 and the height 1300 - 44 - 44 = 1212.
    EXPECT_EQ(app::SafeAreaFor(p.options, 600, 1300), (engine::Rect{0, 44, 600, 1212}));
    EXPECT_EQ(app::SafeAreaFor(Parse({}).options, 540, 960), (engine::Rect{0, 0, 540, 960}))
        << "the whole window";
    EXPECT_EQ(app::ParseSafeArea("10.5,0,500,900"), (engine::Rect{10.5f, 0, 500, 900}));
}

// A single number stands for a range of one level, so "3" gives the pair 3 and 3, and equal ends
// are allowed. Without `--levels` the autoplay plays level 1 only.
TEST(Options, AutoplayLevels) {
    struct Case {
        const char* text;
        std::pair<int, int> levels;
    } cases[] = {{"3", {3, 3}}, {"1-6", {1, 6}}, {"2-2", {2, 2}}};
    for (const Case& c : cases) {
        auto p = Parse({"--headless", "--autoplay", "--levels", c.text});
        ASSERT_FALSE(p.exitCode) << p.message;
        EXPECT_TRUE(p.options.autoplay);
        EXPECT_EQ(p.options.levels, c.levels) << c.text;
    }
    auto plain = Parse({"--autoplay"});
    EXPECT_EQ(plain.options.levels, (std::pair{1, 1}));
    // `--level` fills a field of its own and does not touch the autoplay's range; the two options
    // cannot be combined.
    EXPECT_EQ(Parse({"--level", "3"}).options.startLevel, 3);
}

TEST(Options, DifficultyReport) {
    auto p = Parse({"--report-difficulty", "--levels", "2-4", "--seeds", "7", "--format", "csv"});
    ASSERT_FALSE(p.exitCode) << p.message;
    EXPECT_TRUE(p.options.reportDifficulty);
    // `levels` holds a pair even when the option is absent, so this flag is what tells a chosen
    // range from the default.
    EXPECT_TRUE(p.options.levelsGiven);
    EXPECT_EQ(p.options.levels, (std::pair{2, 4}));
    EXPECT_EQ(p.options.reportSeeds, 7);
    EXPECT_EQ(p.options.reportFormat, "csv");
    auto plain = Parse({"--headless", "--report-difficulty"});
    ASSERT_FALSE(plain.exitCode) << plain.message;
    EXPECT_FALSE(plain.options.levelsGiven) << "every level of the design data";
    EXPECT_EQ(plain.options.reportSeeds, 50);
    EXPECT_EQ(plain.options.reportFormat, "markdown");
}

TEST(Options, VirtualCamerasAndAutocapture) {
    // Repeating `--camera-image` adds to the list in the order given. The directories "." and ".."
    // serve as paths that are sure to exist, because a missing path is refused.
    auto p = Parse({"--camera-image", ".", "--camera-image", "..", "--camera-rotation", "270",
                    "--autocapture", "--gender", "female"});
    ASSERT_FALSE(p.exitCode) << p.message;
    EXPECT_EQ(p.options.cameraImages, (std::vector<std::filesystem::path>{".", ".."}));
    EXPECT_EQ(p.options.cameraRotation, 270);
    EXPECT_TRUE(p.options.autocapture);
    EXPECT_EQ(p.options.gender, "female");
    EXPECT_EQ(Parse({"--autocapture"}).options.gender, "male");
    // Values may begin with a minus sign and still be read as values, not as options; an explicit
    // plus is accepted too.
    p = Parse({"--autocapture", "--gallery-image", "a.png", "--drag", "-120,+40", "--zoom-steps", "-3"});
    ASSERT_FALSE(p.exitCode) << p.message;
    EXPECT_EQ(p.options.galleryImage, "a.png");
    EXPECT_EQ(p.options.drag, engine::Vec2(-120, 40));
    EXPECT_EQ(p.options.zoomSteps, -3);
}

// Looks for one option's name in the help text, so an answer with the right code but no list of
// options would fail.
TEST(Options, HelpExitsZero) {
    auto p = Parse({"--help"});
    ASSERT_TRUE(p.exitCode);
    EXPECT_EQ(*p.exitCode, 0);
    EXPECT_NE(p.message.find("--seconds"), std::string::npos);
}

TEST(Options, FrameLimitFromFramesOrSeconds) {
    // With no limit given there is none. At 60 frames a second 2.0 seconds make 120 frames, and
    // 0.01 seconds, only 0.6 of a frame, still gives 1. When both are given the smaller wins: 500
    // frames against 120 gives 120, and 60 against 120 gives 60.
    struct Case {
        std::optional<std::int64_t> frames;
        std::optional<double> seconds;
        std::optional<std::int64_t> expected;
    } cases[] = {{{}, {}, {}}, {30, {}, 30}, {{}, 2.0, 120}, {{}, 0.01, 1}, {500, 2.0, 120}, {60, 2.0, 60}};
    for (const Case& c : cases) {
        app::Options o;
        o.frames = c.frames;
        o.seconds = c.seconds;
        EXPECT_EQ(app::FrameLimit(o, 1.0 / 60.0), c.expected);
    }
}

}  // namespace
