// What a file was when it was opened, and whether a name still leads to it unchanged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

namespace {

FileState stateOf(const struct stat& info) {
    FileState state;
    state.identity = detail::identityOf(info);
    state.length = static_cast<int64_t>(info.st_size);
    state.modifiedSeconds = static_cast<int64_t>(info.st_mtim.tv_sec);
    state.modifiedNanoseconds = static_cast<int64_t>(info.st_mtim.tv_nsec);
    state.accessedSeconds = static_cast<int64_t>(info.st_atim.tv_sec);
    state.accessedNanoseconds = static_cast<int64_t>(info.st_atim.tv_nsec);
    return state;
}

bool unchanged(const FileState& a, const FileState& b) {
    return a.identity == b.identity && a.length == b.length &&
           a.modifiedSeconds == b.modifiedSeconds && a.modifiedNanoseconds == b.modifiedNanoseconds;
}

}  // namespace

bool fileState(int handle, FileState& state) {
    int fd = detail::descriptorOf(handle);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        detail::failErrno(errno);
        return false;
    }
    state = stateOf(info);
    return true;
}

bool pathState(const std::string& dosPath, FileState& state) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    struct stat info;
    if (stat(resolved.host.c_str(), &info) != 0) {
        detail::failErrno(errno, detail::notFoundError(resolved.host));
        return false;
    }
    state = stateOf(info);
    return true;
}

bool pathHasState(const std::string& dosPath, const FileState& state) {
    FileState now;
    return pathState(dosPath, now) && unchanged(now, state);
}

bool deleteFileIfUnchanged(const std::string& dosPath, const FileState& state) {
    if (!pathHasState(dosPath, state)) {
        detail::fail(errAccessDenied);
        return false;
    }
    return deleteFile(dosPath);
}

bool setFileTimes(int handle, const FileState& state) {
    int fd = detail::descriptorOf(handle);
    if (fd < 0) return false;
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(state.accessedSeconds);
    times[0].tv_nsec = static_cast<long>(state.accessedNanoseconds);
    times[1].tv_sec = static_cast<time_t>(state.modifiedSeconds);
    times[1].tv_nsec = static_cast<long>(state.modifiedNanoseconds);
    if (futimens(fd, times) != 0) {
        detail::failErrno(errno);
        return false;
    }
    return true;
}

bool setFileLength(int handle, int64_t length) {
    int fd = detail::descriptorOf(handle);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(length)) != 0) {
        detail::failErrno(errno);
        return false;
    }
    return true;
}

}  // namespace dos
