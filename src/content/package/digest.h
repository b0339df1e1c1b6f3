// SHA-256 digests and the Ed25519 check of the signed version file (OpenSSL).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tabla::content {

// Lower-case hex.
std::string Sha256Hex(std::string_view bytes);
// Nullopt when the file cannot be read.
std::optional<std::string> Sha256OfFile(const std::filesystem::path& file);

// Whether `signature` (64 raw bytes) signs `message` under `public_key_base64` (the 32-byte raw
// Ed25519 key in base64). False for an empty or malformed key.
bool VerifyEd25519(std::string_view message, std::string_view signature,
                   const std::string& public_key_base64);

}  // namespace tabla::content
