// A long autoplay over every level, round after round, in one runtime, for M minutes of game time: after each
// level it prints the resident memory, the heap in use and the part of the heap that the leaderboard's
// database holds as its page cache; at the end, how much they grew from the end of the first round (every
// level and its world's assets loaded once by then) and from the end of the first level. Headless frames are
// as fast as the machine goes, so 30 minutes of play take seconds; with --window the same frames (1/60 s
// each) are drawn in a window, as a player's game draws them, GPU uploads and driver included. The database
// keeps a row for every score reported, so its cache fills up to its limit (2 MB) over a long run by design;
// the game's own share is what must not grow: exit 1 when, from the first round to the end, the heap without
// the database's cache grew by 1 % or more, or the resident memory without it by 2 % or more (in a window,
// which plays three rounds at least: the mean at the ends of the later half of the rounds after the first
// against that of the earlier half, by 5 % of the heap or 3 % of the resident memory). In a window it first
// measures the same window bare and then drawing one triangle, and prints the game's peak over both.
//
//   soak_run [--minutes M] [--seed N] [--window WxH]     (default 30 minutes of game time, seed 1, headless)
#include <epoxy/gl.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRuntime.h"
#include "MinimalGl.h"
#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "engine/Runtime.h"
#include "engine/gfx/Window.h"
#include "engine/scene/SceneManager.h"
#include "services/ReleaseSettings.h"
#include "ui/UIManager.h"

namespace {

struct Memory {
    long long residentKb = 0;
    long long heapKb = 0;
    long long databaseKb = 0;
};

Memory Measure() {
    Memory m;
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    m.residentKb = resident * (::sysconf(_SC_PAGESIZE) / 1024);
    const struct mallinfo2 heap = ::mallinfo2();
    m.heapKb = static_cast<long long>((heap.uordblks + heap.hblkhd) / 1024);
    m.databaseKb = static_cast<long long>(sqlite3_memory_used() / 1024);
    return m;
}

// The most resident memory the process has had (VmHWM).
long long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The same window drawing one triangle with the simplest shader for as many frames: what a software
// renderer spends before it can draw anything at all (its shader compiler, code generator and their code,
// about 25 MB), which any program that draws pays and a bare window has not. Returns the peak resident
// memory after it.
long long DrawOneTriangle() {
    const bool es = engine::Window::isGles();
    const std::string version = es ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    const std::string vertex =
        version + "layout(location = 0) in vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
    const std::string fragment = version + "out vec4 c;\nvoid main() { c = vec4(0.4, 0.6, 0.3, 1.0); }\n";
    const GLuint program = bench_support::LinkProgram(vertex.c_str(), fragment.c_str());
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUseProgram(program);
    for (int frame = 0; frame < 300; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        engine::Window::SwapBuffers();
    }
    glUseProgram(0);
    glBindVertexArray(0);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    return PeakResidentKb();
}

double Growth(long long from, long long to) {
    return from > 0 ? 100.0 * static_cast<double>(to - from) / static_cast<double>(from) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 30;
    std::uint64_t seed = 1;
    int width = 0, height = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--minutes")
            minutes = std::strtod(argv[i + 1], nullptr);
        else if (option == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (option == "--window" && std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2)
            width = height = -1;
    }
    if (!(minutes > 0)) {
        std::fprintf(stderr, "soak_run: --minutes must be above 0\n");
        return 2;
    }
    if (width < 0 || (width > 0) != (height > 0)) {
        std::fprintf(stderr, "soak_run: --window takes WxH, such as 540x960\n");
        return 2;
    }
    const bool windowed = width > 0;
    if (windowed) {
        // The smallest machine the game supports, as the windowed benchmarks draw, unless set otherwise.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("LP_NUM_THREADS", "2", 0);
        // A player's game has a sound device and holds its sounds decoded: so does this one, playing into
        // nothing (a machine without sound would leave them out of the figures).
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::WindowOptions options;
        options.width = width;
        options.height = height;
        options.vsync = false;
        std::string error;
        if (!engine::Window::Open(options, &error)) {
            std::fprintf(stderr, "soak_run: no window: %s (run it under scripts/windowed)\n", error.c_str());
            return 1;
        }
    }
    // The same window, bare: cleared and shown for a few seconds' worth of frames before the game starts,
    // so that the driver's own share (buffers, shaders, its threads) is in place when it is measured.
    Memory bare;
    long long barePeakKb = 0, drawingPeakKb = 0;
    if (windowed) {
        for (int frame = 0; frame < 300; ++frame) {
            glClearColor(0.53f, 0.81f, 0.98f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            engine::Window::SwapBuffers();
        }
        bare = Measure();
        barePeakKb = PeakResidentKb();
        drawingPeakKb = DrawOneTriangle();
    }
    struct CloseWindow {
        bool open;
        ~CloseWindow() {
            if (open) engine::Window::Close();
        }
    } closeWindow{windowed};

    bench_support::RuntimeScope runtime(!windowed);
    // As in the program's own autoplay: nobody is there to close an advert.
    game::ReleaseSettings::noAdsFromCommandLine = true;
    content::RegisterContent();
    engine::SceneManager::LoadScene(content::kStartupScene);
    const int levels = game::GameManager::instance
                           ? static_cast<int>(game::GameManager::instance->gameData.LevelInfos.size())
                           : 0;
    if (levels == 0) {
        std::fprintf(stderr, "soak_run: the game did not start\n");
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double gameSeconds = minutes * 60;
    double playedSeconds = 0;
    Memory firstLevel, firstRound, last;
    int round = 0;
    long long played = 0;
    // A windowed run needs rounds to compare after its first (see the end).
    const int leastRounds = windowed ? 3 : 2;
    std::vector<Memory> roundEnds;
    while (playedSeconds < gameSeconds || round < leastRounds) {
        ++round;
        // Each round starts from the main menu, as a player coming back would.
        if (round > 1 && game::UIManager::instance) game::UIManager::instance->OnMainMenu();
        app::AutoPlayer player(1, levels, seed + static_cast<std::uint64_t>(round), 60.0, /*unlockAll=*/true);
        player.onLevelDone = [&](const app::AutoPlayer::Result& r) {
            last = Measure();
            if (played == 0) firstLevel = last;
            ++played;
            playedSeconds += r.simSeconds;
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            std::printf(
                "round=%d level=%d result=%s rss_kb=%lld heap_kb=%lld database_kb=%lld game_s=%.0f "
                "wall_s=%.1f\n",
                round, r.level, r.result.c_str(), last.residentKb, last.heapKb, last.databaseKb,
                playedSeconds, wall);
            std::fflush(stdout);
        };
        while (player.BeforeFrame()) engine::Runtime::Step(engine::Runtime::kHeadlessFrame);
        if (!player.refusal().empty()) {
            std::fprintf(stderr, "soak_run: %s\n", player.refusal().c_str());
            return 1;
        }
        if (round == 1) firstRound = last;
        roundEnds.push_back(last);
    }
    // The game's own share: without the database's cache.
    const auto heap = [](const Memory& m) { return m.heapKb - m.databaseKb; };
    const auto rss = [](const Memory& m) { return m.residentKb - m.databaseKb; };
    std::printf("soak: %s, %d rounds, %lld levels, %.1f minutes of game time in %.1f s of wall time\n",
                windowed ? "windowed" : "headless", round, played, playedSeconds / 60,
                std::chrono::duration<double>(Clock::now() - start).count());
    std::printf(
        "soak: heap_kb after the first level %lld, after the first round %lld, at the end %lld; "
        "rss_kb after the first level %lld, after the first round %lld, at the end %lld, at most %lld; "
        "database_kb at the end %lld\n",
        firstLevel.heapKb, firstRound.heapKb, last.heapKb, firstLevel.residentKb, firstRound.residentKb,
        last.residentKb, PeakResidentKb(), last.databaseKb);
    if (windowed)
        std::printf(
            "soak: the bare window before the game: rss_kb %lld (at most %lld), heap_kb %lld; the game's "
            "peak "
            "rss is %.2f times the bare window's\n",
            bare.residentKb, barePeakKb, bare.heapKb,
            static_cast<double>(PeakResidentKb()) / static_cast<double>(std::max(1LL, barePeakKb)));
    if (windowed)
        std::printf(
            "soak: the same window drawing one triangle with a one-line shader: rss_kb at most %lld; the "
            "game's peak rss is %.2f times that\n",
            drawingPeakKb,
            static_cast<double>(PeakResidentKb()) / static_cast<double>(std::max(1LL, drawingPeakKb)));
    // Levels of other worlds load their own assets, which stay cached: the first round is when every level
    // has been loaded once, and the end (the last level again) is measured against it.
    double heapGrowth = Growth(heap(firstRound), heap(last));
    double rssGrowth = Growth(rss(firstRound), rss(last));
    std::printf(
        "soak: without the database's cache, from the first round to the end: heap %.2f %%, rss %.2f %%; "
        "from the first level to the end: heap %.2f %%, rss %.2f %%\n",
        heapGrowth, rssGrowth, Growth(heap(firstLevel), heap(last)), Growth(rss(firstLevel), rss(last)));
    if (windowed) {
        // In a window the driver's share of the heap steps up after the first round (what it compiles and
        // keeps for the draws) and then swings by a few per cent from round to round. A leak grows with the
        // rounds, so the later half of the rounds after the first is measured against the earlier half.
        const std::size_t after = roundEnds.size() - 1, half = after / 2;
        auto mean = [&](std::size_t from, std::size_t to, auto part) {
            double sum = 0;
            for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(part(roundEnds[i]));
            return static_cast<long long>(sum / static_cast<double>(to - from));
        };
        heapGrowth = Growth(mean(1, 1 + half, heap), mean(1 + half, roundEnds.size(), heap));
        rssGrowth = Growth(mean(1, 1 + half, rss), mean(1 + half, roundEnds.size(), rss));
        std::printf(
            "soak: without the database's cache, rounds %zu to %zu against rounds 2 to %zu (mean at their "
            "ends): "
            "heap %.2f %%, rss %.2f %%\n",
            2 + half, roundEnds.size(), 1 + half, heapGrowth, rssGrowth);
    }
    // The window's limits leave room for the driver's swing (the heap at the ends of single rounds after the
    // first lies up to 5.5 % apart).
    const double heapLimit = windowed ? 5.0 : 1.0, rssLimit = windowed ? 3.0 : 2.0;
    return rssGrowth < rssLimit && heapGrowth < heapLimit ? 0 : 1;
}
