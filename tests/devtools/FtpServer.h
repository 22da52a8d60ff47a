// A real FTP server for the upload tests: ftp_server.py (pyftpdlib) on 127.0.0.1 and a free port, serving a
// fresh folder to one user; optionally FTPS with a certificate made for 127.0.0.1.
#pragma once

#include <filesystem>
#include <string>

namespace devtest {

class FtpServer {
public:
    struct Options {
        std::string user = "tester";
        std::string password = "pw-for-tests";
        bool tls = false;
    };
    explicit FtpServer(const std::filesystem::path& work) : FtpServer(work, Options{}) {}
    FtpServer(const std::filesystem::path& work, Options options);
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    bool ready() const { return port_ > 0; }
    const std::string& failure() const { return failure_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& certificate() const { return cert_; }
    const Options& options() const { return options_; }

private:
    Options options_;
    std::filesystem::path root_, cert_;
    int pid_ = -1;
    int port_ = 0;
    std::string failure_;
};

// A port on 127.0.0.1 that nobody listens on.
int ClosedPort();

std::string ReadFile(const std::filesystem::path& path);

}  // namespace devtest
