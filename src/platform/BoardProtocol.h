#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace board {

/// What a submission signs: the method, path, timestamp, nonce and body, one per line, so that none of them
/// can be changed or moved to another request.
std::string SigningText(std::string_view method, std::string_view path, std::string_view timestamp,
                        std::string_view nonce, std::string_view body);
/// HMAC-SHA256 of `text` with `key`, in lower-case hex.
std::string Hmac(std::string_view key, std::string_view text);
/// Compares in time that does not depend on where the two differ.
bool SameSecret(std::string_view a, std::string_view b);
/// `n` random bytes from the system's generator, in hex.
std::string RandomHex(std::size_t n);

std::string Base64(std::string_view bytes);
/// nullopt for text that is not canonical base64.
std::optional<std::string> FromBase64(std::string_view text);

/// The headers of a signed request.
inline constexpr const char* kDeviceHeader = "X-Board-Device";
inline constexpr const char* kNonceHeader = "X-Board-Nonce";
inline constexpr const char* kTimeHeader = "X-Board-Time";
inline constexpr const char* kSignatureHeader = "X-Board-Signature";

}  // namespace board
