/*
 * Deletes a directory tree depth first, naming each entry relative to an open descriptor of its
 * folder. RemoveEntry removes one entry and, for a folder, first has RemoveContents empty it; the
 * two call each other down the tree. The full paths passed along serve only the error messages.
 * The first failure throws, and what was deleted by then stays deleted.
 */
#include "save/SafeDelete.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "save/PosixFile.h"

namespace kel::safe_delete {
namespace {

namespace fs = std::filesystem;

using posix_file::Fail;
using posix_file::Fd;

void RemoveEntry(int parentFd, const std::string& name, const fs::path& path);

void RemoveContents(int dirFd, const fs::path& path) {
    struct stat info {};
    if (::fstat(dirFd, &info) != 0) Fail("cannot stat", path, errno);
    // Entries of a read-only folder cannot be unlinked: clear the flag, as on other platforms.
    constexpr mode_t kOwnerAll = S_IRUSR | S_IWUSR | S_IXUSR;
    // Mode 0555 becomes 0755: only the owner's bits are added.
    if ((info.st_mode & kOwnerAll) != kOwnerAll && ::fchmod(dirFd, info.st_mode | kOwnerAll) != 0)
        Fail("cannot make the folder writable", path, errno);

    // closedir also closes the descriptor it was given, so the listing gets a duplicate and dirFd
    // stays open for the deletions below.
    int listFd = ::dup(dirFd);
    if (listFd < 0) Fail("cannot list", path, errno);
    DIR* dir = ::fdopendir(listFd);
    if (dir == nullptr) {
        int error = errno;
        ::close(listFd);
        Fail("cannot list", path, error);
    }
    // Names are collected before anything is deleted, because readdir need not give a consistent
    // listing of a folder that changes meanwhile.
    std::vector<std::string> names;
    // readdir returns null both at the end and on failure; only a changed errno tells them apart.
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    // Kept here because closedir may overwrite errno.
    int error = errno;
    ::closedir(dir);
    if (error != 0) Fail("cannot list", path, error);

    for (const auto& name : names) RemoveEntry(dirFd, name, path / name);
}

void RemoveEntry(int parentFd, const std::string& name, const fs::path& path) {
    struct stat info {};
    if (::fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        Fail("cannot stat", path, errno);
    }
    if (!S_ISDIR(info.st_mode)) {
        // Files, links (the link itself), sockets, FIFOs.
        if (::unlinkat(parentFd, name.c_str(), 0) != 0 && errno != ENOENT) Fail("cannot delete", path, errno);
        return;
    }
    {
        // O_NOFOLLOW makes the open fail if a link has taken the folder's place since the stat.
        // The block closes the handle before the folder itself is removed.
        Fd dirFd(::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dirFd.get() < 0) Fail("cannot open the folder", path, errno);
        RemoveContents(dirFd.get(), path);
    }
    if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        Fail("cannot delete the folder", path, errno);
}

}  // namespace

void RemoveTree(const fs::path& parent, const std::string& name) {
    Fd parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parentFd.get() < 0) {
        if (errno == ENOENT) return;
        Fail("cannot open the folder", parent, errno);
    }
    RemoveEntry(parentFd.get(), name, parent / name);
}

}  // namespace kel::safe_delete
