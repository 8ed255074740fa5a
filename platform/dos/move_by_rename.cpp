// A move on one file system: the source's name renamed over the destination's.
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

RenameOutcome moveByRename(const std::string& from, const std::string& to) {
    detail::Resolved source;
    if (!detail::resolve(from, source)) return RenameOutcome::failed;
    struct stat info;
    if (source.parts.empty() || lstat(source.host.c_str(), &info) != 0) {
        detail::fail(detail::notFoundError(source.host));
        return RenameOutcome::failed;
    }
    // A link is copied as the file it leads to: renamed, a relative one could lead nowhere.
    if (!S_ISREG(info.st_mode)) return RenameOutcome::otherFileSystem;
    detail::ReplacementTarget target;
    if (!detail::replacementTarget(to, target)) return RenameOutcome::failed;
    if (rename(source.host.c_str(), target.host.c_str()) != 0) {
        if (errno == EXDEV) return RenameOutcome::otherFileSystem;
        detail::failErrno(errno, errPathNotFound);
        return RenameOutcome::failed;
    }
    return RenameOutcome::renamed;
}

}  // namespace dos
