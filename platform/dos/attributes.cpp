// The DOS attribute byte of a host entry.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {

bool isReadOnlyAt(int directory, const char* path, const struct stat& info) {
    // A file without any write bit is marked read-only even for a user who could write it
    // anyway (root), as the DOS attribute is a mark on the file.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return faccessat(directory, path, W_OK, AT_EACCESS) != 0 && errno != ENOENT;
}

bool isReadOnly(const std::string& hostPath, const struct stat& info) {
    return isReadOnlyAt(AT_FDCWD, hostPath.c_str(), info);
}

int attributesAt(int directory, const char* path, const std::string& name, struct stat* out) {
    struct stat info;
    if (fstatat(directory, path, &info, 0) != 0) {
        if (fstatat(directory, path, &info, AT_SYMLINK_NOFOLLOW) != 0) return -1;
        if (out != nullptr) *out = info;
        return attrSystem;  // a dangling link
    }
    if (out != nullptr) *out = info;
    int attributes = 0;
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= attrHidden;
    if (S_ISDIR(info.st_mode)) return attributes | attrDirectory;
    if (!S_ISREG(info.st_mode)) return attributes | attrSystem;
    attributes |= attrArchive;
    if (isReadOnlyAt(directory, path, info)) attributes |= attrReadOnly;
    return attributes;
}

int attributesOf(const std::string& hostPath, const std::string& name, struct stat* out) {
    return attributesAt(AT_FDCWD, hostPath.c_str(), name, out);
}

}  // namespace detail

int getAttributes(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return -1;
    std::string name = resolved.parts.empty() ? "" : resolved.parts.back();
    int attributes = detail::attributesOf(resolved.host, name, nullptr);
    if (attributes < 0) detail::fail(detail::notFoundError(resolved.host));
    return attributes;
}

bool fileExists(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    struct stat info;
    return stat(resolved.host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace dos
