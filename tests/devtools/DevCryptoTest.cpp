/*
 * Checks the developer console's cryptography and the settings that feed it. The first tests
 * compare key derivation, encryption, encodings and hex parsing with known results, then the
 * combined Encrypt built on them. The rest cover the form of an FTP server name and the loading of
 * DeveloperSettings from a JSON file and an environment lookup. Those loading tests write to a
 * temporary directory and pass in their own map of variables, so the real environment does not
 * affect them.
 */
#include "devtools/DevCrypto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "devtools/DeveloperSettings.h"

namespace {

using kel::devcrypto::Bytes;

std::string Hex(const Bytes& b) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (const auto v : b) s += {digits[v >> 4], digits[v & 15]};
    return s;
}
// A parse failure is recorded but does not stop the test, which goes on with whatever bytes were
// produced.
Bytes FromHex(std::string_view hex) {
    Bytes b;
    EXPECT_TRUE(kel::devcrypto::ParseHex(hex, b)) << hex;
    return b;
}
Bytes Raw(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

TEST(DevCrypto, Pbkdf2HmacSha1MatchesRfc6070) {
    using namespace std::string_view_literals;
    // Password and salt are string_views because one row has NUL bytes inside: with the sv suffix
    // its password is 9 bytes long, whereas a plain C string would end after 4. The lengths matter
    // too: 25 bytes need a second 20-byte SHA-1 block, and 16 cut the first one short.
    const struct {
        std::string_view password, salt;
        int iterations;
        std::size_t length;
        const char* expected;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hex(kel::devcrypto::Pbkdf2HmacSha1(c.password, Raw(c.salt), c.iterations, c.length)),
                  c.expected)
            << c.password << " x" << c.iterations;
}

TEST(DevCrypto, Aes256CbcMatchesNistAndPadsWithAWholeBlock) {
    // NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt): four blocks in, the same four blocks out, then PKCS#7 adds
    // a block of sixteen 0x10 bytes.
    const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    // ParseHex accepts the spaces between the 16-byte groups, so the four blocks can stay visible.
    const Bytes plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51 30c81c46a35ce411e5fbc1191a0a52ef "
        "f69f2445df4f9b17ad2b417be66c3710");
    const Bytes out = kel::devcrypto::Aes256CbcEncrypt(key, iv, plain);
    // 64 bytes of input plus a full padding block make 80. This has to be an ASSERT, since the
    // iterators below reach past byte 64.
    ASSERT_EQ(out.size(), 80u);
    EXPECT_EQ(Hex(Bytes(out.begin(), out.begin() + 64)),
              "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
              "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");
    EXPECT_EQ(Hex(Bytes(out.begin() + 64, out.end())), "3f461796d6b0d6b2e0c2a72b4d80e644");
    // A partial block is padded up to the block size.
    EXPECT_EQ(kel::devcrypto::Aes256CbcEncrypt(key, iv, Bytes(17, 0)).size(), 32u);
    // A 16-byte key would suit AES-128; this function refuses it instead of choosing another key
    // size.
    EXPECT_THROW(kel::devcrypto::Aes256CbcEncrypt(Bytes(16), iv, plain), std::invalid_argument);
}

TEST(DevCrypto, Base64AndUtf16LeEncodings) {
    const std::map<std::string, std::string> base64 = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
    for (const auto& [in, out] : base64) EXPECT_EQ(kel::devcrypto::Base64Encode(Raw(in)), out) << in;
    // These bytes reach the last two symbols of the alphabet: the bits split into 62, 63 and 60,
    // giving "+", "/" and "8", then one "=" for the missing third byte.
    EXPECT_EQ(kel::devcrypto::Base64Encode(Bytes{0xfb, 0xff}), "+/8=");

    // The expected hex has the low byte of each unit first. For U+1F600, subtracting 0x10000
    // leaves 0xF600, which splits into D83D and DE00 and is written 3dd8 00de. Each malformed
    // input here yields a single U+FFFD, however many bytes it has.
    const struct {
        std::string utf8;
        const char* hex;
    } utf16[] = {
        {"Ab", "41006200"},
        {"\xc3\xa9", "e900"},              // U+00E9
        {"\xe2\x82\xac", "ac20"},          // U+20AC
        {"\xf0\x9f\x98\x80", "3dd800de"},  // U+1F600, a surrogate pair
        {"\xff", "fdff"},                  // not UTF-8: U+FFFD
        {"\xc0\xaf", "fdff"},              // overlong "/": U+FFFD
        {"\xe2\x82", "fdff"},              // cut short
    };
    for (const auto& c : utf16) EXPECT_EQ(Hex(kel::devcrypto::Utf16LeBytes(c.utf8)), c.hex) << c.hex;
}

TEST(DevCrypto, EncryptIsPbkdf2KeyAndIvOverTheUtf16Code) {
    // Worked out beside this code with Python's hashlib and the openssl command.
    const Bytes salt = FromHex("4976616e204d65647665646576");
    // The code is 7 UTF-16 units, as the last character takes two. That is 14 bytes, padded to one
    // 16-byte block and so 24 Base64 characters.
    EXPECT_EQ(kel::devcrypto::Encrypt("Kod-\xc3\xa9\xf0\x9f\x98\x80", "a twenty-char phrase", salt),
              "VzXjcV3xPZMpFwMazQNyHQ==");
    // Eight to fifteen UTF-16 units give the 44-character form.
    EXPECT_EQ(kel::devcrypto::Encrypt("12345678", "a twenty-char phrase", salt).size(), 44u);
}

TEST(DevCrypto, ConstantTimeEqualsAndHexParsing) {
    EXPECT_TRUE(kel::devcrypto::ConstantTimeEquals("abc", "abc"));
    EXPECT_TRUE(kel::devcrypto::ConstantTimeEquals("", ""));
    EXPECT_FALSE(kel::devcrypto::ConstantTimeEquals("abc", "abd"));
    EXPECT_FALSE(kel::devcrypto::ConstantTimeEquals("abc", "abcd"));
    Bytes b;
    EXPECT_TRUE(kel::devcrypto::ParseHex("00 ff A0", b));
    EXPECT_EQ(b, (Bytes{0x00, 0xff, 0xa0}));
    // Rejected in turn: a lone digit, a non-hex letter, a space inside a byte and a 0x prefix.
    for (const char* bad : {"0", "0g", "0 0", "0x00"}) EXPECT_FALSE(kel::devcrypto::ParseHex(bad, b)) << bad;
}

TEST(DeveloperSettings, FtpServerIsAHostWithAnOptionalPortOnly) {
    const struct {
        const char* server;
        bool ok;
    } cases[] = {
        {"127.0.0.1", true},
        {"ftp.example.com:2121", true},
        {"[::1]:21", true},
        {"localhost:65535", true},
        {"", false},
        {"ftp://host", false},
        {"host/path", false},
        {"user@host", false},
        {"user:pw@host", false},
        {"host:0", false},
        {"host:65536", false},
        {"host:", false},
        {"host\r\nDELE x", false},
        {"host name", false},
        {"..", false},
        {"[::1", false},
        {"[::1]x", false},
    };
    // CheckFtpServer returns an optional complaint, so an empty result means the name is accepted.
    // The row with a line break matters because FTP commands end at CR LF: the text after it would
    // be sent as a command of its own.
    for (const auto& c : cases) EXPECT_EQ(!kel::CheckFtpServer(c.server).has_value(), c.ok) << c.server;
}

// Gives each test its own directory, kept apart by the test's name. Leftovers of an earlier run
// are removed first, so a test that writes no file really starts without one.
class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pawpath-devsettings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // Load reads it. A second Write replaces the first.
    void Write(const std::string& text) { std::ofstream(dir / "developer.json") << text; }
    kel::DeveloperSettings Load(std::map<std::string, std::string> env = {}) {
        return kel::DeveloperSettings::Load(dir, [env = std::move(env)](const char* name) -> const char* {
            // Static, so the returned pointer outlives the call. The next name that is found
            // overwrites it, so a caller must copy the text before asking again.
            static std::string value;
            const auto it = env.find(name);
            if (it == env.end()) return nullptr;
            value = it->second;
            return value.c_str();
        });
    }
    std::filesystem::path dir;
};

TEST_F(SettingsFiles, NothingIsBuiltInAndTheEnvironmentWinsOverTheFile) {
    const kel::DeveloperSettings none = Load();
    EXPECT_FALSE(none.CanUnlock());
    EXPECT_TRUE(none.ftpServer.empty() && none.ftpUser.empty() && none.ftpPassword.empty());
    EXPECT_TRUE(none.errors.empty());

    Write(
        R"({"hash": "VzXjcV3xPZMpFwMazQNyHQ==", "passPhrase": "file phrase", "salt": "4976616e204d65647665646576",
              "ftpServer": "files.example:21", "ftpUser": "fileuser", "ftpPassword": "filepw"})");
    const kel::DeveloperSettings file = Load();
    EXPECT_TRUE(file.CanUnlock());
    // The salt is kept as parsed bytes, not text: 26 hex digits make 13.
    EXPECT_EQ(file.salt.size(), 13u);
    EXPECT_EQ(file.ftpServer, "files.example:21");
    EXPECT_EQ(file.ftpPassword, "filepw");

    const kel::DeveloperSettings both = Load({{"PAWPATH_FTP_SERVER", "127.0.0.1:2121"},
                                              {"PAWPATH_FTP_PASSWORD", "envpw"},
                                              {"PAWPATH_DEVUI_PASSPHRASE", "env phrase"}});
    EXPECT_EQ(both.ftpServer, "127.0.0.1:2121");
    EXPECT_EQ(both.ftpPassword, "envpw");
    EXPECT_EQ(both.passPhrase, "env phrase");
    EXPECT_EQ(both.ftpUser, "fileuser");  // not set in the environment: the file's
}

TEST_F(SettingsFiles, BadValuesAreReportedByFieldWithoutTheirText) {
    // Each bad field fails differently: text that is not Base64, a salt that is valid hex but just
    // two bytes, a server with a scheme, a number in place of a string, and an unknown key.
    Write(R"({"hash": "not base64!", "salt": "4976", "ftpServer": "ftp://secret-host/x", "ftpUser": 7,
              "passPhrase": "kept phrase", "typo": "x"})");
    const kel::DeveloperSettings s = Load();
    EXPECT_EQ(s.passPhrase, "kept phrase");  // the good fields still apply
    EXPECT_TRUE(s.hash.empty() && s.salt.empty() && s.ftpServer.empty() && s.ftpUser.empty());
    // The next line indexes five entries, so a wrong count must stop the test here.
    ASSERT_EQ(s.errors.size(), 5u);
    const std::string all = s.errors[0] + s.errors[1] + s.errors[2] + s.errors[3] + s.errors[4];
    for (const char* field : {"field hash", "field salt", "field ftpServer", "field ftpUser", "field typo"})
        EXPECT_NE(all.find(field), std::string::npos) << field << " in " << all;
    EXPECT_NE(all.find("developer.json"), std::string::npos);
    EXPECT_EQ(all.find("secret-host"), std::string::npos);
    EXPECT_EQ(all.find("not base64"), std::string::npos);

    // Damaged JSON: one error, which does not quote the file (it may hold secrets).
    Write(R"({"ftpPassword": "hunter2", )");
    const kel::DeveloperSettings broken = Load();
    ASSERT_EQ(broken.errors.size(), 1u);
    EXPECT_EQ(broken.errors[0].find("hunter2"), std::string::npos);
    // The password stands before the damage, yet nothing from a file that fails to parse is
    // applied.
    EXPECT_TRUE(broken.ftpPassword.empty());
}

}  // namespace
