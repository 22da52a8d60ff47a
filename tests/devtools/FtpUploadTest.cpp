// Log uploads against a real FTP server (pyftpdlib) on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "devtools/DevUI.h"
#include "devtools/DevUITabs.h"
#include "devtools/DevtoolsFixture.h"
#include "devtools/FtpServer.h"
#include "devtools/FtpUpload.h"
#include "devtools/Logger.h"
#include "engine/Application.h"

namespace {

using namespace std::string_literals;

class FtpUploadTest : public devtest::DevEngineTest {
protected:
    // A log file with every byte value, CR LF pairs and a length that is no multiple of the 2,048-byte
    // block, so a text-mode or block-boundary fault changes it.
    std::string WriteLogFile() {
        std::string bytes;
        std::mt19937 random(7);
        for (int i = 0; i < 5000; ++i) bytes += static_cast<char>(random() & 0xFF);
        bytes += "\r\n\n\r\0end"s;
        std::filesystem::create_directories(LogFile().parent_path());
        std::ofstream(LogFile(), std::ios::binary) << bytes;
        return bytes;
    }
    std::vector<std::filesystem::path> Uploaded(const devtest::FtpServer& server) {
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(work)) {
            if (!e.is_regular_file()) continue;
            const auto p = e.path();
            if (p.string().find("/ftp-root/") != std::string::npos) files.push_back(p);
        }
        (void)server;
        return files;
    }
};

TEST_F(FtpUploadTest, UploadsTheLogFileIntactUnderItsRemoteName) {
    devtest::FtpServer server(work);
    ASSERT_TRUE(server.ready()) << server.failure();
    StartEngine(true, "Test Model");
    kel::Logger::Init();
    const std::string bytes = WriteLogFile();
    // A thread keeps logging through the upload: nothing blocks, and what is sent is the file as it was.
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        while (!stop) engine::Log::Debug("chatter");
    });
    std::string name;
    EXPECT_NO_THROW(name = kel::Logger::UploadLogFileFTP(server.address(), server.options().user,
                                                         server.options().password));
    stop = true;
    chatter.join();
    EXPECT_FALSE(kel::Logger::pause);
    EXPECT_EQ(kel::Logger::lastServerReply.substr(0, 3), "226");
    ASSERT_TRUE(std::filesystem::exists(server.root() / name)) << name;
    const std::string sent = devtest::ReadFile(server.root() / name);
    EXPECT_EQ(sent.substr(0, bytes.size()), bytes);
    EXPECT_EQ(devtest::ReadFile(LogFile()).substr(0, sent.size()), sent);
    EXPECT_NE(name.find("_Test_Model_"), std::string::npos) << name;
}

TEST_F(FtpUploadTest, FailuresAreReportedWithTheServersReplyAndLoggingResumes) {
    devtest::FtpServer server(work);
    ASSERT_TRUE(server.ready()) << server.failure();
    StartEngine(true);
    kel::Logger::Init();
    WriteLogFile();
    const struct {
        std::string what, address, password, expected;
    } cases[] = {
        {"wrong password", server.address(), "not-the-password", "530"},
        {"unreachable server", "127.0.0.1:" + std::to_string(devtest::ClosedPort()),
         server.options().password, "connect"},
        {"a server setting with a path", server.address() + "/../x", server.options().password,
         "FTP server setting"},
    };
    for (const auto& c : cases) {
        kel::LogTab tab;
        tab.ftpServer = c.address;
        tab.ftpUserName = server.options().user;
        tab.ftpPassword = c.password;
        EXPECT_THROW(tab.Upload(), std::runtime_error) << c.what;
        EXPECT_NE(tab.uploadResult.find(c.expected), std::string::npos) << c.what << ": " << tab.uploadResult;
        EXPECT_EQ(tab.uploadResult.rfind("Success", 0), std::string::npos) << c.what;
        EXPECT_EQ(tab.uploadResult.find(c.password), std::string::npos) << c.what;  // no credentials in it
        EXPECT_FALSE(kel::Logger::pause) << c.what;
        engine::Log::Info("after {}", c.what);
        EXPECT_NE(devtest::ReadFile(LogFile()).find("after " + c.what), std::string::npos) << c.what;
    }
    EXPECT_TRUE(Uploaded(server).empty());

    // And a good upload through the tab afterwards.
    kel::LogTab tab;
    tab.ftpServer = server.address();
    tab.ftpUserName = server.options().user;
    tab.ftpPassword = server.options().password;
    tab.Upload();
    EXPECT_EQ(tab.uploadResult.rfind("Success: ", 0), 0u) << tab.uploadResult;
    EXPECT_TRUE(std::filesystem::exists(server.root() / tab.uploadResult.substr(9)));
}

TEST_F(FtpUploadTest, ADeviceNameWithDotDotSlashAndCrLfStaysOneFileInTheServersFolder) {
    devtest::FtpServer server(work);
    ASSERT_TRUE(server.ready()) << server.failure();
    StartEngine(true, "../../escape\r\nDELE log.txt");
    kel::Logger::Init();
    const std::string bytes = WriteLogFile();
    const std::string name =
        kel::Logger::UploadLogFileFTP(server.address(), server.options().user, server.options().password);
    EXPECT_NE(name.find("_.._escape__DELE_log.txt_"), std::string::npos) << name;
    const auto files = Uploaded(server);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], server.root() / name);
    EXPECT_EQ(devtest::ReadFile(files[0]), bytes);
    EXPECT_FALSE(std::filesystem::exists(work / "escape"));
}

// The companion file (the game's newest replay) goes up beside the log under the log's name; a companion
// path that names no file sends the log alone.
TEST_F(FtpUploadTest, TheCompanionFileGoesUpBesideTheLogUnderTheLogsName) {
    devtest::FtpServer server(work);
    ASSERT_TRUE(server.ready()) << server.failure();
    StartEngine(true, "Test Model");
    kel::Logger::Init();
    const std::string bytes = WriteLogFile();
    const std::filesystem::path replay = work / "replays" / "replay 7.json";
    std::filesystem::create_directories(replay.parent_path());
    std::ofstream(replay, std::ios::binary) << "{\"version\": 1}";
    struct Reset {
        ~Reset() { kel::Logger::companionFile = nullptr; }
    } reset;

    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "present" : "missing");
        kel::Logger::companionFile = [&]() -> std::optional<std::filesystem::path> {
            return present ? replay : work / "replays" / "gone.json";
        };
        std::string name;
        ASSERT_NO_THROW(name = kel::Logger::UploadLogFileFTP(server.address(), server.options().user,
                                                             server.options().password));
        EXPECT_EQ(kel::Logger::lastServerReply.substr(0, 3), "226");
        if (present) {
            const std::string companion = name.substr(0, name.size() - 4) + "_replay_7.json";
            EXPECT_EQ(kel::Logger::lastCompanionName, companion);
            EXPECT_EQ(devtest::ReadFile(server.root() / companion), "{\"version\": 1}");
        } else {
            EXPECT_EQ(kel::Logger::lastCompanionName, "");
        }
        EXPECT_EQ(devtest::ReadFile(server.root() / name).substr(0, bytes.size()), bytes);
    }
}

// FTPS is asked for with AUTH TLS and the certificate is checked: a server offering TLS with a certificate
// nobody trusts gets no upload and no plain-text fall-back; a server without TLS gets a plain upload.
// (pyftpdlib's TLS handler resets the TLS handshake of curl's data connections, so a full FTPS transfer is
// not exercised here.)
TEST_F(FtpUploadTest, AsksForTlsAndNeverFallsBackFromAnUntrustedCertificate) {
    devtest::FtpServer::Options tls;
    tls.tls = true;
    devtest::FtpServer server(work, tls);
    ASSERT_TRUE(server.ready()) << server.failure();
    std::filesystem::create_directories(work / "log");
    std::ofstream(work / "log" / "log.txt", std::ios::binary) << "over TLS\r\n";
    kel::FtpUploadRequest request;
    request.localFile = work / "log" / "log.txt";
    request.server = server.address();
    request.remoteName = "tls.txt";
    request.user = server.options().user;
    request.password = server.options().password;

    const kel::FtpUploadResult untrusted = kel::FtpUpload(request);
    EXPECT_FALSE(untrusted.ok);
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
    EXPECT_FALSE(std::filesystem::exists(server.root() / "tls.txt"));

    devtest::FtpServer plain(work / "plain");
    ASSERT_TRUE(plain.ready()) << plain.failure();
    request.server = plain.address();
    const kel::FtpUploadResult clear = kel::FtpUpload(request);
    EXPECT_TRUE(clear.ok) << clear.error;
    EXPECT_FALSE(clear.usedTls);
    EXPECT_EQ(clear.replyCode, 226);
    EXPECT_EQ(devtest::ReadFile(plain.root() / "tls.txt"), "over TLS\r\n");
}

}  // namespace
