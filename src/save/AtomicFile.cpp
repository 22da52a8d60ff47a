/*
 * Replaces files as a whole and reads them back under a size limit. Write fills a temporary file,
 * adjusts its modification time, flushes and closes it, and only then renames it over the target;
 * renaming before the flush could leave a cut-off file after a crash. If a step between creation
 * and rename fails, the temporary file is unlinked and the old target stays as it was.
 */
#include "save/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "save/PosixFile.h"

namespace kel::atomic_file {
namespace {

namespace fs = std::filesystem;

using posix_file::Fail;
using posix_file::Fd;

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Carries into the seconds: 7 s 999999999 ns becomes 8 s 0 ns.
timespec NextNanosecond(timespec t) {
    if (++t.tv_nsec >= 1'000'000'000L) {
        t.tv_nsec = 0;
        ++t.tv_sec;
    }
    return t;
}

}  // namespace

// "a/save.json" gives "a/.save.json.tmp". Sharing the folder matters because rename cannot move a
// file across file systems.
fs::path TempPathFor(const fs::path& target) {
    return target.parent_path() / ("." + target.filename().string() + ".tmp");
}

// More than five characters are required, so "..tmp", which has no name between the dot and the
// suffix, does not count.
bool IsTempName(std::string_view fileName) {
    return fileName.size() > 5 && fileName.front() == '.' && fileName.ends_with(".tmp");
}

void Write(const fs::path& target, std::string_view text, const std::vector<fs::path>& siblings) {
    const fs::path temp = TempPathFor(target);
    // A leftover from an interrupted write (or anything planted there) goes; O_EXCL then never follows a
    // link.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        Fail("cannot remove the old temporary file", temp, errno);
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.get() < 0) Fail("cannot create the temporary file", temp, errno);

    auto failAndRemove = [&](const std::string& what, const fs::path& path) {
        // Saved before the cleanup, since close and unlink may overwrite errno.
        int error = errno;
        ::close(fd.release());
        ::unlink(temp.c_str());
        Fail(what, path, error);
    };

    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: if 6 of 10 are taken, the next round continues
        // with the remaining 4.
        ssize_t n = ::write(fd.get(), data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            failAndRemove("cannot write the temporary file", temp);
        }
        data += n;
        left -= static_cast<size_t>(n);
    }

    // Loading picks the newest file of the ring by modification time. File system clocks are coarse (several
    // saves can share one tick) and wall clocks can go back, so make the new file strictly the newest.
    struct stat own {};
    if (::fstat(fd.get(), &own) != 0) failAndRemove("cannot stat the temporary file", temp);
    timespec stamp = own.st_mtim;
    bool restamp = false;
    for (const auto& sibling : siblings) {
        struct stat other {};
        // The target is skipped because the rename replaces it, and a sibling that cannot be
        // examined does not stop the save.
        if (sibling == target || ::stat(sibling.c_str(), &other) != 0) continue;
        // Equal times count too: if both are 5 s 10 ns, the stamp becomes 5 s 11 ns. The stamp
        // only ever moves forward, so one pass beats the siblings in whatever order they come.
        if (!Before(other.st_mtim, stamp)) {
            stamp = NextNanosecond(other.st_mtim);
            restamp = true;
        }
    }
    if (restamp) {
        // UTIME_OMIT leaves the access time alone; only the modification time changes.
        const timespec times[2] = {{0, UTIME_OMIT}, stamp};
        if (::futimens(fd.get(), times) != 0)
            failAndRemove("cannot set the time of the temporary file", temp);
    }

    // Comes after the restamp so that the new time is flushed along with the data.
    if (::fsync(fd.get()) != 0) failAndRemove("cannot flush the temporary file", temp);
    // Checked because some file systems report a delayed write error only at close.
    if (::close(fd.release()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot close the temporary file", temp, error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temp.c_str());
        Fail("cannot rename the temporary file over", target, error);
    }
    // Make the rename itself durable.
    Fd dir(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

std::string ReadBounded(const fs::path& path, uintmax_t maxBytes) {
    // O_NONBLOCK: a FIFO planted in the folder must not hang the boot.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) Fail("cannot open", path, errno);
    struct stat info {};
    // Examines the open descriptor rather than the path, so the file checked is the one read.
    if (::fstat(fd.get(), &info) != 0) Fail("cannot stat", path, errno);
    if (!S_ISREG(info.st_mode)) throw std::runtime_error("not a regular file");
    auto tooLarge = [&](uintmax_t size) {
        return std::runtime_error("the file is " + std::to_string(size) + " bytes, more than the limit of " +
                                  std::to_string(maxBytes) + " bytes");
    };
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) throw tooLarge(static_cast<uintmax_t>(info.st_size));

    std::string text;
    text.resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    for (;;) {
        // A full buffer does not prove the end of the file. After 100 bytes of a 100-byte file it
        // grows to 4196, and the next read returns 0 and ends the loop.
        if (got == text.size()) {
            // The file may have grown since fstat; read on, but never past the bound.
            if (text.size() > maxBytes) throw tooLarge(text.size());
            text.resize(text.size() + 4096);
        }
        ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("cannot read", path, errno);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    // Cuts off the unused room; the size is then tested again because the last block may have
    // passed the limit.
    text.resize(got);
    if (text.size() > maxBytes) throw tooLarge(text.size());
    return text;
}

}  // namespace kel::atomic_file
