// Bytes from one open file to another: the kernel's own copy where both files allow it, else
// reads and writes through one buffer of about 1 MiB; holes of the source are not written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/dos/internal.h"

namespace dos {

namespace {

constexpr size_t bufferSize = size_t{1} << 20;

// Once the kernel has refused to copy between two files of a kind, the next files are copied
// through the buffer straight away only when the refusal said the call does not exist.
bool kernelCopyMissing = false;

bool isWriteError(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EROFS;
}

// Skips a hole at the source's position: both positions move to the next data, at most
// `count` on. The bytes skipped; 0 when data starts here or the system cannot tell.
int64_t skipHole(int in, int out, int64_t count) {
    off_t here = lseek(in, 0, SEEK_CUR);
    if (here < 0) return 0;
    off_t data = lseek(in, here, SEEK_DATA);
    if (data < 0 && errno != ENXIO) {
        lseek(in, here, SEEK_SET);
        return 0;
    }
    struct stat info;
    if (data < 0) {
        // No data from here to the end: the rest is a hole, or the file has just shrunk.
        if (fstat(in, &info) != 0) return 0;
        data = std::max(here, info.st_size);
    }
    int64_t skip = std::min<int64_t>(data - here, count);
    lseek(in, here + skip, SEEK_SET);
    if (skip > 0) lseek(out, skip, SEEK_CUR);
    return skip;
}

// The bytes of data from the source's position up to the next hole, at most `count`.
int64_t dataAhead(int in, int64_t count) {
    off_t here = lseek(in, 0, SEEK_CUR);
    if (here < 0) return count;
    off_t hole = lseek(in, here, SEEK_HOLE);
    lseek(in, here, SEEK_SET);
    if (hole <= here) return count;
    return std::min<int64_t>(count, hole - here);
}

int64_t copyThroughBuffer(int in, int out, int64_t count, CopyFailure& failure) {
    static std::vector<char> buffer;
    if (buffer.empty()) buffer.resize(bufferSize);
    size_t want = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(bufferSize)));
    ssize_t got;
    do {
        got = read(in, buffer.data(), want);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        detail::failErrno(errno);
        failure = CopyFailure::reading;
        return -1;
    }
    for (ssize_t done = 0; done < got;) {
        ssize_t put = write(out, buffer.data() + done, static_cast<size_t>(got - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            detail::failErrno(put < 0 ? errno : ENOSPC);
            if (done == 0) {
                failure = CopyFailure::writing;
                return -1;
            }
            // What was written counts; the next call meets the failure again.
            lseek(in, -static_cast<off_t>(got - done), SEEK_CUR);
            return done;
        }
        done += put;
    }
    return got;
}

}  // namespace

int64_t copyBytes(int source, int target, int64_t count, CopyFailure& failure) {
    failure = CopyFailure::none;
    int in = detail::descriptorOf(source);
    int out = detail::descriptorOf(target);
    if (in < 0 || out < 0) {
        failure = in < 0 ? CopyFailure::reading : CopyFailure::writing;
        return -1;
    }
    if (count <= 0) return 0;
    int64_t skipped = skipHole(in, out, count);
    if (skipped > 0) return skipped;
    count = std::min(count, dataAhead(in, count));
    if (!kernelCopyMissing) {
        for (;;) {
            ssize_t moved =
                copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(count), 0);
            if (moved >= 0) return moved;
            int error = errno;
            if (error == EINTR) continue;
            if (error == ENOSYS) kernelCopyMissing = true;
            // Files the kernel cannot copy between (other file systems, special files): the
            // buffer does it. A real failure is found again there and named by its side.
            if (error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
                error == EPERM || error == ETXTBSY || error == EIO || isWriteError(error)) {
                break;
            }
            detail::failErrno(error);
            failure = CopyFailure::reading;
            return -1;
        }
    }
    return copyThroughBuffer(in, out, count, failure);
}

void prefetchFile(int handle, int64_t offset, int64_t count) {
    int fd = detail::descriptorOf(handle);
    if (fd < 0 || count <= 0) return;
    posix_fadvise(fd, static_cast<off_t>(offset), static_cast<off_t>(count), POSIX_FADV_WILLNEED);
}

}  // namespace dos
