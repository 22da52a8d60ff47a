/*
 * Runs the Python FTP script as a child process and learns its port through a pipe. With TLS the
 * constructor first has openssl write a certificate and key and waits for it, since the server is
 * started with those files. If openssl, the pipe or the server fails, port_ stays 0 and failure_
 * says why, so a caller checks ready() before using the address. The destructor ends the child.
 */
#include "devtools/FtpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace devtest {

namespace {

std::string ScriptPath() {
    const char* env = std::getenv("PAWPATH_SOURCE_DIR");
    const std::string root = env && *env ? env : PAWPATH_SOURCE_DIR;
    return root + "/tests/devtools/ftp_server.py";
}

// Returns the child's pid or -1. args[0] must be a full path, as no PATH search is done; a
// stdoutFd below 0 leaves the child's output where the parent's goes.
int Spawn(const std::vector<std::string>& args, int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

}  // namespace

FtpServer::FtpServer(const std::filesystem::path& work, Options options) : options_(std::move(options)) {
    root_ = work / "ftp-root";
    std::filesystem::create_directories(root_);
    std::vector<std::string> args = {"/usr/bin/python3", ScriptPath(),  "--dir",      root_.string(),
                                     "--user",           options_.user, "--password", options_.password};
    if (options_.tls) {
        cert_ = work / "ftp-cert.pem";
        const std::filesystem::path key = work / "ftp-key.pem";
        const int openssl =
            Spawn({"/usr/bin/openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt",
                   "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key.string(), "-out", cert_.string(),
                   "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"},
                  -1);
        int status = 0;
        if (openssl < 0 || waitpid(openssl, &status, 0) < 0 || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            failure_ = "openssl could not make a certificate";
            return;
        }
        args.insert(args.end(), {"--cert", cert_.string(), "--key", key.string()});
    }
    int fds[2];
    if (pipe(fds) != 0) {
        failure_ = "no pipe";
        return;
    }
    pid_ = Spawn(args, fds[1]);
    // The parent's write end has to go, or a script that dies early would not end the pipe and the
    // wait would last the full ten seconds.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        failure_ = "cannot start /usr/bin/python3 " + ScriptPath();
        return;
    }
    // "ready <port>" once it listens.
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    // The line may come in pieces, so reading goes on to the newline; the ten seconds apply to
    // each wait, not to the whole.
    while (line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
        char buffer[64];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    // For "ready 40001" the number starts at offset 6, giving 40001; any other text leaves port_
    // at 0.
    if (line.rfind("ready ", 0) == 0) port_ = std::atoi(line.c_str() + 6);
    if (port_ <= 0) failure_ = "the FTP server did not start (is python3-pyftpdlib installed?)";
}

FtpServer::~FtpServer() {
    // Only with a real pid: kill(-1) would signal every process the user may signal. waitpid then
    // reaps the child.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
}

int ClosedPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one, which getsockname then reads back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);  // bound but never listening, then released: connections are refused
    return ntohs(a.sin_port);
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary, so CR LF and zero bytes arrive unchanged; a missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace devtest
