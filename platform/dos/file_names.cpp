// Delete and rename by name.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

namespace {

// Deletes and renames single entries given by DOS paths, applying the DOS rules before the host is
// asked to act. Both calls resolve their paths to host paths and examine what is there; on failure
// they return false and leave the reason in the shared error record.
std::string lastTypedComponent(const std::string& dosPath) {
    size_t cut = dosPath.find_last_of("\\/");
    if (cut != std::string::npos) return dosPath.substr(cut + 1);
    // "C:FILE.TXT" has no separator, so the drive prefix is cut off here.
    if (dosPath.size() >= 2 && dosPath[1] == ':') return dosPath.substr(2);
    return dosPath;
}

// Folds ASCII letters only; other bytes stay as they are.
std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

bool deleteFile(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    struct stat info;
    // lstat sees a link itself, so a dangling link counts as existing and can be deleted. The stat
    // below follows it, so a link to a directory is refused.
    if (lstat(resolved.host.c_str(), &info) != 0) {
        detail::failErrno(errno, detail::notFoundError(resolved.host));
        return false;
    }
    if (stat(resolved.host.c_str(), &info) == 0) {
        // DOS deletes neither directories nor read-only files.
        if (S_ISDIR(info.st_mode) ||
            (S_ISREG(info.st_mode) && detail::isReadOnly(resolved.host, info))) {
            detail::fail(errAccessDenied);
            return false;
        }
    }
    if (unlink(resolved.host.c_str()) != 0) {
        detail::failErrno(errno);
        return false;
    }
    return true;
}

bool renameFile(const std::string& from, const std::string& to) {
    detail::Resolved source, target;
    if (!detail::resolve(from, source) || !detail::resolve(to, target)) return false;
    struct stat sourceInfo, targetInfo;
    // Empty parts mean the drive's root, which cannot be renamed.
    if (source.parts.empty() || lstat(source.host.c_str(), &sourceInfo) != 0) {
        detail::fail(detail::notFoundError(source.host));
        return false;
    }
    if (source.drive != target.drive) {
        detail::fail(errNotSameDevice);
        return false;
    }
    // The resolved target may carry the spelling already on disk, so the name as typed is kept
    // separately.
    std::string typed = lastTypedComponent(to);
    if (target.parts.empty() || typed.empty() || typed == "." || typed == "..") {
        detail::fail(errAccessDenied);
        return false;
    }
    if (lstat(target.host.c_str(), &targetInfo) == 0) {
        // Device and inode also match for a second hard link, so the names must agree too, apart
        // from case.
        bool sameEntry = targetInfo.st_dev == sourceInfo.st_dev &&
                         targetInfo.st_ino == sourceInfo.st_ino &&
                         target.parts.size() == source.parts.size() &&
                         lowered(target.parts.back()) == lowered(source.parts.back());
        if (!sameEntry || target.parts.back() == typed) {
            // DOS never replaces an existing name; a change of case alone is a rename.
            detail::fail(errAccessDenied);
            return false;
        }
        // Renaming readme.txt to README.TXT gets here with the old spelling in target, so the
        // typed one replaces it.
        target.parts.back() = typed;
        target.host = detail::joinHost(detail::rootOf(target.drive), target.parts);
    }
    // RENAME_NOREPLACE has the kernel refuse an existing target in the same step, which covers a
    // name created after the lstat above.
    if (renameat2(AT_FDCWD, source.host.c_str(), AT_FDCWD, target.host.c_str(), RENAME_NOREPLACE) !=
        0) {
        int error = errno;
        if (error != EINVAL && error != ENOSYS) {
            // EEXIST is passed on as EACCES, so the caller gets access denied just as from the
            // earlier check.
            detail::failErrno(error == EEXIST ? EACCES : error, errPathNotFound);
            return false;
        }
        // A file system without no-replace renames: the check above has to do.
        if (rename(source.host.c_str(), target.host.c_str()) != 0) {
            detail::failErrno(errno, errPathNotFound);
            return false;
        }
    }
    return true;
}

}  // namespace dos
