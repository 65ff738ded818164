/*
 * Serves the board over HTTP with JSON answers. Routes ties each path to a handler, and Guard
 * turns what a handler throws into a status and an error text. A submission passes the address
 * limit, then Authenticate, then the record parser, and is stored as queued or unverified before
 * the verifiers are woken. Store and pool are borrowed and must outlive the server. Bind has to
 * succeed before Listen, which blocks until Stop.
 */
#include "BoardServer.h"

#include <httplib.h>

#include <chrono>
#include <regex>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "RateLimiter.h"
#include "Store.h"
#include "Verifier.h"
#include "platform/BoardProtocol.h"
#include "replay/RunRecord.h"

namespace board {

using nlohmann::json;

namespace {
// The most a caller may ask for in one list. A larger number is refused with a 400, not cut down.
constexpr int kMaxTop = 100, kMaxSpan = 25, kMaxHistory = 100;

// A request that is wrong in a way the sender can see and mend.
struct Refusal {
    int status;
    std::string message;
};

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Accepts lower-case digits only, so an id has a single spelling and can be compared as plain
// text.
bool IsHex(const std::string& s, std::size_t min, std::size_t max) {
    if (s.size() < min || s.size() > max) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Letters, digits, spaces, '-', '_' and '.', 2 to 20 of them, no space at either end.
std::string NameProblem(const std::string& name) {
    if (name.size() < 2 || name.size() > 20) return "a name has 2 to 20 characters";
    // The loop variable is unsigned because isalnum is undefined for negative values, which plain
    // char can give for bytes above 127.
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == ' ' || c == '-' || c == '_' || c == '.'))
            return "a name has only letters, digits, spaces and - _ .";
    if (name.front() == ' ' || name.back() == ' ') return "a name does not begin or end with a space";
    return {};
}

// A parameter that is absent gives the fallback; one that is present but malformed or out of range
// throws a 400.
int IntParam(const httplib::Request& req, const char* key, int fallback, int min, int max) {
    if (!req.has_param(key)) return fallback;
    const std::string v = req.get_param_value(key);
    // At most six digits, so the largest value, 999999, fits an int and stoi cannot throw. A sign
    // is not a digit, so "-1" is refused here.
    if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos)
        throw Refusal{400, std::string("'") + key + "' is a whole number"};
    const int n = std::stoi(v);
    if (n < min || n > max)
        throw Refusal{
            400, std::string("'") + key + "' is from " + std::to_string(min) + " to " + std::to_string(max)};
    return n;
}

// The device id serves as the public player id. It gives no right to submit, since signing needs
// the secret.
json EntriesJson(const std::vector<BoardEntry>& entries) {
    json list = json::array();
    for (const auto& e : entries)
        list.push_back({{"rank", e.rank}, {"player", e.device}, {"name", e.name}, {"score", e.score}});
    return list;
}

// Leaves out the device and the record bytes; a list that mixes players has to add the player
// itself.
json RunJson(const StoredRun& r) {
    return {{"run", r.id},     {"status", r.status}, {"problem", r.problem}, {"level", r.level},
            {"won", r.won},    {"score", r.score},   {"stars", r.stars},     {"submitted", r.submitted},
            {"build", r.build}};
}
}  // namespace

struct BoardServer::Impl {
    Store& store;
    VerifierPool* verifiers;
    BoardSettings s;
    httplib::Server http;
    // The suspects limiter is built with a rate of 1 / suspectSeconds and a burst of 1. With 60
    // seconds that is a rate of 1/60 a second.
    RateLimiter perAddress, perDevice, suspects;
    // Atomic because httplib runs handlers on several threads. It holds the time of the last nonce
    // clean-up.
    std::atomic<std::int64_t> lastPrune{0};

    // Members are initialised in the order they are declared, so s is filled before the limiters
    // read it. They must read s and not the parameter, which has been moved from.
    Impl(Store& st, VerifierPool* v, BoardSettings settings)
        : store(st),
          verifiers(v),
          s(std::move(settings)),
          perAddress(s.addressPerSecond, s.addressBurst),
          perDevice(s.devicePerSecond, s.deviceBurst),
          suspects(1.0 / s.suspectSeconds, 1.0) {}

    std::int64_t Now() const {
        // A clock given in the settings takes the place of the system clock for weeks, time checks
        // and submission times alike.
        if (s.now) return s.now();
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    // Rounds down for times before the origin too, where plain division would round towards zero.
    // With weeks of 10 seconds, -1 gives (-1 - 10 + 1) / 10 = -1 and -11 gives -20 / 10 = -2, so
    // week 0 is not twice as long.
    std::int64_t Week(std::int64_t t) const {
        const std::int64_t since = t - s.weekOrigin;
        return since >= 0 ? since / s.weekSeconds : (since - s.weekSeconds + 1) / s.weekSeconds;
    }
    // The secret is computed from the server key and the device id whenever it is needed, so the
    // store is never given it. The same id and key give the same secret.
    std::string Secret(const std::string& device) const { return Hmac(s.serverKey, "device\n" + device); }

    BoardKind Board(const std::string& name) const {
        // A kind left at its defaults stands for the total board.
        BoardKind kind;
        if (name == "total") return kind;
        if (name == "weekly") {
            kind.type = BoardKind::Type::Weekly;
            // The week is fixed once per request, so the head and the entries of an answer speak
            // of the same week even if it ends meanwhile.
            kind.week = Week(Now());
            return kind;
        }
        // Accepts 1 to 9999 without leading zeros: "level-12" matches, "level-0" and "level-007"
        // do not. Four digits cannot overflow stoi. The pattern is compiled once, on first use.
        static const std::regex level("level-([1-9][0-9]{0,3})");
        std::smatch m;
        if (std::regex_match(name, m, level)) {
            kind.type = BoardKind::Type::Level;
            kind.level = std::stoi(m[1]);
            return kind;
        }
        throw Refusal{404, "no board '" + name.substr(0, 40) + "': total, weekly or level-N"};
    }

    json BoardHead(const std::string& name, const BoardKind& kind) const {
        json head = {{"board", name}};
        if (kind.type == BoardKind::Type::Weekly) {
            head["week"] = kind.week;
            // The first second of the following week. With origin 0, week 2 and 604800 seconds a
            // week, that is 3 * 604800 = 1814400.
            head["resets_at"] = s.weekOrigin + (kind.week + 1) * s.weekSeconds;
        }
        return head;
    }

    // Wraps a handler: refusals and a database that is away become JSON answers, nothing escapes.
    httplib::Server::Handler Guard(std::function<void(const httplib::Request&, httplib::Response&)> f) {
        // The handler is moved into the closure because the server keeps it long after Guard
        // returns. The clause for std::exception stands last, since it would also catch JSON
        // errors and answer 500 where the sender is owed a 400.
        return [f = std::move(f)](const httplib::Request& req, httplib::Response& res) {
            try {
                f(req, res);
            } catch (const Refusal& r) {
                Answer(res, r.status, {{"error", r.message}});
            } catch (const DbError& e) {
                // The details go to the log only; the caller gets a general text.
                spdlog::warn("{} {}: the database: {}", req.method, req.path, e.what());
                Answer(res, 503, {{"error", "the board's database is not available; try again"}});
            } catch (const json::exception&) {
                Answer(res, 400, {{"error", "the body is not the JSON expected"}});
            } catch (const std::exception& e) {
                spdlog::error("{} {}: {}", req.method, req.path, e.what());
                Answer(res, 500, {{"error", "the board failed to answer"}});
            }
        };
    }

    static json Body(const httplib::Request& req) {
        // Parsed without exceptions, so bad syntax shows up as a discarded value. Arrays and bare
        // values are refused too, because the handlers look up members by name.
        json body = json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) throw Refusal{400, "the body is not a JSON object"};
        return body;
    }

    void Register(const httplib::Request& req, httplib::Response& res) {
        const json body = Body(req);
        if (!body.contains("name") || !body["name"].is_string()) throw Refusal{400, "'name' is missing"};
        const std::string name = body["name"].get<std::string>();
        if (const std::string problem = NameProblem(name); !problem.empty()) throw Refusal{400, problem};
        // The id must be 32 hex digits, the form Authenticate and the player routes insist on.
        const std::string device = RandomHex(16);
        store.CreateDevice(device, name, Now());
        spdlog::info("device {} registered", device);
        // The one answer that carries the secret; the device has to keep it for signing.
        Answer(res, 201, {{"device", device}, {"secret", Secret(device)}, {"name", name}});
    }

    // The signature, the clock and the device's standing; the device on success.
    Device Authenticate(const httplib::Request& req) {
        // The order matters: the form of the headers and the clock are checked first, and only
        // then come the HMAC and the database query.
        const std::string device = req.get_header_value(kDeviceHeader);
        const std::string nonce = req.get_header_value(kNonceHeader);
        const std::string time = req.get_header_value(kTimeHeader);
        const std::string signature = req.get_header_value(kSignatureHeader);
        if (!IsHex(device, 32, 32)) throw Refusal{401, "the device id is missing or malformed"};
        if (!IsHex(nonce, 16, 64)) throw Refusal{400, "the nonce is 16 to 64 lower-case hex digits"};
        // Twelve digits fit a long long, so the conversion below cannot overflow or throw.
        if (time.empty() || time.size() > 12 || time.find_first_not_of("0123456789") != std::string::npos)
            throw Refusal{400, "the time is whole seconds since 1970"};
        // The difference counts both ways, so a clock running ahead is refused like one running
        // behind.
        if (std::llabs(std::stoll(time) - Now()) > s.maxClockSkew)
            throw Refusal{401, "the request's time is too far from the board's clock"};
        if (!IsHex(signature, 64, 64)) throw Refusal{401, "the signature is missing or malformed"};
        // Built from the request as it arrived, so a change to the method, path, time, nonce or
        // body gives a different value.
        const std::string expected =
            Hmac(Secret(device), SigningText(req.method, req.path, time, nonce, req.body));
        auto found = store.FindDevice(device);
        // Unknown devices and wrong signatures get the same answer.
        if (!found || !SameSecret(expected, signature)) throw Refusal{401, "the signature does not match"};
        // The ban and the limits come after the signature, so requests the device did not sign do
        // not use up its allowance.
        if (found->banned) throw Refusal{403, "this device is banned for forged runs"};
        // Every signed submission draws on the device's limit; only a device with forged runs must
        // also pass the slower one. The second limit is not touched when the first refuses.
        if (!perDevice.Take(device) || (found->forged > 0 && !suspects.Take(device)))
            throw Refusal{429, "too many submissions from this device; wait a little"};
        return *found;
    }

    void Submit(const httplib::Request& req, httplib::Response& res) {
        // The body is not parsed until its signature has been accepted.
        const Device device = Authenticate(req);
        const json body = Body(req);
        if (!body.contains("run") || !body["run"].is_string() ||
            !IsHex(body["run"].get<std::string>(), 32, 32))
            throw Refusal{400, "'run' is 32 lower-case hex digits"};
        if (!body.contains("record") || !body["record"].is_string())
            throw Refusal{400, "'record' is missing"};
        const auto bytes = FromBase64(body["record"].get<std::string>());
        if (!bytes) throw Refusal{400, "'record' is not base64"};
        std::string error;
        // This only shows that the bytes form a record. Whether the score is true is left to the
        // replay.
        const auto record = replay::RunRecord::Parse(*bytes, &error);
        if (!record) throw Refusal{400, "the record does not read: " + error};
        StoredRun run;
        run.id = body["run"].get<std::string>();
        run.device = device.id;
        run.build = record->buildId;
        // Level, result, score and stars are copied as the sender claims them; the status tells
        // how far to believe them.
        run.level = record->claim.level;
        run.won = record->claim.won;
        run.score = record->claim.score;
        run.stars = record->claim.stars;
        run.submitted = Now();
        // The week follows from the board's own clock at arrival, not from anything in the
        // request.
        run.week = Week(run.submitted);
        // Only a run made by the server's own build is queued for replay. Others are kept as
        // unverified and do not wake the verifiers.
        run.status = record->buildId == s.buildId ? "queued" : "unverified";
        // Keeps the base64 text as sent, not the decoded bytes.
        run.record = body["record"].get<std::string>();
        StoredRun existing;
        // The nonce is handed over together with the run, and the store decides between the four
        // outcomes.
        switch (store.SubmitRun(run, req.get_header_value(kNonceHeader), &existing)) {
            case Store::Submit::Stored:
                if (verifiers && run.status == "queued") verifiers->Wake();
                if (Now() - lastPrune > 60) {
                    lastPrune = Now();
                    // A request stamped t passes the clock check from t - skew to t + skew, so its
                    // nonce matters for two skews at most. With a skew of 300, one that arrives at
                    // 1000 stamped 1300 is acceptable until 1600; at 1601 the cutoff is 1001. A
                    // shorter span would let a spent nonce be used again.
                    store.PruneNonces(Now() - 2 * s.maxClockSkew);
                }
                return Answer(res, 202, {{"run", run.id}, {"status", run.status}});
            case Store::Submit::Exists:
                // Sending a stored run again is no error: the answer is 200 with its present
                // status, so a client that lost the first reply can simply retry with a fresh
                // nonce.
                return Answer(
                    res, 200,
                    {{"run", existing.id}, {"status", existing.status}, {"problem", existing.problem}});
            case Store::Submit::NonceUsed:
                throw Refusal{409, "this request was sent before (its nonce is spent)"};
            case Store::Submit::OtherDevice:
                throw Refusal{409, "this run id belongs to another device"};
        }
    }

    void Routes() {
        http.set_payload_max_length(s.maxBody);
        http.set_read_timeout(10, 0);
        http.set_write_timeout(10, 0);
        // Runs ahead of all routes, so unknown paths and OPTIONS requests count towards the
        // address limit as well.
        http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (perAddress.Take(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
            Answer(res, 429, {{"error", "too many requests from this address; wait a little"}});
            return httplib::Server::HandlerResponse::Handled;
        });
        // A page served from elsewhere may read boards and submit runs.
        http.set_post_routing_handler([this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Access-Control-Allow-Origin", s.corsOrigin);
            res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
            // A browser sends the signing headers from another origin only if they are listed
            // here, so a new request header must be added to this list.
            res.set_header("Access-Control-Allow-Headers", std::string("Content-Type, ") + kDeviceHeader +
                                                               ", " + kNonceHeader + ", " + kTimeHeader +
                                                               ", " + kSignatureHeader);
            res.set_header("Access-Control-Max-Age", "600");
        });
        http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
            // httplib also calls this for error answers that a handler has written; those have a
            // body and must keep their own message.
            if (!res.body.empty()) return;
            const char* what = res.status == 413   ? "the body is too large"
                               : res.status == 404 ? "no such resource"
                                                   : "the request cannot be served";
            Answer(res, res.status, {{"error", what}});
        });
        // Takes what is thrown outside Guard or is of a type Guard does not catch.
        http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            Answer(res, 500, {{"error", "the board failed to answer"}});
        });
        // Answers the question a browser asks before a cross-origin request; the headers it looks
        // for are added by the post-routing handler.
        http.Options(".*", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });

        http.Get(
            "/v1/health", Guard([this](const httplib::Request&, httplib::Response& res) {
                Answer(res, 200, {{"ok", true}, {"build", s.buildId}, {"schema", store.SchemaVersion()}});
            }));
        http.Post("/v1/devices", Guard([this](const auto& req, auto& res) { Register(req, res); }));
        http.Post("/v1/runs", Guard([this](const auto& req, auto& res) { Submit(req, res); }));
        // The pattern admits only well-formed ids; anything else matches no route and gets the
        // general 404.
        http.Get(R"(/v1/runs/([0-9a-f]{32}))",
                 Guard([this](const httplib::Request& req, httplib::Response& res) {
                     const auto run = store.FindRun(req.matches[1]);
                     if (!run) throw Refusal{404, "no such run"};
                     Answer(res, 200, RunJson(*run));
                 }));
        http.Get(R"(/v1/boards/([a-z0-9-]{1,16}))",
                 Guard([this](const httplib::Request& req, httplib::Response& res) {
                     const BoardKind kind = Board(req.matches[1]);
                     json out = BoardHead(req.matches[1], kind);
                     out["entries"] = EntriesJson(store.Top(kind, IntParam(req, "top", 10, 1, kMaxTop)));
                     Answer(res, 200, out);
                 }));
        http.Get(R"(/v1/boards/([a-z0-9-]{1,16})/around/([0-9a-f]{32}))",
                 Guard([this](const httplib::Request& req, httplib::Response& res) {
                     const BoardKind kind = Board(req.matches[1]);
                     json out = BoardHead(req.matches[1], kind);
                     // A span of 0 is allowed here, unlike the other list sizes, which start at 1.
                     out["entries"] = EntriesJson(
                         store.Around(kind, req.matches[2], IntParam(req, "span", 3, 0, kMaxSpan)));
                     Answer(res, 200, out);
                 }));
        http.Get(R"(/v1/players/([0-9a-f]{32})/runs)",
                 Guard([this](const httplib::Request& req, httplib::Response& res) {
                     json list = json::array();
                     for (const auto& r :
                          store.History(req.matches[1], IntParam(req, "limit", 20, 1, kMaxHistory)))
                         list.push_back(RunJson(r));
                     Answer(res, 200, {{"player", req.matches[1]}, {"runs", list}});
                 }));
        http.Get("/v1/unverified", Guard([this](const httplib::Request& req, httplib::Response& res) {
                     json list = json::array();
                     for (const auto& r : store.Unverified(IntParam(req, "top", 10, 1, kMaxTop))) {
                         json entry = RunJson(r);
                         // This list mixes runs of many devices, so each entry names its player,
                         // which RunJson leaves out.
                         entry["player"] = r.device;
                         list.push_back(entry);
                     }
                     Answer(res, 200, {{"board", "unverified"}, {"runs", list}});
                 }));
    }
};

BoardServer::BoardServer(Store& store, VerifierPool* verifiers, BoardSettings settings)
    : impl_(std::make_unique<Impl>(store, verifiers, std::move(settings))) {
    // Handlers must be in place before listening starts. They capture the address of Impl, which
    // stays the same because it lives on the heap.
    impl_->Routes();
}

BoardServer::~BoardServer() = default;

// Returns the port in use, or a negative number on failure. Port 0 lets the system choose, so the
// caller has to use the result and not its own argument.
int BoardServer::Bind(const std::string& host, int port) {
    if (port == 0) return impl_->http.bind_to_any_port(host);
    return impl_->http.bind_to_port(host, port) ? port : -1;
}

void BoardServer::Listen() {
    impl_->http.listen_after_bind();
}

// Called from outside the blocked Listen, which then returns to its caller.
void BoardServer::Stop() {
    impl_->http.stop();
}

}  // namespace board
