// The files of the current directory an add takes: named ones, or those of one DOS mask.
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

std::vector<std::string> filesToAdd(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& archive, int* unmatched) {
    std::vector<std::string> files;
    std::vector<std::string> here = currentDirectoryFiles();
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
        for (const std::string& name : here) {
            if (hasWildcard(argument) ? dosMatch(argument, name) : sameName(argument, name)) {
                add(name);
                matched = true;
                if (!hasWildcard(argument)) break;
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
