// The files of the current directory an add takes: named ones, or those of one DOS mask.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

// Regular files below the current directory as relative paths, sorted; hidden (dot) names and
// links left out, directories not followed through links.
void filesBelow(const std::string& folder, std::vector<std::string>& into) {
    std::vector<std::string> names;
    if (folder.empty()) {
        names = currentDirectoryEntries();
    } else if (DIR* directory = opendir(folder.c_str())) {
        while (dirent* entry = readdir(directory)) names.emplace_back(entry->d_name);
        closedir(directory);
        std::sort(names.begin(), names.end());
    }
    for (const std::string& name : names) {
        if (name.empty() || name[0] == '.') continue;
        const std::string path = folder.empty() ? name : folder + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            filesBelow(path, into);
        } else if (S_ISREG(info.st_mode)) {
            into.push_back(path);
        }
    }
}

bool isPlainFile(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat info;
    return !path.empty() && lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::vector<std::string> filesToAdd(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& archive, int* unmatched,
                                    std::vector<std::string>* folders) {
    std::vector<std::string> files;
    // In a transfer's work directory the members lie below their stored folders.
    const bool keepPaths = keepingPaths();
    std::vector<std::string> here;
    if (keepPaths) {
        filesBelow("", here);
    } else {
        here = currentDirectoryFiles();
    }
    auto add = [&](const std::string& name) {
        // "*.*" in the archive's own directory: an archive stored in itself grows without end.
        if (sameFile(name, archive)) return;
        for (const std::string& taken : files) {
            if (taken == name) return;
        }
        files.push_back(name);
    };
    for (const std::string& given : arguments) {
        // Only files of the current directory are added; a member name with a directory part
        // (a transfer's) names the file its extraction landed here.
        if (keepPaths) {
            const std::string path = normalizedName(given);
            if (path.find('/') != std::string::npos && isPlainFile(path)) {
                add(path);
                continue;
            }
            // A folder entry of the source ("sub/"; arj's and RAR's without the '/', unless
            // files of that name take it): its extraction made the folder here.
            bool namesFiles = false;
            for (const std::string& name : here)
                namesFiles = namesFiles || sameName(lastPart(name), lastPart(path));
            const bool separated = !given.empty() && (given.back() == '/' || given.back() == '\\');
            if (isFolder(path) && (separated || !namesFiles)) {
                if (folders != nullptr) folders->push_back(path);
                continue;
            }
        }
        std::string argument =
            given.find_first_of("/\\") == std::string::npos ? given : lastPart(given);
        if (argument.empty()) {
            complain(program, "no file matches " + shown(given));
            if (unmatched != nullptr) ++*unmatched;
            continue;
        }
        if (isRegularFile(argument)) {
            add(argument);
            continue;
        }
        bool matched = false;
        // Where paths are kept, a name or mask takes every file of that last part, as the
        // extraction took every member of it.
        for (const std::string& name : here) {
            const std::string part = keepPaths ? lastPart(name) : name;
            if (hasWildcard(argument) ? dosMatch(argument, part) : sameName(argument, part)) {
                add(name);
                matched = true;
                if (!hasWildcard(argument) && !keepPaths) break;
            }
        }
        if (!matched) {
            complain(program, "no file matches " + shown(given));
            if (unmatched != nullptr) ++*unmatched;
        }
        if (!hasWildcard(argument)) continue;
        // A mask leaves hidden files out; a member unpacked under such a name is one of them.
        for (const std::string& name : currentDirectoryEntries()) {
            if (name[0] == '.' && name.rfind(".zorbel-", 0) != 0 && isRegularFile(name) &&
                dosMatch(argument, name) && !sameFile(name, archive)) {
                complain(program, "not added, a hidden name (give it by name): " + shown(name));
            }
        }
    }
    return files;
}

int addStatus(const std::string& program, int status, size_t added, int unmatched) {
    if (unmatched == 0) return status;
    complain(program, std::to_string(added) + " of " +
                          std::to_string(added + static_cast<size_t>(unmatched)) +
                          " names asked for added");
    return status == 0 ? 1 : status;
}

}  // namespace archivers
