// Emptying a work directory: everything below it goes, nothing outside it.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/internal.h"

namespace dos {

namespace {

// Removes every entry of the open directory `fd`. A link is removed itself and never
// followed, so a link an archive planted cannot lead the removal outside the tree.
void emptyAt(int fd, const std::string& prefix, std::vector<std::string>& notRemoved) {
    DIR* listing = fdopendir(fd);
    if (listing == nullptr) {
        close(fd);
        return;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    int directory = dirfd(listing);
    for (const std::string& name : names) {
        struct stat info;
        if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        std::string shown = prefix + name;
        if (S_ISDIR(info.st_mode)) {
            int inner = openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (inner >= 0) emptyAt(inner, shown + "\\", notRemoved);
            if (unlinkat(directory, name.c_str(), AT_REMOVEDIR) != 0) notRemoved.push_back(shown);
        } else if (unlinkat(directory, name.c_str(), 0) != 0) {
            notRemoved.push_back(shown);
        }
    }
    closedir(listing);
}

}  // namespace

bool emptyDirectory(const std::string& dosPath, std::vector<std::string>& notRemoved) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    int fd = open(resolved.host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (fd < 0) {
        detail::failErrno(errno, errPathNotFound);
        return false;
    }
    size_t before = notRemoved.size();
    emptyAt(fd, "", notRemoved);
    if (notRemoved.size() != before) {
        detail::fail(errAccessDenied);
        return false;
    }
    return true;
}

}  // namespace dos
