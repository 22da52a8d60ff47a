// The access-code check of the developer console: PBKDF2-HMAC-SHA1 key derivation, AES-256-CBC with PKCS#7
// padding and Base64, over OpenSSL, applied to the UTF-16LE bytes of the typed code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel::devcrypto {

using Bytes = std::vector<std::uint8_t>;

// `length` bytes derived from the pass phrase's bytes and the salt. std::runtime_error when OpenSSL fails.
Bytes Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length);

// AES-256 in CBC mode with PKCS#7 padding (a whole padding block when the input fills its last block).
// std::invalid_argument unless the key has 32 bytes and the IV 16.
Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> plain);

// Standard Base64 with padding.
std::string Base64Encode(std::span<const std::uint8_t> bytes);

// The UTF-16 little-endian bytes of a UTF-8 text; malformed sequences become U+FFFD.
Bytes Utf16LeBytes(std::string_view utf8);

// Parses hexadecimal digits (spaces allowed between bytes); false on anything else or an odd count.
bool ParseHex(std::string_view text, Bytes& out);

// Equality whose time does not depend on where the texts differ (only on their lengths).
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// The console's result for a clear text: 48 bytes from PBKDF2 (1000 iterations) give the key (32) and the
// IV (16); the UTF-16LE bytes of the text are encrypted with them and returned as Base64.
std::string Encrypt(std::string_view clearText, std::string_view passPhrase,
                    std::span<const std::uint8_t> salt);

}  // namespace kel::devcrypto
