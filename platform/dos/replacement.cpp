// Replacement files: written beside the file they replace and renamed over it when complete.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "platform/dos/internal.h"

namespace dos {

namespace {

struct Pending {
    std::string temporary;  // host path of the file being written
    std::string target;     // host path it is renamed to
};

std::map<int, Pending>& pending() {
    static std::map<int, Pending> table;
    return table;
}

std::string directoryOf(const std::string& hostPath) {
    size_t cut = hostPath.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : hostPath.substr(0, cut);
}

}  // namespace

int createReplacement(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return -1;
    if (resolved.parts.empty()) {
        detail::fail(errAccessDenied);  // a drive's root is no file name
        return -1;
    }
    std::string target = resolved.host;
    struct stat old;
    bool exists = stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode) || detail::isReadOnly(target, old)) {
            detail::fail(errAccessDenied);
            return -1;
        }
        char real[PATH_MAX];
        if (realpath(target.c_str(), real) != nullptr) target = real;  // replace a link's file
    } else if (lstat(target.c_str(), &old) == 0) {
        detail::fail(errAccessDenied);  // a dangling link
        return -1;
    }
    // Hidden, so that a copy cut short by a crash does not show in the windows.
    std::string temporary = directoryOf(target) + "/.zorbel-copy.XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        detail::failErrno(errno, errPathNotFound);
        return -1;
    }
    if (exists) {
        fchmod(fd, old.st_mode & 07777);
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not ours to give away: the new file keeps our ownership.
        }
    } else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    int handle = detail::addHandle(fd);
    pending()[handle] = {temporary, target};
    return handle;
}

bool commitReplacement(int handle) {
    auto found = pending().find(handle);
    if (found == pending().end()) {
        detail::fail(errInvalidHandle);
        return false;
    }
    Pending files = found->second;
    pending().erase(found);
    bool ok = closeFile(handle);
    if (ok && rename(files.temporary.c_str(), files.target.c_str()) != 0) {
        detail::failErrno(errno, errPathNotFound);
        ok = false;
    }
    if (!ok) unlink(files.temporary.c_str());
    return ok;
}

void discardReplacement(int handle) {
    auto found = pending().find(handle);
    if (found == pending().end()) return;
    std::string temporary = found->second.temporary;
    pending().erase(found);
    closeFile(handle);
    unlink(temporary.c_str());
}

}  // namespace dos
