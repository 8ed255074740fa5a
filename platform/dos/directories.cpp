// Change, make and remove directory.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

// Changes, makes and removes host directories named by DOS paths, each resolved first and each
// failure recorded as a DOS error. The layer keeps a current path for each drive, which
// changeDirectory updates and removeDirectory consults.
bool changeDirectory(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    if (detail::isPlace(resolved.drive)) {  // no drive, so no current directory to change
        detail::fail(errPathNotFound);
        return false;
    }
    struct stat info;
    if (!detail::statDirectory(resolved.host, info)) return false;
    // Checked separately because chdir, which would also notice missing search permission, runs
    // only for the current drive.
    if (access(resolved.host.c_str(), X_OK) != 0) {
        detail::failErrno(errno, errPathNotFound);
        return false;
    }
    detail::Layer& state = detail::layer();
    // Runs before the drive's path is stored, so a failed chdir leaves the old current directory
    // in force.
    if (resolved.drive == state.current && chdir(resolved.host.c_str()) != 0) {
        detail::failErrno(errno, errPathNotFound);
        return false;
    }
    state.drives[resolved.drive].currentPath = resolved.parts;
    return true;
}

bool makeDirectory(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    if (mkdir(resolved.host.c_str(), 0777) != 0) {
        int error = errno;
        // An existing name is reported as EACCES would be, not as a file-exists error.
        detail::failErrno(error == EEXIST ? EACCES : error, errPathNotFound);
        return false;
    }
    return true;
}

bool removeDirectory(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    if (resolved.parts.empty()) {
        detail::fail(errAccessDenied);
        return false;
    }
    // Refuses the current directory of whichever drive the path names, even when that drive is not
    // the current one; a place has no such entry to compare.
    if (!detail::isPlace(resolved.drive) &&
        resolved.parts == detail::layer().drives[resolved.drive].currentPath) {
        detail::fail(errCurrentDirectory);
        return false;
    }
    if (rmdir(resolved.host.c_str()) != 0) {
        detail::failErrno(errno, errPathNotFound);
        return false;
    }
    return true;
}

}  // namespace dos
