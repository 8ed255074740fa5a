// File handles: open, create, read, write, seek, length, date and time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

namespace {

// DOS gives handles 0 to 4 to the standard devices; ours start above them.
constexpr int firstHandle = 5;

// Slot i holds the host descriptor behind handle i + 5, or -1 once that handle is closed. Slots
// are not removed, so the handles above a closed one keep their numbers.
std::vector<int>& descriptors() {
    static std::vector<int> table;
    return table;
}

// Opens without blocking on a FIFO, then insists on a regular file.
int openRegular(const std::string& host, int flags) {
    // O_NOCTTY keeps a terminal named by the path from becoming the controlling terminal before
    // the check below refuses it. O_CLOEXEC keeps the descriptor out of programs started later.
    int fd = open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        detail::failErrno(errno, detail::notFoundError(host));
        return -1;
    }
    struct stat info;
    // Asking the descriptor rather than the path describes the very file that was opened, even if
    // the name has since come to mean another.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        detail::fail(errAccessDenied);
        return -1;
    }
    // Non-blocking mode was wanted for the open alone; the other status flags are kept.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

namespace detail {

// Takes over the descriptor and reuses the lowest free slot, as DOS does: with {7, -1, 9} in the
// table, the new descriptor goes into slot 1 and handle 6 comes back. With no free slot the table
// grows by one.
int addHandle(int fd) {
    std::vector<int>& table = descriptors();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] < 0) {
            table[i] = fd;
            return static_cast<int>(i) + firstHandle;
        }
    }
    table.push_back(fd);
    return static_cast<int>(table.size()) - 1 + firstHandle;
}

int descriptorOf(int handle) {
    std::vector<int>& table = descriptors();
    // Handles 0 to 4 give a negative index and are refused here, so the standard devices are not
    // reachable through this table.
    int index = handle - firstHandle;
    if (index < 0 || index >= static_cast<int>(table.size()) || table[index] < 0) {
        detail::fail(errInvalidHandle);
        return -1;
    }
    return table[index];
}

}  // namespace detail

using detail::addHandle;
using detail::descriptorOf;

int openFile(const std::string& dosPath, OpenMode mode) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return -1;
    int flags = mode == OpenMode::read ? O_RDONLY : mode == OpenMode::write ? O_WRONLY : O_RDWR;
    if (mode != OpenMode::read) {
        struct stat info;
        // A failed stat or an entry that is no regular file falls through: openRegular meets the
        // same condition and records the error for it.
        if (stat(resolved.host.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            detail::isReadOnly(resolved.host, info)) {
            detail::fail(errAccessDenied);
            return -1;
        }
    }
    int fd = openRegular(resolved.host, flags);
    return fd < 0 ? -1 : addHandle(fd);
}

int createFile(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return -1;
    struct stat info;
    int flags = O_RDWR;
    if (stat(resolved.host.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || detail::isReadOnly(resolved.host, info)) {
            detail::fail(errAccessDenied);
            return -1;
        }
        // O_CREAT is left out, so a file that vanishes after the stat makes the open fail instead
        // of coming back as a new one.
        flags |= O_TRUNC;
    } else if (lstat(resolved.host.c_str(), &info) == 0) {
        // A dangling link: creating through it would write wherever it points.
        detail::fail(errAccessDenied);
        return -1;
    } else {
        // O_EXCL makes the open fail if something, even a link, has taken the name since the two
        // looks above.
        flags |= O_CREAT | O_EXCL;
    }
    int fd = open(resolved.host.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        detail::failErrno(errno, errPathNotFound);
        return -1;
    }
    return addHandle(fd);
}

bool closeFile(int handle) {
    int fd = descriptorOf(handle);
    if (fd < 0) return false;
    // The slot is freed before the close because Linux gives up the descriptor even when close
    // reports an error. Keeping the number could later close an unrelated file that had received
    // it. For the same reason EINTR counts as closed below, and a false result still means the
    // handle is gone.
    descriptors()[handle - firstHandle] = -1;
    if (close(fd) != 0 && errno != EINTR) {
        detail::failErrno(errno);
        return false;
    }
    return true;
}

int64_t readFile(int handle, void* buffer, size_t count) {
    int fd = descriptorOf(handle);
    if (fd < 0) return -1;
    char* at = static_cast<char*>(buffer);
    size_t done = 0;
    // The loop gathers partial reads, so a short result means the end of the file: asking for 512
    // bytes with 100 left reads 100, then 0, and returns 100. An error returns -1 even when
    // earlier passes have already filled part of the buffer.
    while (done < count) {
        ssize_t got = read(fd, at + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            detail::failErrno(errno);
            return -1;
        }
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(done);
}

int64_t writeFile(int handle, const void* buffer, size_t count) {
    int fd = descriptorOf(handle);
    if (fd < 0) return -1;
    const char* at = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t put = write(fd, at + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            // The value is kept because failErrno may change errno before the test below.
            int error = errno;
            detail::failErrno(error);
            // A full disk is a short write, as on DOS; anything else is a failure.
            if (error == ENOSPC || error == EDQUOT) break;
            return -1;
        }
        done += static_cast<size_t>(put);
    }
    return static_cast<int64_t>(done);
}

int64_t seekFile(int handle, int64_t offset, SeekFrom from) {
    int fd = descriptorOf(handle);
    if (fd < 0) return -1;
    int whence = from == SeekFrom::start     ? SEEK_SET
                 : from == SeekFrom::current ? SEEK_CUR
                                             : SEEK_END;
    // A position past the end is accepted and the file grows when something is written there; one
    // before the start fails.
    off_t position = lseek(fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        detail::failErrno(errno);
        return -1;
    }
    return static_cast<int64_t>(position);
}

int64_t fileLength(int handle) {
    int fd = descriptorOf(handle);
    if (fd < 0) return -1;
    struct stat info;
    // The length comes from the descriptor's stat, so the read and write position stays where it
    // was.
    if (fstat(fd, &info) != 0) {
        detail::failErrno(errno);
        return -1;
    }
    return static_cast<int64_t>(info.st_size);
}

bool getFileDateTime(int handle, uint16_t& date, uint16_t& time) {
    int fd = descriptorOf(handle);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        detail::failErrno(errno);
        return false;
    }
    hostTimeToDos(static_cast<int64_t>(info.st_mtime), date, time);
    return true;
}

bool setFileDateTime(int handle, uint16_t date, uint16_t time) {
    int fd = descriptorOf(handle);
    if (fd < 0) return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is; the date and time words carry just the
    // modification time.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(detail::dosToHostTime(date, time));
    times[1].tv_nsec = 0;
    if (futimens(fd, times) != 0) {
        detail::failErrno(errno);
        return false;
    }
    return true;
}

}  // namespace dos
