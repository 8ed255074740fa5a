// Folder entries: zip stores a folder as a member of its own ("sub/"), arj and RAR as a member
// without the separator. A transfer of tagged members names them as any other; they carry no
// bytes, so extraction makes them (where paths are kept) and never says they matched nothing.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

bool endsInSeparator(const std::string& name) {
    return !name.empty() && (name.back() == '/' || name.back() == '\\');
}

}  // namespace

std::vector<std::string> takeFolderEntries(std::vector<std::string>& unmatched,
                                           const std::vector<std::string>& storedNames,
                                           const std::string& staging) {
    std::vector<std::string> folders, left;
    for (const std::string& argument : unmatched) {
        const std::string path = normalizedName(argument);
        bool folder = false;
        for (const std::string& stored : storedNames) {
            folder = folder || (endsInSeparator(stored) && sameName(normalizedName(stored), path));
        }
        // A folder the tool made under that path (looked at only: nothing is followed or moved).
        struct stat info;
        if (!folder && !path.empty() && !staging.empty() &&
            lstat((staging + "/" + path).c_str(), &info) == 0)
            folder = S_ISDIR(info.st_mode);
        if (folder && !path.empty()) {
            folders.push_back(path);
        } else {
            left.push_back(argument);
        }
    }
    unmatched = left;
    return folders;
}

}  // namespace archivers
