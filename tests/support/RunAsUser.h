#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

namespace detail {

// Sends each failure of the child to the parent as "file\0line\0message\0".
class PipeReporter : public ::testing::EmptyTestEventListener {
public:
    explicit PipeReporter(int fd) : fd_(fd) {}
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.failed())
            Send(result.file_name() ? result.file_name() : "", result.line_number(), result.message());
    }
    void Send(const std::string& file, int line, const std::string& message) {
        failures_ = true;
        const std::string record = file + '\0' + std::to_string(line) + '\0' + message + '\0';
        for (std::size_t done = 0; done < record.size();) {
            const ssize_t n = ::write(fd_, record.data() + done, record.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    bool Failed() const { return failures_; }

private:
    int fd_;
    bool failures_ = false;
};

// The child: gives up root for good, runs the body, and never returns into the test runner.
[[noreturn]] inline void RunChild(int fd, uid_t uid, gid_t gid, const std::function<void()>& body) {
    auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
    delete listeners.Release(listeners.default_result_printer());  // the parent prints what we send
    auto* reporter = new PipeReporter(fd);
    listeners.Append(reporter);
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::setuid(0) == 0) {
        reporter->Send(__FILE__, __LINE__, "could not give up root for uid " + std::to_string(uid));
        ::_exit(2);
    }
    try {
        body();
    } catch (const std::exception& e) {
        reporter->Send(__FILE__, __LINE__, std::string("the body threw: ") + e.what());
    } catch (...) {
        reporter->Send(__FILE__, __LINE__, "the body threw a non-standard exception");
    }
    ::_exit(reporter->Failed() ? 1 : 0);
}

}  // namespace detail

// Runs body in a forked child as uid/gid (no supplementary groups), so that permission bits bind it as they
// bind a player. Call as root. The child's assertion failures are reported here, at their own file and line;
// a child that ends badly without one is a failure too.
inline void RunAsUser(uid_t uid, gid_t gid, const std::function<void()>& body) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::fflush(nullptr);  // else buffered output would be written by both processes
    const pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        ::close(fds[0]);
        detail::RunChild(fds[1], uid, gid, body);
    }
    ::close(fds[1]);
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            received.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) == -1 && errno == EINTR) {
    }

    std::vector<std::string> fields;
    for (std::size_t start = 0, end; (end = received.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(received.substr(start, end - start));
    for (std::size_t i = 0; i + 2 < fields.size(); i += 3)
        ADD_FAILURE_AT(fields[i].c_str(), std::stoi(fields[i + 1]))
            << fields[i + 2] << "\n(as uid " << uid << ")";
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the child as uid " << uid << " died of signal " << WTERMSIG(status);
    else if (WEXITSTATUS(status) != 0 && fields.empty())
        ADD_FAILURE() << "the child as uid " << uid << " ended with status " << WEXITSTATUS(status);
}

}  // namespace testsupport
