/*
 * Stores one local file on an FTP server in a single blocking libcurl transfer, and judges success
 * by the server's reply as well as by libcurl's result. FtpUpload checks the server, remote name
 * and credentials first, so bad input ends the call before any connection is made. ReadBlock then
 * feeds the file to libcurl while ReplyLine gathers the control connection's lines, both through
 * one Transfer. Afterwards those lines are walked to pick the reply that goes into the result.
 */
#include "devtools/FtpUpload.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include <curl/curl.h>

#include "devtools/DeveloperSettings.h"

namespace kel {

namespace {

// libcurl's global set-up is not thread-safe in every version, so it runs once, before the first
// handle is made, even if two uploads start together.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::FILE* file = nullptr;
    std::uintmax_t remaining = 0;  // what was the file's length when the request opened
    std::size_t blockSize = 2048;
    std::uintmax_t sent = 0;
    std::vector<std::string> replies;  // the server's reply lines, in order
    std::string partial;
};

// A return of 0 ends the upload. With room in the buffer, 5,000 bytes in blocks of 2,048 go out as
// 2,048, 2,048 and 904. Counting down from the starting length leaves out bytes appended to the
// file meanwhile, so the total cannot exceed the size announced to libcurl.
size_t ReadBlock(char* buffer, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::size_t want = std::min<std::uintmax_t>({size * count, t.blockSize, t.remaining});
    if (want == 0) return 0;
    const std::size_t got = std::fread(buffer, 1, want, t.file);
    // A read of nothing can mean end of file or a read error; returning 0 for the error would pass
    // it off as a normal end.
    if (got == 0 && std::ferror(t.file)) return CURL_READFUNC_ABORT;
    t.remaining -= got;
    t.sent += got;
    return got;
}

// For FTP the header callback sees every reply line of the control connection.
size_t ReplyLine(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    t.partial.append(data, size * count);
    std::size_t end;
    while ((end = t.partial.find('\n')) != std::string::npos) {
        std::string line = t.partial.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        t.replies.push_back(std::move(line));
        t.partial.erase(0, end + 1);
    }
    return size * count;
}

// Gives 226 for "226 Transfer complete." but 0 for "226-Statistics" or a line without three
// leading digits, so that the caller can skip lines that do not complete a reply.
long CodeOf(const std::string& line) {
    if (line.size() < 3) return 0;
    long code = 0;
    for (int i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9') return 0;
        code = code * 10 + (line[i] - '0');
    }
    // "226-..." opens a multi-line reply; its last line "226 ..." closes it.
    return line.size() == 3 || line[3] == ' ' ? code : 0;
}

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be negative
// there and count as control characters.
bool HasControl(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

// The name goes into the URL unescaped, and each character allowed here stands for itself there.
// Refusing a leading dot also rules out "." and "..".
bool IsSafeRemoteName(const std::string& name) {
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

FtpUploadResult FtpUpload(const FtpUploadRequest& request) {
    FtpUploadResult result;
    if (auto error = CheckFtpServer(request.server)) {
        result.error = "FTP server setting: " + *error;
        return result;
    }
    if (!IsSafeRemoteName(request.remoteName)) {
        result.error = "remote file name: expected letters, digits, '.', '_' and '-', not starting with '.'";
        return result;
    }
    // FTP commands end at a line break, so one inside a credential would split the command that
    // carries it.
    if (HasControl(request.user) || HasControl(request.password)) {
        result.error = "FTP user name or password: expected no control characters";
        return result;
    }
    std::error_code ec;
    const std::uintmax_t length = std::filesystem::file_size(request.localFile, ec);
    if (ec) {
        result.error = "log file " + request.localFile.string() + ": cannot be read (" + ec.message() + ")";
        return result;
    }
    std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(request.localFile.c_str(), "rb"),
                                                            &std::fclose);
    if (!file) {
        result.error = "log file " + request.localFile.string() + ": cannot be opened";
        return result;
    }

    GlobalInit();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.error = "FTP: the transfer could not be set up";
        return result;
    }
    Transfer t;
    t.file = file.get();
    t.remaining = length;
    t.blockSize = request.blockSize > 0 ? request.blockSize : 2048;
    const std::string url = "ftp://" + request.server + "/" + request.remoteName;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, request.password.c_str());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);        // STOR
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);  // binary (TYPE I)
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);  // no keep-alive
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(length));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadBlock);
    curl_easy_setopt(c, CURLOPT_READDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &ReplyLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    if (!request.caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, request.stallTimeoutSeconds);
    // Keeps libcurl from using signals for its time-outs, which do not suit a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const CURLcode code = curl_easy_perform(c);
    result.bytesSent = t.sent;

    // The final reply of the transfer: the last complete reply after the data connection opened, or the
    // last reply at all when it never did (a refused login, say). A closing "221" is not it.
    bool afterData = false;
    // Until the data connection opens, the first reply is kept and only refusals replace it: 220,
    // 331, 530 gives 530. After 150 or 125 each complete reply other than 221 replaces the last,
    // up to 226 or 250: 220, 230, 150, 226 gives 226.
    for (const std::string& line : t.replies) {
        const long reply = CodeOf(line);
        if (reply == 0) continue;
        if (reply == 234) result.usedTls = true;
        if (reply == 150 || reply == 125) {
            afterData = true;
            continue;
        }
        if (reply == 221) continue;
        if (afterData || result.replyCode == 0 || reply >= 400) {
            result.replyCode = reply;
            result.reply = line;
        }
        if (afterData && (reply == 226 || reply == 250)) break;
    }
    // Both are needed: libcurl's result covers the local side and the connection, the reply code
    // shows that the server took the file.
    if (code == CURLE_OK && (result.replyCode == 226 || result.replyCode == 250)) {
        result.ok = true;
        return result;
    }
    // The buffer stays empty when libcurl has no detail to give, and the general text for the code
    // is used then. For CURLE_OK that text would report no error, so it is replaced.
    std::string why = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    if (code == CURLE_OK) why = "the server did not confirm the transfer";
    result.error = "FTP upload to " + request.server + " failed: " + why;
    if (!result.reply.empty()) result.error += " (server: " + result.reply + ")";
    return result;
}

}  // namespace kel
