/*
 * Talks to the board over HTTP on behalf of one device, with JSON both ways. Register or UseDevice
 * must set the id and secret before Submit, since Post signs with whatever is held. Each answer
 * passes through From, which turns it into a Reply.
 */
#include "BoardClient.h"

#include <httplib.h>

#include "platform/BoardProtocol.h"

namespace board {

namespace {
BoardClient::Reply From(const httplib::Result& result) {
    BoardClient::Reply reply;
    // With no answer the status stays 0 and the body null.
    if (!result) return reply;
    reply.status = result->status;
    // Parsing without exceptions: a body that is not JSON becomes a discarded value.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    return reply;
}
}  // namespace

BoardClient::BoardClient(const std::string& url) : http_(std::make_unique<httplib::Client>(url)) {
    http_->set_connection_timeout(5, 0);
    http_->set_read_timeout(30, 0);
}

// Defaulted here and not in the header, where httplib::Client is only declared and unique_ptr
// could not delete it.
BoardClient::~BoardClient() = default;
BoardClient::BoardClient(BoardClient&&) noexcept = default;
BoardClient& BoardClient::operator=(BoardClient&&) noexcept = default;

BoardClient::Reply BoardClient::Register(const std::string& name) {
    Reply reply = Post("/v1/devices", nlohmann::json{{"name", name}}.dump(), false);
    // Only a 201 replaces the credentials; after a refusal the earlier ones stay.
    if (reply.status == 201) UseDevice(reply.body.value("device", ""), reply.body.value("secret", ""));
    return reply;
}

void BoardClient::UseDevice(std::string device, std::string secret) {
    device_ = std::move(device);
    secret_ = std::move(secret);
}

BoardClient::Reply BoardClient::Submit(const std::string& runId, const std::string& recordBytes) {
    return Post("/v1/runs", nlohmann::json{{"run", runId}, {"record", Base64(recordBytes)}}.dump(), true);
}

BoardClient::Reply BoardClient::Post(const std::string& path, const std::string& body, bool sign,
                                     const std::string& nonce, long long time) {
    httplib::Headers headers;
    if (sign) {
        const std::string n = nonce.empty() ? RandomHex(16) : nonce;
        // A negative time means the present moment.
        const std::string t =
            std::to_string(time >= 0 ? time
                                     : std::chrono::duration_cast<std::chrono::seconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count());
        headers.emplace(kDeviceHeader, device_);
        headers.emplace(kNonceHeader, n);
        headers.emplace(kTimeHeader, t);
        // The signature must cover the very path, time, nonce and body that are sent.
        headers.emplace(kSignatureHeader, Hmac(secret_, SigningText("POST", path, t, n, body)));
    }
    return From(http_->Post(path, headers, body, "application/json"));
}

BoardClient::Reply BoardClient::Get(const std::string& path) {
    return From(http_->Get(path));
}

}  // namespace board
