// The DOS attribute byte of a host entry.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {

bool isReadOnlyAt(int directory, const char* path, const struct stat& info) {
    // A file without any write bit is marked read-only even for a user who could write it
    // anyway (root), as the DOS attribute is a mark on the file.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    // AT_EACCESS tests the effective user, whose rights decide a real open. A refusal or a
    // read-only file system counts as read-only, but an entry that has vanished does not.
    return faccessat(directory, path, W_OK, AT_EACCESS) != 0 && errno != ENOENT;
}

bool isReadOnly(const std::string& hostPath, const struct stat& info) {
    return isReadOnlyAt(AT_FDCWD, hostPath.c_str(), info);
}

namespace {

// One look at an entry: its stat, and whether it is immutable, which no mode bit shows.
bool lookAt(int directory, const char* path, int flags, struct stat& info, bool& immutable) {
    struct statx found;
    if (statx(directory, path, flags, STATX_BASIC_STATS, &found) != 0) return false;
    // Zeroed first, so that fields not copied below hold no leftover values.
    info = {};
    info.st_dev = makedev(found.stx_dev_major, found.stx_dev_minor);
    info.st_ino = found.stx_ino;
    info.st_mode = found.stx_mode;
    info.st_nlink = found.stx_nlink;
    info.st_uid = found.stx_uid;
    info.st_gid = found.stx_gid;
    info.st_rdev = makedev(found.stx_rdev_major, found.stx_rdev_minor);
    info.st_size = static_cast<off_t>(found.stx_size);
    info.st_blksize = found.stx_blksize;
    info.st_blocks = static_cast<blkcnt_t>(found.stx_blocks);
    info.st_atim = {found.stx_atime.tv_sec, found.stx_atime.tv_nsec};
    info.st_mtim = {found.stx_mtime.tv_sec, found.stx_mtime.tv_nsec};
    info.st_ctim = {found.stx_ctime.tv_sec, found.stx_ctime.tv_nsec};
    // The mask tells which attribute bits the file system reports at all; where it doesn't report
    // this one, the entry counts as not immutable.
    immutable = (found.stx_attributes & found.stx_attributes_mask & STATX_ATTR_IMMUTABLE) != 0;
    return true;
}

}  // namespace

// Builds the attribute byte from the entry's type, its name and, for regular files, whether it can
// be written. Returns -1 when the entry can't be looked at, leaving `out` untouched. A writable
// regular file named ".profile" gives attrHidden | attrArchive.
int attributesAt(int directory, const char* path, std::string_view name, struct stat* out,
                 const WriteRule* rule, bool reachedDirectly) {
    struct stat info;
    bool immutable = false;
    // Flags of 0 follow a symbolic link, so a link takes its target's type and rights while the
    // hidden mark still comes from the link's own name.
    if (!lookAt(directory, path, 0, info, immutable)) {
        // The target can't be reached, so the link itself is examined, and `out` receives the
        // link's own data.
        if (!lookAt(directory, path, AT_SYMLINK_NOFOLLOW, info, immutable)) return -1;
        if (out != nullptr) *out = info;
        return attrSystem;  // a dangling link
    }
    if (out != nullptr) *out = info;
    int attributes = 0;
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= attrHidden;
    // Directories and special files return before the write check, so they never carry
    // attrReadOnly or attrArchive from here.
    if (S_ISDIR(info.st_mode)) return attributes | attrDirectory;
    if (!S_ISREG(info.st_mode)) return attributes | attrSystem;
    attributes |= attrArchive;
    // A rule can settle the question from the data already fetched, sparing a system call per
    // file; with no rule, or one that leaves it open, the kernel is asked below.
    Decision decision = rule != nullptr ? decideReadOnly(*rule, info, immutable, reachedDirectly)
                                        : Decision::askKernel;
    if (decision == Decision::askKernel)
        decision = isReadOnlyAt(directory, path, info) ? Decision::readOnly : Decision::writable;
    if (decision == Decision::readOnly) attributes |= attrReadOnly;
    return attributes;
}

int attributesOf(const std::string& hostPath, const std::string& name, struct stat* out) {
    return attributesAt(AT_FDCWD, hostPath.c_str(), name, out);
}

}  // namespace detail

int getAttributes(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return -1;
    // A path that resolves to the root has no parts; the empty name then adds no hidden mark.
    std::string name = resolved.parts.empty() ? "" : resolved.parts.back();
    int attributes = detail::attributesOf(resolved.host, name, nullptr);
    if (attributes < 0) detail::fail(detail::notFoundError(resolved.host));
    return attributes;
}

// Follows links, so a link to a regular file counts, while directories, devices and dangling links
// give false. Unlike getAttributes(), it records no error of its own when the entry is absent.
bool fileExists(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    struct stat info;
    return stat(resolved.host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace dos
