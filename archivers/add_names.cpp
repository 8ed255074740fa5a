// The files of the current directory an add takes: named ones, or those of one DOS mask.
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

std::vector<std::string> filesToAdd(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& archive) {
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
        if (!matched) complain(program, "no file matches " + shown(given));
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

}  // namespace archivers
