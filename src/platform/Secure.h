// Small cryptographic routines over OpenSSL for the local game service and the desktop games
// sign-in: random tokens, SHA-256 for storing tokens hashed, HMAC-SHA256 for id tokens, and
// base64url. Nothing here logs.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// `bytes` random bytes from the system generator as lowercase hex (2 * bytes characters).
// Empty when the generator fails (callers refuse to go on without one).
std::string RandomHex(size_t bytes);
std::string Sha256Hex(std::string_view data);
// Raw 32-byte HMAC-SHA256 of data under key.
std::string HmacSha256(std::string_view key, std::string_view data);
std::string Base64UrlEncode(std::string_view data);  // no padding
std::optional<std::string> Base64UrlDecode(std::string_view text);
// Compares without an early exit, so the time taken does not tell how much matched.
bool ConstantTimeEqual(std::string_view a, std::string_view b);

}  // namespace platform
