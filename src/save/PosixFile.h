#pragma once

// Small helpers of the save store's POSIX file code: an owned descriptor and errno as an exception.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// Small helpers shared by the save store's POSIX file code.
namespace kel::posix_file {

[[noreturn]] inline void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// Owns a file descriptor; closes it unless released.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

}  // namespace kel::posix_file
