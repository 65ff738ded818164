/*
 * Helpers for signing messages and carrying bytes as text, built on OpenSSL. A request's parts are
 * joined into one text, which is authenticated with HMAC-SHA256 and written as lowercase hex;
 * random values take the same hex form. The functions share no state. A failing MAC or random
 * source throws, while malformed Base64 comes back as nullopt.
 */
#include "platform/BoardProtocol.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace board {

namespace {
std::string Hex(const unsigned char* data, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // High half first, so the byte 0x3f becomes "3f".
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}
}  // namespace

std::string SigningText(std::string_view method, std::string_view path, std::string_view timestamp,
                        std::string_view nonce, std::string_view body) {
    std::string text;
    // The 4 counts the line breaks between the five parts; the body goes last, so line breaks
    // inside it cannot shift the other fields.
    text.reserve(method.size() + path.size() + timestamp.size() + nonce.size() + body.size() + 4);
    text.append(method).append("\n").append(path).append("\n").append(timestamp).append("\n").append(nonce);
    text.append("\n").append(body);
    return text;
}

std::string Hmac(std::string_view key, std::string_view text) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &length))
        throw std::runtime_error("HMAC failed");
    return Hex(mac, length);
}

bool SameSecret(std::string_view a, std::string_view b) {
    // Sizes must match first, since CRYPTO_memcmp reads that many bytes from both; its time does
    // not depend on where they differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string RandomHex(std::size_t n) {
    std::string bytes(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(n)) != 1)
        throw std::runtime_error("no random bytes from the system");
    return Hex(reinterpret_cast<const unsigned char*>(bytes.data()), n);
}

std::string Base64(std::string_view bytes) {
    // Four characters per started group of three bytes: 4 bytes give 4 * (6 / 3) = 8. The
    // encoder's closing NUL lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // EVP_DecodeBlock skips surrounding whitespace, so foreign characters are refused beforehand.
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
              c == '/' || c == '='))
            return std::nullopt;
    std::string out(3 * (text.size() / 4), '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // The decoder counts padding as zero bytes: "TQ==" yields 3, less 2 for the padding, leaving
    // "M".
    std::size_t pad = 0;
    if (!text.empty() && text.back() == '=') ++pad;
    if (text.size() > 1 && text[text.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    // Only the one encoding: what does not write back the same (stray padding, loose bits) is refused.
    if (Base64(out) != text) return std::nullopt;
    return out;
}

}  // namespace board
