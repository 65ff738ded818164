/*
 * Sends runs to the online board and reads its standings, with the network calls kept on one
 * worker thread. Report writes a run to the outbox and wakes the worker; Loop posts what the
 * outbox holds, registering the device first if need be, then carries out the queued Fetch
 * requests. Their answers wait until Deliver runs them on the main thread. mutex_ guards stop_,
 * send_, requests_ and answers_; device_ and secret_ belong to the worker alone and need no lock.
 */
#include "platform/OnlineBoard.h"

#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/Runtime.h"
#include "engine/log/Log.h"
#include "engine/prefs/FileIO.h"
#include "engine/time/FrameLoop.h"
#include "platform/BoardProtocol.h"

namespace platform {

namespace fs = std::filesystem;

namespace {
std::unique_ptr<OnlineBoard>& Slot() {
    static std::unique_ptr<OnlineBoard> board;
    return board;
}

// The id becomes a file name in the outbox, so exactly 32 lower-case hex digits pass; upper case,
// dots and separators do not.
bool IsRunId(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
}  // namespace

struct OnlineBoard::Http {
    explicit Http(const std::string& url) : client(url) {
        client.set_connection_timeout(3, 0);
        client.set_read_timeout(10, 0);
    }
    httplib::Client client;
};

// Moves the worker's answers onto the main thread, after each frame's updates.
class OnlineBoard::Delivery final : public engine::FrameSystem {
  public:
    explicit Delivery(OnlineBoard& board) : board_(board) { engine::FrameLoop::AddSystem(this); }
    ~Delivery() override { engine::FrameLoop::RemoveSystem(this); }
    void AfterUpdate() override { board_.Deliver(); }

  private:
    OnlineBoard& board_;
};

OnlineBoard* OnlineBoard::Current() {
    return Slot().get();
}

void OnlineBoard::Start(const std::string& url, const fs::path& dataDir, const std::string& name) {
    // The old client's thread is joined before the new client is built, so the two never work on
    // one outbox at once.
    Stop();
    Slot().reset(new OnlineBoard(url, dataDir, name));
    engine::Runtime::AddShutdownHook(&OnlineBoard::Stop);
}

void OnlineBoard::Stop() {
    Slot().reset();
}

// http_ is declared ahead of url_, so it is built from url before the move empties it. The thread
// starts last, once everything Loop uses is in place.
OnlineBoard::OnlineBoard(std::string url, fs::path dataDir, std::string name)
    : http_(std::make_unique<Http>(url)),
      url_(std::move(url)),
      name_(std::move(name)),
      dataDir_(std::move(dataDir)) {
    std::error_code ec;
    fs::create_directories(dataDir_ / kOutbox, ec);
    delivery_ = std::make_unique<Delivery>(*this);
    thread_ = std::thread([this] { Loop(); });
}

OnlineBoard::~OnlineBoard() {
    {
        // Set under the lock, so the worker cannot test stop_, miss the wake and then sleep. Loop
        // tests it only between rounds, so the join waits for a round under way.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void OnlineBoard::Report(const std::string& runId, const std::string& recordBytes) {
    if (!IsRunId(runId)) return;
    // Kept before anything is sent: a game that quits or crashes now sends it at its next start.
    if (!engine::WriteFileAtomic(dataDir_ / kOutbox / (runId + ".run"), recordBytes))
        engine::Log::Error("Board: the run could not be kept for sending; it is not reported");
    {
        std::lock_guard lock(mutex_);
        send_ = true;
    }
    wake_.notify_all();
}

// A failed read is answered too, with online false and the reason in problem. Requests still
// queued at Stop are dropped.
void OnlineBoard::Fetch(int count, int span, std::function<void(const View&)> answer) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({count, span, std::move(answer)});
    }
    wake_.notify_all();
}

std::size_t OnlineBoard::waiting() const {
    std::error_code ec;
    std::size_t n = 0;
    // Runs set aside as ".refused" are not counted, and a missing outbox counts as 0.
    for (fs::directory_iterator it(dataDir_ / kOutbox, ec), end; !ec && it != end; it.increment(ec))
        n += it->path().extension() == ".run";
    return n;
}

void OnlineBoard::Deliver() {
    std::vector<std::function<void()>> answers;
    {
        std::lock_guard lock(mutex_);
        // The answers run with the lock released, because one that calls Fetch would otherwise
        // lock mutex_ twice on the same thread.
        answers.swap(answers_);
    }
    for (auto& answer : answers) answer();
}

void OnlineBoard::Loop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // send_ starts true, so the first round runs at once and picks up runs left by an earlier
        // start. A timeout leads into a round as well, which is how unsent runs are retried.
        wake_.wait_for(lock, std::chrono::duration<double>(retrySeconds_),
                       [&] { return stop_ || send_ || !requests_.empty(); });
        if (stop_) break;
        std::vector<Request> requests;
        requests.swap(requests_);
        // Cleared before the outbox is listed: a Report during the sending sets it again, so a
        // file that missed the listing gets another round without the wait.
        send_ = false;
        lock.unlock();
        // Sending comes first, so a run reported before a Fetch is tried before the board is read,
        // and Read can use a device id obtained just now.
        SendOutbox();
        for (Request& r : requests) {
            View view = Read(r.count, r.span);
            std::lock_guard answerLock(mutex_);
            answers_.push_back([answer = std::move(r.answer), view = std::move(view)] { answer(view); });
        }
        lock.lock();
        // Whatever is left waits for the next try (it wakes on its own after retrySeconds_).
    }
}

// Takes the identity from memory, then from the device file, and registers only when neither has
// it. A file kept for another url is passed over and later overwritten, since an id and secret
// belong to the board that gave them.
bool OnlineBoard::EnsureDevice() {
    if (!device_.empty()) return true;
    const fs::path file = dataDir_ / kDeviceFile;
    if (auto text = engine::ReadFile(file)) {
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.value("board", "") == url_ && doc.contains("device") &&
            doc.contains("secret")) {
            device_ = doc.value("device", "");
            secret_ = doc.value("secret", "");
            return true;
        }
    }
    auto result =
        http_->client.Post("/v1/devices", nlohmann::json{{"name", name_}}.dump(), "application/json");
    // Either way device_ stays empty, so the next round with a waiting run tries again. Only an
    // actual reply is logged; an unreachable board would otherwise add a line at each retry.
    if (!result || result->status != 201) {
        if (result) engine::Log::Error("Board: registering refused ({}): {}", result->status, result->body);
        return false;
    }
    const auto doc = nlohmann::json::parse(result->body, nullptr, false);
    if (!doc.is_object()) return false;
    device_ = doc.value("device", "");
    secret_ = doc.value("secret", "");
    // The secret is this device's own key to the board: kept for its owner alone, never logged.
    const nlohmann::json kept = {{"board", url_}, {"device", device_}, {"secret", secret_}, {"name", name_}};
    if (!engine::WriteFileAtomic(file, kept.dump()))
        engine::Log::Error("Board: the device could not be kept");
    ::chmod(file.c_str(), 0600);
    engine::Log::Info("Board: this device is {} on {}", device_, url_);
    return !device_.empty();
}

void OnlineBoard::SendOutbox() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(dataDir_ / kOutbox, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".run") files.push_back(it->path());
    if (files.empty() || !EnsureDevice()) return;
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string runId = file.stem().string();
        const auto bytes = engine::ReadFile(file);
        if (!bytes || !IsRunId(runId)) continue;
        // Dumped once, because the signature is made over this string and the same bytes must be
        // posted.
        const std::string body = nlohmann::json{{"run", runId}, {"record", board::Base64(*bytes)}}.dump();
        const std::string nonce = board::RandomHex(16), time = std::to_string(Now());
        httplib::Headers headers = {
            {board::kDeviceHeader, device_},
            {board::kNonceHeader, nonce},
            {board::kTimeHeader, time},
            {board::kSignatureHeader,
             board::Hmac(secret_, board::SigningText("POST", "/v1/runs", time, nonce, body))}};
        auto result = http_->client.Post("/v1/runs", headers, body, "application/json");
        // Ends the whole pass: after a 503 on the second of three files, the first is gone and the
        // other two stay for the next round.
        if (!result || result->status >= 500 || result->status == 429) return;  // later, from this file on
        if (result->status == 200 || result->status == 202) {
            fs::remove(file, ec);
            engine::Log::Info("Board: run {} delivered", runId);
            continue;
        }
        // Refused for good (a record the board cannot read, a banned device): set aside, not sent again.
        engine::Log::Error("Board: run {} refused ({}): {}", runId, result->status,
                           result->body.substr(0, 200));
        // The new extension hides the file from both SendOutbox and waiting().
        fs::rename(file, file.parent_path() / (runId + ".refused"), ec);
    }
}

OnlineBoard::View OnlineBoard::Read(int count, int span) {
    // online turns true only at the end, so a failed read returns a view with its problem set; if
    // just the second read fails, top is still filled.
    View view;
    view.player = device_;
    auto get = [&](const std::string& path) -> std::optional<nlohmann::json> {
        auto result = http_->client.Get(path);
        if (!result) {
            view.problem = "the board cannot be reached";
            return std::nullopt;
        }
        if (result->status != 200) {
            view.problem = "the board answered " + std::to_string(result->status);
            return std::nullopt;
        }
        auto doc = nlohmann::json::parse(result->body, nullptr, false);
        if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) {
            view.problem = "the board's answer does not read";
            return std::nullopt;
        }
        return doc;
    };
    auto entries = [](const nlohmann::json& doc) {
        std::vector<Entry> out;
        for (const auto& e : doc["entries"])
            if (e.is_object())
                out.push_back({e.value("rank", std::int64_t{0}), e.value("player", ""), e.value("name", ""),
                               e.value("score", std::int64_t{0})});
        return out;
    };
    const auto top = get("/v1/boards/total?top=" + std::to_string(count));
    if (!top) return view;
    view.top = entries(*top);
    // Before the device has an id only the top is read, and the view still counts as online.
    if (!device_.empty()) {
        const auto around = get("/v1/boards/total/around/" + device_ + "?span=" + std::to_string(span));
        if (!around) return view;
        view.around = entries(*around);
        for (const Entry& e : view.around)
            if (e.player == device_) view.own = e;
    }
    view.online = true;
    return view;
}

}  // namespace platform
