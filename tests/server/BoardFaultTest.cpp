/*
 * Checks that a board keeps each submission it acknowledged when its own process or its database
 * goes away under load. Client threads submit the same recorded run under fresh ids and note the
 * ids the board accepted, while the test thread causes the outage. Once the threads are joined,
 * the board starts again over the same store, whose contents are compared with the noted ids. One
 * mutex guards both those ids and the server's address.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "BoardClient.h"
#include "BoardProcess.h"
#include "BoardStores.h"
#include "PlayedRuns.h"
#include "Store.h"
#include "platform/BoardProtocol.h"

namespace {

using board::BoardClient;

class BoardFaults : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("board-fault-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = std::make_unique<board_testing::FreshDatabase>(GetParam(), dir);
        ASSERT_FALSE(db->url().empty());
        bytes = board_testing::PlayedRun(0).Serialize();
    }
    void TearDown() override {
        // The server goes first, since it works in the directory removed below; the error code
        // overload keeps a failed removal from throwing.
        server.Kill();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A second call after Kill opens the same store with the same key file, so devices and runs
    // carry over. The high rates keep the submitters from being told to wait.
    bool Start(int verifiers = 1) {
        return server.Start(db->url(), dir / "board.key",
                            {"--verifiers", std::to_string(verifiers), "--connections", "2", "--work-dir",
                             (dir / "work").string(), "--device-rate", "100000", "--address-rate", "100000"});
    }

    // Clients that submit runs until told to stop, each on the board's present address; the runs the board
    // acknowledged are kept.
    void Submitters(int count, const board::BoardClient& device) {
        // `device` is captured by reference, so it has to outlive the threads, which
        // StopSubmitters joins.
        for (int i = 0; i < count; ++i)
            clients.emplace_back([this, &device] {
                while (!stop) {
                    std::string url;
                    {
                        // The kill test holds this mutex from kill to restart, so no client reads
                        // an address in between. The request itself goes out without it, so a kill
                        // can land in the middle of one.
                        std::lock_guard lock(mutex);
                        url = server.url();
                    }
                    BoardClient client(url);
                    client.UseDevice(device.device(), device.secret());
                    const std::string run = board::RandomHex(16);
                    const auto reply = client.Submit(run, bytes);
                    // 202 is a new run and 200 one already kept. A run whose answer was lost is
                    // not noted, though it may be stored.
                    if (reply.status == 202 || reply.status == 200) {
                        std::lock_guard lock(mutex);
                        acknowledged.insert(run);
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(reply.status == 0 ? 2 : 10));
                }
            });
    }
    void StopSubmitters() {
        // Each thread finishes its current pass before its join returns, so an answer in flight is
        // still noted and `acknowledged` can then be read without the mutex.
        stop = true;
        for (auto& t : clients) t.join();
        clients.clear();
    }

    // Every acknowledged run is on the board once and whole, and every run's verdict comes (from a board
    // started again with more verifiers, to be quick).
    void CheckTheBoard() {
        ASSERT_FALSE(acknowledged.empty());
        server.Kill();
        ASSERT_TRUE(Start(4));
        BoardClient reader(server.url());
        board::Store store(db->url(), 1);
        std::vector<std::pair<std::string, std::string>> runs;
        // Up to 1200 looks 50 ms apart, about a minute; if that runs out, the status check below
        // names the runs still waiting.
        for (int i = 0; i < 1200; ++i) {
            runs = store.AllRuns();
            if (std::none_of(runs.begin(), runs.end(), [](const auto& r) { return r.second != "verified"; }))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::set<std::string> ids;
        for (const auto& [id, status] : runs) {
            EXPECT_TRUE(ids.insert(id).second) << "run " << id << " twice";
            EXPECT_EQ(status, "verified") << "run " << id;
            const auto stored = store.FindRun(id);
            ASSERT_TRUE(stored);
            const auto record = board::FromBase64(stored->record);
            ASSERT_TRUE(record) << "run " << id << " is half-written";
            EXPECT_EQ(*record, bytes) << "run " << id << " is half-written";
        }
        for (const std::string& id : acknowledged)
            EXPECT_TRUE(ids.count(id)) << "acknowledged run " << id << " is lost";
        const auto total = reader.Get("/v1/boards/total");
        ASSERT_EQ(total.body["entries"].size(), 1u);
        // Runs stored without an acknowledgement score too, so the sum counts stored ids: 5 stored
        // runs, 4 of them acknowledged, give five times the score.
        EXPECT_EQ(total.body["entries"][0]["score"].get<long long>(),
                  static_cast<long long>(ids.size()) * board_testing::PlayedRun(0).claim.score);
    }

    std::filesystem::path dir;
    std::unique_ptr<board_testing::FreshDatabase> db;
    board_testing::BoardProcess server;
    std::string bytes;
    std::mutex mutex;
    std::set<std::string> acknowledged;
    std::vector<std::thread> clients;
    std::atomic<bool> stop{false};
};

// The server is killed (SIGKILL) 200 times (50 in the sanitizer build) while two clients submit; it starts
// again each time and carries on. No acknowledged run is lost, none is kept twice or half-written, and every
// queued one is verified.
TEST_P(BoardFaults, KilledDuringSubmissionsItLosesNothingAcknowledged) {
    ASSERT_TRUE(Start());
    BoardClient device(server.url());
    ASSERT_EQ(device.Register("Kim").status, 201);
    Submitters(2, device);
    // The fixed seed repeats the same series of waits, 2 to 25 ms, from one execution to the next.
    std::mt19937 random(7);
    int kills = 0;
    for (; kills < BOARD_KILLS; ++kills) {
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 25000)(random)));
        std::lock_guard lock(mutex);
        server.Kill();
        ASSERT_TRUE(Start()) << "the board did not start again after kill " << kills + 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    StopSubmitters();
    EXPECT_EQ(kills, BOARD_KILLS);
    std::printf("%zu runs acknowledged over %d kills\n", acknowledged.size(), kills);
    CheckTheBoard();
}

// PostgreSQL restarts while clients submit: the board answers 503 for the moment it is away (or waits for
// it), loses no acknowledged run and carries on afterwards.
TEST_P(BoardFaults, ADatabaseRestartUnderLoadLosesNothingAcknowledged) {
    if (std::string(GetParam()) != "postgresql") GTEST_SKIP() << "only a database server restarts";
    ASSERT_TRUE(Start());
    BoardClient device(server.url());
    ASSERT_EQ(device.Register("Kim").status, 201);
    Submitters(4, device);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(board_testing::FreshDatabase::postgres()->Restart());
    // Counted once Restart has returned, so growth over the next second shows that submissions are
    // accepted again.
    std::size_t before = 0;
    {
        std::lock_guard lock(mutex);
        before = acknowledged.size();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    StopSubmitters();
    EXPECT_GT(acknowledged.size(), before) << "submissions carry on after the restart";
    CheckTheBoard();
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardFaults, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
