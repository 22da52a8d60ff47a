/*
 * Turns a typed text into the Base64 string that the developer console compares with its
 * configured hash. Encrypt runs the whole path: the pass phrase and salt are stretched into key
 * material, the text is re-encoded from UTF-8 to UTF-16LE, encrypted, and written as Base64.
 * ParseHex and ConstantTimeEquals serve the callers around that path, for reading a salt and for
 * comparing results. The functions share no state, and OpenSSL failures leave as exceptions.
 */
#include "devtools/DevCrypto.h"

#include <memory>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace kel::devcrypto {

Bytes Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations,
                     std::size_t length) {
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(length),
                          out.data()) != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA1 failed");
    return out;
}

Bytes Aes256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                       std::span<const std::uint8_t> plain) {
    if (key.size() != 32)
        throw std::invalid_argument("Aes256CbcEncrypt: expected a key of 32 bytes, got " +
                                    std::to_string(key.size()));
    if (iv.size() != 16)
        throw std::invalid_argument("Aes256CbcEncrypt: expected an IV of 16 bytes, got " +
                                    std::to_string(iv.size()));
    // The context is owned from here on, so the throws below release it as well.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1)
        throw std::runtime_error("AES-256-CBC set-up failed");
    // Padding adds between 1 and 16 bytes, so one extra block is enough room: 5 bytes become 16,
    // and 32 bytes become 48.
    Bytes out(plain.size() + 16);
    int written = 0, tail = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &written, plain.data(), static_cast<int>(plain.size())) !=
            1 ||
        EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        throw std::runtime_error("AES-256-CBC encryption failed");
    // EncryptUpdate writes the full blocks and EncryptFinal_ex the padded last one; the sum of
    // both counts is the real size.
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four characters for each started group of three bytes: 5 bytes give (5 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the absent ones count as zero bits. The single byte 0x4D
        // gives the digits 19 and 16, so the output is "TQ==".
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

namespace {

// Decodes one code point at `i`, advancing it; U+FFFD for a malformed, overlong or surrogate sequence.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t b0 = byte(i);
    int extra = 0;
    char32_t cp = 0, min = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        // `min` is the smallest code point that needs this sequence length. It exposes overlong
        // forms: C0 80 decodes to 0, which is below 0x80 and becomes U+FFFD.
        extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    std::size_t k = i + 1;
    for (int n = 0; n < extra; ++n, ++k) {
        if (k >= s.size() || (byte(k) & 0xC0) != 0x80) {
            // The byte that broke the sequence is not consumed, so it starts the next code point:
            // E2 41 yields U+FFFD and then 'A'.
            i = k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(k) & 0x3F);
    }
    i = k;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

void PutUnit(Bytes& out, std::uint16_t unit) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

}  // namespace

Bytes Utf16LeBytes(std::string_view utf8) {
    Bytes out;
    // An upper bound: no sequence yields more UTF-16 units than it has UTF-8 bytes, and a unit
    // takes two bytes.
    out.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into a surrogate pair: U+1F600 leaves 0xF600, which
            // gives D83D and DE00.
            const char32_t v = cp - 0x10000;
            PutUnit(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
            PutUnit(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            PutUnit(out, static_cast<std::uint16_t>(cp));
        }
    }
    return out;
}

bool ParseHex(std::string_view text, Bytes& out) {
    out.clear();
    // Holds the first digit of a byte until its partner arrives; -1 means that a new byte may
    // start. A space is accepted just in that state, so "0A ff" parses and "0 A" does not. After a
    // failure `out` may hold the bytes parsed so far.
    int high = -1;
    for (const char c : text) {
        int v = -1;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ' ' && high < 0)
            continue;
        else
            return false;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<std::uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return high < 0;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Encrypt(std::string_view clearText, std::string_view passPhrase,
                    std::span<const std::uint8_t> salt) {
    // The IV comes from the same derivation as the key, so equal inputs give an equal result,
    // which is what lets a caller compare it with a stored one.
    const Bytes keyAndIv = Pbkdf2HmacSha1(passPhrase, salt, 1000, 48);
    const std::span<const std::uint8_t> all(keyAndIv);
    const Bytes cipher = Aes256CbcEncrypt(all.first(32), all.subspan(32, 16), Utf16LeBytes(clearText));
    return Base64Encode(cipher);
}

}  // namespace kel::devcrypto
