/*
 * Identifies a directory by the device and inode that stat reports, so different paths or links to
 * it compare equal. Both lookups end in hostIdentity, which leaves the result untouched on
 * failure.
 */
#include "platform/dos/directory_identity.h"

#include <sys/stat.h>

#include "platform/dos/dos.h"

namespace dos {

namespace {

bool hostIdentity(const std::string& host, DirectoryIdentity& identity) {
    struct stat status;
    if (host.empty() || stat(host.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return false;
    }
    identity.device = static_cast<uint64_t>(status.st_dev);
    identity.inode = static_cast<uint64_t>(status.st_ino);
    return true;
}

}  // namespace

bool directoryIdentity(const std::string& dosPath, DirectoryIdentity& identity) {
    return hostIdentity(hostPath(dosPath), identity);
}

bool foundDirectoryIdentity(const FindData& found, DirectoryIdentity& identity) {
    if (found.directory.empty()) return false;
    std::string host = found.directory;
    // Adds the separator only when missing, so "/" and "srv" join as "/srv", not "//srv".
    if (host.back() != '/') host += '/';
    return hostIdentity(host + found.name, identity);
}

}  // namespace dos
