// Extraction that only ever writes plain files into the current directory: the tool unpacks
// into a private directory, and the chosen files are moved up by their last names.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

struct Staged {
    std::string path;  // relative to the staging directory
    bool regular = false;
    mode_t mode = 0;
};

// Everything below the directory open as `directory` (closed here), links not followed.
void walk(int directory, const std::string& below, std::vector<Staged>& found) {
    DIR* listing = fdopendir(directory);
    if (listing == nullptr) {
        close(directory);
        return;
    }
    std::vector<std::string> names;
    while (dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    for (const std::string& name : names) {
        std::string relative = below.empty() ? name : below + "/" + name;
        struct stat info;
        if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            fchmodat(directory, name.c_str(), (info.st_mode & 07777) | 0700, 0);
            int inner =
                openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0) walk(inner, relative, found);
        } else {
            found.push_back({relative, S_ISREG(info.st_mode), info.st_mode});
        }
    }
    closedir(listing);
}

// Moves `from` to `target` unless `target` exists: EEXIST then. Where the file system cannot
// refuse a replacement itself, the name is looked at first.
int moveWithoutReplacing(int directory, const std::string& from, const std::string& target) {
    if (renameat2(directory, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat info;
    if (lstat(target.c_str(), &info) == 0) return EEXIST;
    return renameat(directory, from.c_str(), AT_FDCWD, target.c_str()) == 0 ? 0 : errno;
}

std::string upperName(const std::string& name) {
    std::string text = name;
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// "A/B/C.TXT" -> "A/B".
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// The folders of a relative path below the current directory, made where missing; false when
// a part is there as anything but a directory (never followed through a link).
bool makeFolders(const std::string& folder) {
    for (size_t end = 0; end != std::string::npos;) {
        end = folder.find('/', end + 1);
        const std::string part = folder.substr(0, end);
        struct stat info;
        if (lstat(part.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return false;
            continue;
        }
        if (mkdir(part.c_str(), 0777) != 0) return false;
    }
    return true;
}

// The stored name a tool wrote as `written`: the one of that normalized path, else the only one
// of it in another case; `written` itself when there is none.
std::string storedSpelling(const std::string& written,
                           const std::vector<std::string>& storedNames) {
    const std::string path = normalizedName(written);
    const std::string* other = nullptr;
    int others = 0;
    for (const std::string& stored : storedNames) {
        const std::string normal = normalizedName(stored);
        if (normal == path) return written;
        if (sameName(normal, path)) {
            other = &stored;
            ++others;
        }
    }
    return others == 1 ? *other : written;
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
              const std::vector<std::string>& toolSpellings, const FallbackTool* fallback) {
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

    // A second tool may recover what the first could not read (a ZIP without its central
    // directory, methods unzip lacks); it names the members it failed on, which stay behind.
    std::vector<std::string> failedPaths;
    bool recovered = false;
    if (status > worstKept && fallback != nullptr && !fallback->arguments.empty() &&
        !findTool(fallback->arguments.front()).empty()) {
        std::vector<std::string> second = fallback->arguments;
        for (std::string& argument : second) {
            if (argument == "{}") argument = staging;
        }
        complain(program, arguments.front() + " failed; trying " + second.front());
        removeTree(staging);
        if (mkdir(staging.c_str(), 0700) == 0) {
            std::string said;
            ToolRun recovery;
            recovery.confinedTo = staging;
            if (fallback->runInStaging) recovery.directory = staging;
            recovery.output = &said;
            int secondStatus = runTool(program, second, recovery);
            for (int again = 1; again <= 3 && crashed(secondStatus); ++again) {
                removeTree(staging);
                if (mkdir(staging.c_str(), 0700) != 0) break;
                recovery.fixedLayout = again == 1;
                said.clear();
                secondStatus = runTool(program, second, recovery);
            }
            if (secondStatus == 0 || secondStatus == 1) {
                failedPaths = fallback->failed(said);
                recovered = true;
                status = 0;
            }
        }
    }
    std::vector<Staged> found;
    if (status <= worstKept) {
        int top = open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (top >= 0) walk(top, "", found);
    } else {
        complain(program, "nothing extracted: " + arguments.front() + " failed");
    }
    bool lost = false;
    // Each is said, whether the tool left a partial file of it or none.
    for (const std::string& path : failedPaths) {
        complain(program, "not recovered (" + fallback->failure + "): " + shown(path));
        lost = true;
        for (size_t i = 0; i < found.size(); ++i) {
            if (found[i].path != path) continue;
            found.erase(found.begin() + static_cast<long>(i));
            break;
        }
    }
    std::vector<std::string> written;
    for (const Staged& staged : found) written.push_back(staged.path);
    const std::vector<std::string> members = memberNamesOf(written, storedNames, toolSpellings);
    std::vector<std::string> wanted = names;
    if (wanted.empty()) wanted.push_back("*.*");
    std::vector<std::string> unmatched;
    std::vector<Choice> chosen = chooseMembers(members, wanted, &unmatched);

    bool trouble = false;
    if (status <= worstKept) trouble = settleUnmatched(program, unmatched, storedNames, staging);
    const int stagingDirectory =
        open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    std::vector<Landing> files;
    for (size_t i = 0; i < found.size(); ++i) {
        const Staged& staged = found[i];
        Landing file;
        file.member = members[i];
        file.written = staged.path;
        file.regular = staged.regular;
        // The archive's own modes (setuid, world-writable, 0000) are not the user's. The tool
        // has ended and the directory is this program's alone: the walk's modes still hold.
        file.setMode = [&staged, stagingDirectory] {
            const mode_t userMode = userFileMode((staged.mode & 0111) != 0);
            if ((staged.mode & 07777) == userMode) return 0;
            return fchmodat(stagingDirectory, staged.path.c_str(), userMode, 0) == 0 ? 0 : errno;
        };
        // rename() replaces a link named `target` itself, never what it points to.
        file.name = [&staged, stagingDirectory](const std::string& target, bool replace) {
            if (!replace) return moveWithoutReplacing(stagingDirectory, staged.path, target);
            return renameat(stagingDirectory, staged.path.c_str(), AT_FDCWD, target.c_str()) == 0
                       ? 0
                       : errno;
        };
        files.push_back(std::move(file));
    }
    trouble = landChosen(program, files, chosen) || trouble;
    if (stagingDirectory >= 0) close(stagingDirectory);
    removeTree(staging);
    if (status != 0) return status;
    return trouble || lost || (recovered && !failedPaths.empty()) ? 1 : 0;
}

}  // namespace

std::vector<std::string> memberNamesOf(const std::vector<std::string>& written,
                                       const std::vector<std::string>& storedNames,
                                       const std::vector<std::string>& toolSpellings) {
    const bool keepPaths = keepingPaths();
    std::vector<size_t> leadingOut;  // the stored names a tool may have written flat
    for (size_t i = 0; i < storedNames.size(); ++i) {
        if (leadsOut(storedNames[i])) leadingOut.push_back(i);
    }
    std::vector<std::string> members;
    for (const std::string& path : written) {
        std::string member = path;
        for (size_t i = 0; i < toolSpellings.size() && i < storedNames.size(); ++i) {
            if (toolSpellings[i] != storedNames[i] && path == toolSpellings[i]) {
                member = storedNames[i];
                break;
            }
        }
        for (size_t i : leadingOut) {
            if (member != path) break;
            if (sameName(defusedName(path), defusedName(storedNames[i]))) {
                member = storedNames[i];
                break;
            }
        }
        // lhasa writes upper-case DOS names in lower case: where paths are kept, the stored
        // spelling is found again, case aside, when no stored name is the written one.
        if (keepPaths && member == path) member = storedSpelling(path, storedNames);
        members.push_back(member);
    }
    return members;
}

bool settleUnmatched(const std::string& program, std::vector<std::string>& unmatched,
                     const std::vector<std::string>& storedNames, const std::string& staging) {
    bool trouble = false;
    // A folder entry comes along as a folder where paths are kept, else it is skipped.
    for (const std::string& folder : takeFolderEntries(unmatched, storedNames, staging)) {
        if (keepingPaths() && !makeFolders(folder)) {
            complain(program, "not extracted, a file has the name of its folder: " + shown(folder));
            trouble = true;
        }
    }
    return reportUnmatched(program, unmatched) || trouble;
}

bool landChosen(const std::string& program, const std::vector<Landing>& files,
                const std::vector<Choice>& chosen) {
    const bool keepPaths = keepingPaths();
    bool trouble = false;
    // Said together, and before each question.
    std::string said;
    auto sayNow = [&said] {
        if (said.empty()) return;
        std::fwrite(said.data(), 1, said.size(), stdout);
        std::fflush(stdout);
        said.clear();
    };
    auto ask = [&](const std::string& target) {
        sayNow();
        return askYes("Overwrite " + shown(target) + " (y/N)? ");
    };
    // The current directory's names by upper case, read once: as on DOS, a file whose name
    // differs only in case is the same file. What lands is added to them.
    std::map<std::string, std::string> here;
    if (!chosen.empty()) {
        for (const std::string& name : currentDirectoryEntries())
            here.emplace(upperName(name), name);
    }
    for (const Choice& choice : chosen) {
        const Landing& file = files[choice.member];
        if (!file.regular) {
            complain(program, "not extracted, not a plain file: " + shown(file.written));
            trouble = true;
            continue;
        }
        std::string target = choice.landAs;
        if (keepPaths) {
            const std::string folder = folderOf(normalizedName(file.member));
            if (!folder.empty()) {
                target = folder + "/" + target;
                if (!makeFolders(folder)) {
                    complain(program,
                             "not extracted, a file has the name of its folder: " + shown(target));
                    trouble = true;
                    continue;
                }
            }
        }
        struct stat info;
        bool taken = false;
        auto same = here.find(upperName(target));
        if (same != here.end()) {
            target = same->second;
            taken = lstat(target.c_str(), &info) == 0;
        }
        if (taken) {
            if (S_ISDIR(info.st_mode)) {
                complain(program, "not extracted, a directory has its name: " + shown(target));
                trouble = true;
                continue;
            }
            if (!ask(target)) continue;
        }
        if (int failed = file.setMode(); failed != 0) {
            complain(program, "cannot write " + shown(target) + ": " + strerror(failed));
            trouble = true;
            continue;
        }
        // A name that was not there is never replaced unasked, also when a file took it
        // meanwhile.
        int named = file.name(target, taken);
        if (!taken && named == EEXIST) {
            if (lstat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
                complain(program, "not extracted, a directory has its name: " + shown(target));
                trouble = true;
                continue;
            }
            if (!ask(target)) continue;
            named = file.name(target, true);
        }
        if (named != 0) {
            complain(program, "cannot write " + shown(target) + ": " + strerror(named));
            trouble = true;
            continue;
        }
        here.emplace(upperName(target), target);
        said += "  extracted: " + shown(target) + "\n";
    }
    sayNow();
    std::fflush(stdout);
    return trouble;
}

int extractThroughStaging(const std::string& program, const std::vector<std::string>& toolArguments,
                          bool runInStaging, const std::vector<std::string>& names, int worstKept,
                          const std::vector<std::string>& storedNames,
                          const std::vector<std::string>& toolSpellings,
                          const FallbackTool* fallback) {
    // Ctrl-C stops the tool, not the clean-up of the staging directory.
    return ignoringInterrupts([&] {
        return extractIn(program, toolArguments, runInStaging, names, worstKept, storedNames,
                         toolSpellings, fallback);
    });
}

}  // namespace archivers
