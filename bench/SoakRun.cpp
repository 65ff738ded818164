// A long headless autoplay over every level, round after round, in one runtime: after each level it prints
// the resident memory, the heap in use and the part of the heap that the leaderboard's database holds as its
// page cache; at the end, how much they grew from the end of the first round (everything has been loaded
// once by then). The database keeps a row for every score reported, so its cache fills up to its limit (2 MB)
// over a long run by design; the game's own share is what must not grow: exit 1 when the resident memory or
// the heap, each without the database's cache, grew by 2 % or more.
//
//   soak_run [--minutes M] [--seed N]     (default 30 minutes, seed 1)
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchRuntime.h"
#include "app/AutoPlayer.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "engine/Runtime.h"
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

double Growth(long long from, long long to) {
    return from > 0 ? 100.0 * static_cast<double>(to - from) / static_cast<double>(from) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    double minutes = 30;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--minutes")
            minutes = std::strtod(argv[i + 1], nullptr);
        else if (option == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    if (!(minutes > 0)) {
        std::fprintf(stderr, "soak_run: --minutes must be above 0\n");
        return 2;
    }

    bench_support::RuntimeScope runtime;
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
    const auto end = start + std::chrono::duration<double>(minutes * 60);
    Memory baseline, last;
    int round = 0;
    long long played = 0;
    while (Clock::now() < end) {
        ++round;
        // Each round starts from the main menu, as a player coming back would.
        if (round > 1 && game::UIManager::instance) game::UIManager::instance->OnMainMenu();
        app::AutoPlayer player(1, levels, seed + static_cast<std::uint64_t>(round), 60.0, /*unlockAll=*/true);
        player.onLevelDone = [&](const app::AutoPlayer::Result& r) {
            last = Measure();
            ++played;
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            std::printf("round=%d level=%d result=%s rss_kb=%lld heap_kb=%lld database_kb=%lld wall_s=%.0f\n",
                        round, r.level, r.result.c_str(), last.residentKb, last.heapKb, last.databaseKb,
                        wall);
            std::fflush(stdout);
        };
        while (player.BeforeFrame()) engine::Runtime::Step();
        if (!player.refusal().empty()) {
            std::fprintf(stderr, "soak_run: %s\n", player.refusal().c_str());
            return 1;
        }
        if (round == 1) baseline = last;
    }
    const double rssGrowth =
        Growth(baseline.residentKb - baseline.databaseKb, last.residentKb - last.databaseKb);
    const double heapGrowth = Growth(baseline.heapKb - baseline.databaseKb, last.heapKb - last.databaseKb);
    std::printf(
        "soak: %d rounds, %lld levels in %.1f minutes; after round 1 rss_kb=%lld heap_kb=%lld "
        "database_kb=%lld, "
        "at the end rss_kb=%lld heap_kb=%lld database_kb=%lld; without the database's cache: growth rss %.2f "
        "%%, "
        "heap %.2f %%; with it: rss %.2f %%, heap %.2f %%\n",
        round, played, std::chrono::duration<double>(Clock::now() - start).count() / 60, baseline.residentKb,
        baseline.heapKb, baseline.databaseKb, last.residentKb, last.heapKb, last.databaseKb, rssGrowth,
        heapGrowth, Growth(baseline.residentKb, last.residentKb), Growth(baseline.heapKb, last.heapKb));
    return rssGrowth < 2.0 && heapGrowth < 2.0 ? 0 : 1;
}
