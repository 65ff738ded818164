/*
 * Drives a real board process over HTTP and checks what it answers to good, forged, repeated,
 * malformed and too frequent requests. A test starts the server with the options it needs,
 * registers devices, submits recorded runs, waits for their verdicts and then reads the boards.
 * Start has to come before Device, because a client takes its address from the running server.
 * Each test gets its own directory and database, and the whole set runs once per kind of store.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "BoardClient.h"
#include "BoardProcess.h"
#include "BoardStores.h"
#include "PlayedRuns.h"
#include "Store.h"
#include "platform/BoardProtocol.h"

namespace {

using board::BoardClient;
using board_testing::PlayedRun;
using replay::RunEvent;
using replay::RunRecord;

// The process id keeps test programs running side by side apart, and the counter keeps the tests
// within one apart: process 4242 gets board-test-4242-1, then board-test-4242-2. Clearing the path
// first drops what an earlier process with the same id may have left.
std::filesystem::path FreshDir() {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("board-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A board on loopback over the store of the test's parameter.
class Board : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        dir = FreshDir();
        db = std::make_unique<board_testing::FreshDatabase>(GetParam(), dir);
        ASSERT_FALSE(db->url().empty());
    }
    void TearDown() override {
        // The server is stopped before the directory it works in is removed; a removal that fails
        // is ignored rather than thrown.
        server.Kill();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Called again after a Kill, it serves the same database with the same key file, so only the
    // options differ. The short suspect time is what lets the forgery test submit again after 250
    // ms.
    void Start(std::vector<std::string> extra = {}) {
        extra.insert(extra.end(), {"--work-dir", (dir / "work").string(), "--suspect-seconds", "0.2"});
        ASSERT_TRUE(server.Start(db->url(), dir / "board.key", extra));
    }
    BoardClient Device(const std::string& name) {
        BoardClient client(server.url());
        const auto reply = client.Register(name);
        // A failed registration is reported but does not end the test here: the ASSERT macros need
        // a function that returns void, and this one returns the client.
        EXPECT_EQ(reply.status, 201) << reply.body.dump();
        return client;
    }
    std::string RunId() { return board::RandomHex(16); }
    // The run's status once the verifiers are done with it.
    std::string Verdict(BoardClient& client, const std::string& run) {
        // 600 looks 50 ms apart give the verifiers about 30 seconds. Running out returns a text
        // that matches no status, so the caller's comparison fails and shows why.
        for (int i = 0; i < 600; ++i) {
            const auto reply = client.Get("/v1/runs/" + run);
            // An answer without a status, such as an error, reads as an empty string and ends the
            // wait at once instead of using up the 30 seconds.
            const std::string status = reply.body.value("status", "");
            if (status != "queued" && status != "verifying") return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "still waiting";
    }
    std::filesystem::path dir;
    std::unique_ptr<board_testing::FreshDatabase> db;
    board_testing::BoardProcess server;
};

// Two players' runs are replayed and ranked: the total, the week's and level 1's boards, the ranks around
// each player and a player's history; a lost run is verified and ranks nowhere.
TEST_P(Board, VerifiedRunsAreRankedOnEveryBoard) {
    const RunRecord& aimed = PlayedRun(0);
    const RunRecord& paused = PlayedRun(1);
    const RunRecord& lost = PlayedRun(2);
    // The expected ranks below rest on these outcomes, so a change in the recorded runs stops the
    // test here and not at a puzzling score.
    ASSERT_TRUE(aimed.claim.won && paused.claim.won && !lost.claim.won);
    Start({"--verifiers", "2"});
    BoardClient ann = Device("Ann"), bob = Device("Bob 2");
    const std::string a = RunId(), b1 = RunId(), b2 = RunId(), c = RunId();
    EXPECT_EQ(ann.Submit(a, aimed.Serialize()).status, 202);
    EXPECT_EQ(bob.Submit(b1, paused.Serialize()).status, 202);
    EXPECT_EQ(bob.Submit(b2, aimed.Serialize()).status, 202);
    EXPECT_EQ(bob.Submit(c, lost.Serialize()).status, 202);
    // Ann asks for Bob's runs as well as her own: a run's status can be read by a device that did
    // not send it.
    for (const auto& run : {a, b1, b2, c}) EXPECT_EQ(Verdict(ann, run), "verified");

    // Bob won level 1 twice: his total is both scores, his best the higher.
    for (const char* name : {"total", "weekly"}) {
        const auto top = ann.Get(std::string("/v1/boards/") + name + "?top=10");
        ASSERT_EQ(top.status, 200) << name;
        ASSERT_EQ(top.body["entries"].size(), 2u) << name << ": " << top.body.dump();
        EXPECT_EQ(top.body["entries"][0]["player"], bob.device()) << name;
        EXPECT_EQ(top.body["entries"][0]["name"], "Bob 2") << name;
        // The boards add up a player's won runs. If aimed scored 300 and paused 200, Bob would
        // have 500 and Ann 300, which puts Bob first; the lost run adds nothing.
        EXPECT_EQ(top.body["entries"][0]["score"], aimed.claim.score + paused.claim.score) << name;
        EXPECT_EQ(top.body["entries"][1]["player"], ann.device()) << name;
        EXPECT_EQ(top.body["entries"][1]["score"], aimed.claim.score) << name;
        EXPECT_EQ(top.body["entries"][1]["rank"], 2) << name;
    }
    const auto best = ann.Get("/v1/boards/level-1");
    ASSERT_EQ(best.body["entries"].size(), 2u);
    // A level's board takes each player's best run instead of the sum. When aimed is the higher
    // score, Ann and Bob share that best, so only the score of the first row is checked and not
    // whose it is.
    EXPECT_EQ(best.body["entries"][0]["score"], std::max(aimed.claim.score, paused.claim.score));
    EXPECT_TRUE(ann.Get("/v1/boards/weekly").body.contains("resets_at"));
    EXPECT_TRUE(ann.Get("/v1/boards/level-2").body["entries"].empty());
    // The span counts neighbours on each side. Ann is second of two, so a span of 1 gives Bob and
    // herself, with nobody below her, and a span of 0 leaves just her own row.
    EXPECT_EQ(ann.Get("/v1/boards/total/around/" + ann.device() + "?span=1").body["entries"].size(), 2u);
    const auto mine = ann.Get("/v1/boards/total/around/" + ann.device() + "?span=0").body["entries"];
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["rank"], 2);
    const auto history = bob.Get("/v1/players/" + bob.device() + "/runs");
    // Bob's history holds all three of his runs, the lost one included, although that one is on no
    // board.
    ASSERT_EQ(history.body["runs"].size(), 3u);
    EXPECT_EQ(history.body["runs"][0]["status"], "verified");
    EXPECT_FALSE(history.body["runs"][0].contains("record")) << "a history does not hand out records";
}

// Changed records (a higher score, a touch moved, a frame changed) are refused and counted against their
// device; at the third the device is banned. None of them reaches a board.
TEST_P(Board, ForgedRunsAreRefusedAndTheirDeviceBanned) {
    const RunRecord& played = PlayedRun(0);
    std::size_t down = 0;
    // Looks for the first finger landing in the second half of the run. Zero stands for not found,
    // which cannot clash with a real hit as long as the search starts past index 0.
    for (std::size_t i = played.events.size() / 2; i < played.events.size() && !down; ++i)
        if (played.events[i].kind == RunEvent::Kind::Down) down = i;
    ASSERT_GT(down, 0u);
    Start();
    BoardClient eve = Device("Eve");
    const std::function<void(RunRecord&)> forgeries[] = {
        [](RunRecord& r) { r.claim.score += 10; },
        [&](RunRecord& r) {
            // Moves one whole touch, from its Down up to but not including its Up, by the same
            // amount; the claim stays as it was, so the replay has to notice the difference.
            for (std::size_t i = down; i < r.events.size() && r.events[i].kind != RunEvent::Kind::Up; ++i)
                r.events[i].y += 4 * 300;
        },
        [&](RunRecord& r) {
            // Shifts each event from the chosen touch on by 7 frames, capped at the end frame so
            // that none falls after the run. With an end frame of 1000, 990 becomes 997 and 996
            // becomes 1000, so the events stay in order.
            for (std::size_t i = down; i < r.events.size(); ++i)
                r.events[i].frame = std::min(r.events[i].frame + 7, r.claim.endFrame);
        },
    };
    int n = 0;
    for (const auto& forge : forgeries) {
        RunRecord forged = played;
        forge(forged);
        const std::string run = RunId();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));  // a suspect device's pace
        // A forgery that reads as a proper record is accepted for checking like an honest run; the
        // refusal comes later, from the verdict. Waiting for that verdict in each round also makes
        // sure it has been counted before the next submission.
        ASSERT_EQ(eve.Submit(run, forged.Serialize()).status, 202) << "forgery " << n;
        EXPECT_EQ(Verdict(eve, run), "refused") << "forgery " << n;
        EXPECT_NE(eve.Get("/v1/runs/" + run).body.value("problem", ""), "") << "forgery " << n;
        ++n;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    // The record sent here is the genuine one, so the 403 can only be about the device and not
    // about the run.
    const auto banned = eve.Submit(RunId(), played.Serialize());
    EXPECT_EQ(banned.status, 403) << banned.body.dump();
    EXPECT_TRUE(banned.body.contains("error"));
    EXPECT_TRUE(eve.Get("/v1/boards/total").body["entries"].empty());
}

// A run recorded by a build the board has no verifier for is kept as unverified and shown on a list of its
// own, never on the boards.
TEST_P(Board, RunsOfAnotherBuildAreKeptApartAsUnverified) {
    RunRecord other = PlayedRun(0);
    // Only the build id changes, on a copy; the events and the claim remain those of a run that
    // would otherwise verify.
    other.buildId = "0.0.9-elsewhere";
    Start();
    BoardClient kim = Device("Kim");
    const std::string run = RunId();
    const auto reply = kim.Submit(run, other.Serialize());
    ASSERT_EQ(reply.status, 202);
    // The answer to the submission already says so, since no verifier will take the run, and the
    // test need not wait for a verdict.
    EXPECT_EQ(reply.body["status"], "unverified");
    const auto list = kim.Get("/v1/unverified");
    ASSERT_EQ(list.body["runs"].size(), 1u);
    EXPECT_EQ(list.body["runs"][0]["run"], run);
    EXPECT_EQ(list.body["runs"][0]["build"], "0.0.9-elsewhere");
    EXPECT_TRUE(kim.Get("/v1/boards/total").body["entries"].empty());
}

// A run sent again (a retry after a lost answer) is kept once; its id cannot be taken by another device.
TEST_P(Board, ARunSentAgainIsKeptOnce) {
    // With no verifiers the run stays queued, so the status expected from the second submission
    // does not depend on timing.
    Start({"--verifiers", "0"});
    BoardClient ann = Device("Ann"), bob = Device("Bob");
    const std::string run = RunId(), bytes = PlayedRun(0).Serialize();
    EXPECT_EQ(ann.Submit(run, bytes).status, 202);
    const auto again = ann.Submit(run, bytes);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body["status"], "queued");
    EXPECT_EQ(bob.Submit(run, bytes).status, 409);
    // Counted in the database itself, as the answers alone would not show a second row.
    board::Store store(db->url(), 1);
    EXPECT_EQ(store.AllRuns().size(), 1u);
}

// Every malformed request gets a 4xx with a JSON error, and the board serves on.
TEST_P(Board, BadRequestsAreRefusedClearly) {
    // The raised device rate keeps Ann's many requests from getting a 429 in place of the error
    // each case is about.
    Start({"--verifiers", "0", "--device-rate", "1000"});
    BoardClient ann = Device("Ann");
    const std::string good = PlayedRun(0).Serialize();
    // Makes a new run id on each call, so a case fails for the fault it names and not for a
    // repeated id.
    auto body = [&](const std::string& record) {
        return nlohmann::json{{"run", RunId()}, {"record", record}}.dump();
    };
    // This nonce is used up by a submission that succeeds; the case that sends it again then
    // differs from a good request in the nonce alone.
    const std::string spent = board::RandomHex(16);
    ASSERT_EQ(ann.Post("/v1/runs", body(board::Base64(good)), true, spent).status, 202);
    BoardClient stranger(server.url());
    // Ann's real device id with a secret that is not hers, so the signature is what fails and not
    // the lookup of the device.
    stranger.UseDevice(ann.device(), std::string(64, 'a'));
    struct Case {
        const char* what;
        int status;
        std::function<BoardClient::Reply()> send;
    };
    // The requests are built when the loop below calls them, not here, so their run ids and the
    // time of the stale one are taken at that moment. The two huge bodies are not JSON either, so
    // their 413 shows that size is judged before content.
    const Case cases[] = {
        {"register: not JSON", 400, [&] { return ann.Post("/v1/devices", "{name: Ann", false); }},
        {"register: not an object", 400, [&] { return ann.Post("/v1/devices", "[1]", false); }},
        {"register: no name", 400, [&] { return ann.Post("/v1/devices", "{}", false); }},
        {"register: a name that is a number", 400,
         [&] { return ann.Post("/v1/devices", R"({"name":7})", false); }},
        {"register: a name with a control character", 400,
         [&] { return ann.Post("/v1/devices", R"({"name":"An\u0007n"})", false); }},
        {"register: a name with a newline", 400,
         [&] { return ann.Post("/v1/devices", R"({"name":"An\nn"})", false); }},
        {"register: a name too long", 400,
         [&] {
             return ann.Post("/v1/devices", nlohmann::json{{"name", std::string(21, 'a')}}.dump(), false);
         }},
        {"register: a name of one letter", 400,
         [&] { return ann.Post("/v1/devices", R"({"name":"A"})", false); }},
        {"register: a huge body", 413,
         [&] { return ann.Post("/v1/devices", std::string(600 * 1024, ' '), false); }},
        {"submit: unsigned", 401, [&] { return ann.Post("/v1/runs", body(board::Base64(good)), false); }},
        {"submit: a wrong secret", 401, [&] { return stranger.Submit(RunId(), good); }},
        {"submit: a nonce sent before", 409,
         [&] { return ann.Post("/v1/runs", body(board::Base64(good)), true, spent); }},
        {"submit: a nonce not hex", 400,
         [&] { return ann.Post("/v1/runs", body(board::Base64(good)), true, "zz"); }},
        {"submit: a time an hour ago", 401,
         [&] {
             return ann.Post("/v1/runs", body(board::Base64(good)), true, {}, std::time(nullptr) - 3600);
         }},
        {"submit: not JSON", 400, [&] { return ann.Post("/v1/runs", "{\"run\":", true); }},
        {"submit: a run id not hex", 400,
         [&] { return ann.Post("/v1/runs", R"({"run":"xyz","record":""})", true); }},
        {"submit: no record", 400,
         [&] {
             return ann.Post("/v1/runs", nlohmann::json{{"run", RunId()}}.dump(), true);
         }},
        {"submit: a record not base64", 400, [&] { return ann.Post("/v1/runs", body("!!!!"), true); }},
        {"submit: a record cut short", 400,
         [&] { return ann.Post("/v1/runs", body(board::Base64(good.substr(0, good.size() - 3))), true); }},
        {"submit: a record garbled", 400,
         [&] {
             // Flips bits in bytes 20, 27, 34 and so on. The mask is not zero, so each of those
             // bytes really changes, while the length and the first 20 bytes stay.
             std::string garbled = good;
             for (std::size_t i = 20; i < garbled.size(); i += 7)
                 garbled[i] = static_cast<char>(garbled[i] ^ 0x5a);
             return ann.Post("/v1/runs", body(board::Base64(garbled)), true);
         }},
        {"submit: not a record", 400,
         [&] { return ann.Post("/v1/runs", body(board::Base64("hello")), true); }},
        {"submit: a huge body", 413,
         [&] { return ann.Post("/v1/runs", std::string(600 * 1024, 'x'), true); }},
        {"read: no such board", 404, [&] { return ann.Get("/v1/boards/monthly"); }},
        {"read: too many", 400, [&] { return ann.Get("/v1/boards/total?top=1000"); }},
        {"read: not a number", 400, [&] { return ann.Get("/v1/boards/total?top=ten"); }},
        {"read: no such run", 404, [&] { return ann.Get("/v1/runs/" + std::string(32, '0')); }},
        {"read: no such path", 404, [&] { return ann.Get("/v1/nothing"); }},
    };
    for (const Case& c : cases) {
        const auto reply = c.send();
        // EXPECT and not ASSERT, so one wrong answer does not keep the remaining cases from being
        // tried.
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.dump();
        EXPECT_TRUE(reply.body.is_object() && reply.body.contains("error"))
            << c.what << ": " << reply.body.dump();
    }
    EXPECT_EQ(ann.Get("/v1/health").status, 200);
}

// Past its limit a device is told to wait; so is an address.
TEST_P(Board, TooManyRequestsAreToldToWait) {
    // The address limit is set high so that the device limit alone decides. At the low device rate
    // the allowance hardly refills during the loop: of 30 submissions 20 pass and 10 are told to
    // wait.
    Start({"--verifiers", "0", "--device-rate", "0.1", "--address-rate", "1000"});
    BoardClient ann = Device("Ann");
    const std::string bytes = PlayedRun(0).Serialize();
    int accepted = 0, waits = 0;
    for (int i = 0; i < 30; ++i) {
        const int status = ann.Submit(RunId(), bytes).status;
        accepted += status == 202;
        waits += status == 429;
    }
    EXPECT_EQ(accepted, 20) << "the burst";
    EXPECT_EQ(waits, 10);
    server.Kill();
    // Now the address limit is the low one. The reader is made after this start to get the new
    // server's address, and it needs no device to read a board: 200 of its 250 reads use up the
    // allowance, and 50 wait.
    Start({"--verifiers", "0", "--address-rate", "0.1"});
    BoardClient reader(server.url());
    int addressWaits = 0;
    for (int i = 0; i < 250; ++i) addressWaits += reader.Get("/v1/boards/total").status == 429;
    EXPECT_EQ(addressWaits, 50);
}

// The weekly board starts empty each period; the all-time board keeps what was won.
TEST_P(Board, TheWeeklyBoardStartsAfreshEachPeriod) {
    // Counting the periods from now gives the run a whole first period: with an origin of 1000 it
    // lasts until 1004. The run has to be verified and read within those four seconds to be seen
    // on the weekly board.
    const long long origin = std::time(nullptr);
    Start({"--week-seconds", "4", "--week-origin", std::to_string(origin)});
    BoardClient ann = Device("Ann");
    const std::string run = RunId();
    ASSERT_EQ(ann.Submit(run, PlayedRun(0).Serialize()).status, 202);
    ASSERT_EQ(Verdict(ann, run), "verified");
    const auto week = ann.Get("/v1/boards/weekly");
    ASSERT_EQ(week.body["entries"].size(), 1u) << week.body.dump();
    const long long resets = week.body["resets_at"].get<long long>();
    EXPECT_EQ(resets, origin + 4);
    while (std::time(nullptr) < resets) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(ann.Get("/v1/boards/weekly").body["entries"].empty());
    EXPECT_EQ(ann.Get("/v1/boards/total").body["entries"].size(), 1u);
}

// Each test runs once per name in the list. GetParam hands the name to FreshDatabase, and the
// lambda puts it at the end of the test's name, so a failure shows which store it concerns.
INSTANTIATE_TEST_SUITE_P(Stores, Board, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
