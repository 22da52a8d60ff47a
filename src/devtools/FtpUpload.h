// One file stored on an FTP server by STOR, over libcurl: FTPS when the server offers it (AUTH TLS, with the
// certificate checked), plain FTP otherwise.
#pragma once

#include <filesystem>
#include <string>

namespace kel {

struct FtpUploadRequest {
    std::filesystem::path localFile;
    std::string server;      // host[:port], checked by CheckFtpServer
    std::string remoteName;  // a file name of letters, digits, '.', '_' and '-'
    std::string user;
    std::string password;
    std::string caFile;  // extra certificate authorities for FTPS (PEM); empty: the system's
    long connectTimeoutSeconds = 10;
    long stallTimeoutSeconds = 30;  // the transfer fails after this long below 1 byte/s
    std::size_t blockSize = 2048;   // bytes handed to the request per read
};

struct FtpUploadResult {
    bool ok = false;     // the server confirmed the transfer (226 or 250)
    long replyCode = 0;  // the server's final reply to the transfer, 0 when it never answered
    std::string reply;   // that reply's text, e.g. "226 Transfer complete."
    std::string error;   // why it failed (names the server, never the credentials)
    bool usedTls = false;
    std::uintmax_t bytesSent = 0;
};

// Never throws; every failure is described in the result.
FtpUploadResult FtpUpload(const FtpUploadRequest& request);

// True when `name` is a plain file name the upload accepts.
bool IsSafeRemoteName(const std::string& name);

}  // namespace kel
