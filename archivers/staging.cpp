// Extraction that only ever writes plain files into the current directory: the tool unpacks
// into a private directory, and the chosen files are moved up by their last names.
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

struct Staged {
    std::string path;  // relative to the staging directory
    bool regular = false;
};

// Everything below `root`, links not followed.
void walk(const std::string& root, const std::string& below, std::vector<Staged>& found) {
    std::string directoryPath = below.empty() ? root : root + "/" + below;
    DIR* directory = opendir(directoryPath.c_str());
    if (directory == nullptr) return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(directory);
    for (const std::string& name : names) {
        std::string relative = below.empty() ? name : below + "/" + name;
        struct stat info;
        if (lstat((root + "/" + relative).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            chmod((root + "/" + relative).c_str(), (info.st_mode & 07777) | 0700);
            walk(root, relative, found);
        } else {
            found.push_back({relative, S_ISREG(info.st_mode)});
        }
    }
}

bool crashed(int status) {
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE}) {
        if (status == 128 + signal) return true;
    }
    return false;
}

int extractIn(const std::string& program, const std::vector<std::string>& toolArguments,
              bool runInStaging, const std::vector<std::string>& names, int worstKept,
              const std::vector<std::string>& storedNames,
              const std::vector<std::string>& toolSpellings) {
    std::string pattern = currentDirectory() + "/.zorbel-extract-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        complain(program, std::string("cannot make a work directory here: ") + strerror(errno));
        return 1;
    }
    const std::string staging = pattern;
    std::vector<std::string> arguments = toolArguments;
    for (std::string& argument : arguments) {
        if (argument == "{}") argument = staging;
    }
    ToolRun how;
    how.directory = runInStaging ? staging : "";
    how.confinedTo = staging;
    int status = runTool(program, arguments, how);
    // Some tools crash now and then on one archive, as their addresses fall (unar on crushed
    // PAK members): a crash is tried again, in an emptied directory and with the addresses
    // not randomized, before it counts.
    for (int again = 1; again <= 3 && crashed(status); ++again) {
        removeTree(staging);
        if (mkdir(staging.c_str(), 0700) != 0) break;
        how.fixedLayout = again == 1;
        status = runTool(program, arguments, how);
    }

    std::vector<Staged> found;
    if (status <= worstKept) {
        walk(staging, "", found);
    } else {
        complain(program, "nothing extracted: " + arguments.front() + " failed");
    }
    std::vector<std::string> members;
    for (const Staged& staged : found) {
        std::string member = staged.path;
        for (size_t i = 0; i < toolSpellings.size() && i < storedNames.size(); ++i) {
            if (toolSpellings[i] != storedNames[i] && staged.path == toolSpellings[i]) {
                member = storedNames[i];
                break;
            }
        }
        for (const std::string& stored : storedNames) {
            if (member != staged.path) break;
            if (leadsOut(stored) && sameName(defusedName(staged.path), defusedName(stored))) {
                member = stored;
                break;
            }
        }
        members.push_back(member);
    }
    std::vector<std::string> wanted = names;
    if (wanted.empty()) wanted.push_back("*.*");
    std::vector<std::string> unmatched;
    std::vector<Choice> chosen = chooseMembers(members, wanted, &unmatched);

    bool trouble = false;
    if (status <= worstKept) trouble = reportUnmatched(program, unmatched);
    for (const Choice& choice : chosen) {
        const Staged& staged = found[choice.member];
        if (!staged.regular) {
            complain(program, "not extracted, not a plain file: " + shown(staged.path));
            trouble = true;
            continue;
        }
        std::string target = choice.landAs;
        // As on DOS, a file whose name differs only in case is the same file.
        if (!exists(target)) {
            for (const std::string& name : currentDirectoryEntries()) {
                if (sameName(name, target)) {
                    target = name;
                    break;
                }
            }
        }
        struct stat info;
        if (lstat(target.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                complain(program, "not extracted, a directory has its name: " + shown(target));
                trouble = true;
                continue;
            }
            if (!askYes("Overwrite " + shown(target) + " (y/N)? ")) continue;
        }
        // The archive's own modes (setuid, world-writable, 0000) are not the user's.
        const std::string from = staging + "/" + staged.path;
        struct stat stagedInfo;
        if (lstat(from.c_str(), &stagedInfo) != 0 || !S_ISREG(stagedInfo.st_mode) ||
            chmod(from.c_str(), userFileMode((stagedInfo.st_mode & 0111) != 0)) != 0) {
            complain(program, "cannot write " + shown(target) + ": " + strerror(errno));
            trouble = true;
            continue;
        }
        // rename() replaces a link named `target` itself, never what it points to.
        if (rename((staging + "/" + staged.path).c_str(), target.c_str()) != 0) {
            complain(program, "cannot write " + shown(target) + ": " + strerror(errno));
            trouble = true;
            continue;
        }
        std::printf("  extracted: %s\n", shown(target).c_str());
    }
    std::fflush(stdout);
    removeTree(staging);
    if (status != 0) return status;
    return trouble ? 1 : 0;
}

}  // namespace

int extractThroughStaging(const std::string& program, const std::vector<std::string>& toolArguments,
                          bool runInStaging, const std::vector<std::string>& names, int worstKept,
                          const std::vector<std::string>& storedNames,
                          const std::vector<std::string>& toolSpellings) {
    // Ctrl-C stops the tool, not the clean-up of the staging directory.
    return ignoringInterrupts([&] {
        return extractIn(program, toolArguments, runInStaging, names, worstKept, storedNames,
                         toolSpellings);
    });
}

}  // namespace archivers
