#include "platform/dos/directory_identity.h"

#include <sys/stat.h>

#include "platform/dos/dos.h"

namespace dos {

bool directoryIdentity(const std::string& dosPath, DirectoryIdentity& identity) {
    std::string host = hostPath(dosPath);
    if (host.empty()) return false;
    struct stat status;
    if (stat(host.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
    identity.device = static_cast<uint64_t>(status.st_dev);
    identity.inode = static_cast<uint64_t>(status.st_ino);
    return true;
}

}  // namespace dos
