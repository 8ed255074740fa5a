// The drive table (DOS_DRIVES), the current drive and each drive's current directory.
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {

namespace {

// Builds the drive table from text such as "C=/srv/bbs;D=/home" and keeps the process's own
// working directory in step with the current drive. initDrives reads the environment and hands
// over to initDrivesFrom, which checks the whole table before it replaces the shared state behind
// layer(), then asks hostDirectoryOf which drive the starting directory lies on. Drives are
// numbered from 0 for A. A current directory is held as a list of components below the drive's
// host root, and joinHost and joinDos turn that list into either notation.
std::string canonical(const std::string& path) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) == nullptr) return "";
    return buffer;
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Components of `path` below `root`, or false when `path` does not lie on it.
bool below(const std::string& root, const std::string& path, std::vector<std::string>& parts) {
    std::string rest;
    // A root of "/" already ends in its separator. The general case below would look for a slash
    // after it and refuse "/home".
    if (root == "/") {
        rest = path.substr(1);
    } else if (path == root) {
        rest = "";
    } else if (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
               path[root.size()] == '/') {
        // The slash after the root is required, so root /srv/bbs accepts /srv/bbs/files as "files"
        // but refuses /srv/bbs2.
        rest = path.substr(root.size() + 1);
    } else {
        return false;
    }
    parts.clear();
    size_t start = 0;
    while (start < rest.size()) {
        size_t slash = rest.find('/', start);
        if (slash == std::string::npos) slash = rest.size();
        // Empty components are dropped, so doubled or trailing slashes add nothing.
        if (slash > start) parts.push_back(rest.substr(start, slash - start));
        start = slash + 1;
    }
    return true;
}

}  // namespace

std::string joinHost(const std::string& root, const std::vector<std::string>& parts) {
    std::string path = root;
    for (const std::string& part : parts) {
        // Root "/" with "home" gives "/home", not "//home".
        if (path.empty() || path.back() != '/') path += '/';
        path += part;
    }
    return path;
}

std::string joinDos(int drive, const std::vector<std::string>& parts) {
    std::string path;
    if (isPlace(drive)) {
        path = placeText(drive);
    } else {
        // Drive 2 gives "C:\", which already ends in a backslash, so the loop below puts
        // separators only between components.
        path = std::string(1, static_cast<char>('A' + drive)) + ":\\";
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) path += '\\';
        path += parts[i];
    }
    return path;
}

// Moves the process itself with chdir, so relative host paths resolve in the current drive's
// directory. With no current drive it returns false and records no error; a failed chdir records
// one.
bool followCurrentDirectory() {
    const Layer& state = layer();
    if (state.current < 0) return false;
    const Drive& drive = state.drives[state.current];
    if (chdir(joinHost(drive.root, drive.currentPath).c_str()) != 0) {
        failErrno(errno, errPathNotFound);
        return false;
    }
    return true;
}

// Roots may nest, so the longest one containing the path wins: with C=/ and D=/home, /home/files
// lies on D with the single component "files". For equal roots the lower drive number stays. The
// comparison is textual, so hostPath has to be in the same resolved form as the roots.
bool hostDirectoryOf(const std::string& hostPath, int& drive, std::vector<std::string>& parts) {
    const Layer& state = layer();
    drive = -1;
    size_t best = 0;
    for (size_t i = 0; i < state.drives.size(); ++i) {
        const Drive& candidate = state.drives[i];
        std::vector<std::string> found;
        if (!candidate.mapped || !below(candidate.root, hostPath, found)) continue;
        if (drive < 0 || candidate.root.size() > best) {
            drive = static_cast<int>(i);
            best = candidate.root.size();
            parts = found;
        }
    }
    return drive >= 0;
}

}  // namespace detail

using detail::layer;

// Entries collect in a local vector, so a bad one returns false with a message in error and leaves
// the existing table as it was. Blank entries between semicolons are skipped.
bool initDrivesFrom(const std::string& table, const std::string& workingDirectory,
                    std::string& error) {
    std::vector<detail::Drive> drives;
    size_t start = 0;
    bool any = false;
    while (start <= table.size()) {
        size_t end = table.find(';', start);
        if (end == std::string::npos) end = table.size();
        std::string entry = table.substr(start, end - start);
        start = end + 1;
        if (detail::trimmed(entry).empty()) continue;
        size_t equals = entry.find('=');
        if (equals == std::string::npos) {
            error = "DOS_DRIVES: entry \"" + entry + "\" has no '=' (expected LETTER=DIRECTORY)";
            return false;
        }
        std::string letter = detail::trimmed(entry.substr(0, equals));
        // Only the letter is trimmed; spaces in the directory count as part of its name.
        std::string root = entry.substr(equals + 1);
        // A letter text of any other length becomes '\0', which the range check below rejects.
        char c = letter.size() == 1 ? letter[0] : '\0';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') {
            error = "DOS_DRIVES: \"" + letter + "\" in entry \"" + entry +
                    "\" is not a drive letter A to Z";
            return false;
        }
        int number = c - 'A';
        if (number < static_cast<int>(drives.size()) && drives[number].mapped) {
            error = std::string("DOS_DRIVES: drive ") + c + ": is mapped twice";
            return false;
        }
        struct stat info;
        // Roots are stored with links resolved, because below() later compares them as text with
        // the resolved working directory.
        std::string real = root.empty() ? "" : detail::canonical(root);
        if (real.empty() || stat(real.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            error = std::string("DOS_DRIVES: the root \"") + root + "\" of drive " + c +
                    ": is not an existing directory";
            return false;
        }
        // The table grows only to the highest letter seen and may have gaps: C alone gives three
        // slots, with only the last marked as mapped.
        if (number >= static_cast<int>(drives.size())) drives.resize(number + 1);
        drives[number].mapped = true;
        drives[number].root = real;
        any = true;
    }
    if (!any) {
        error = "DOS_DRIVES: no drive is mapped (expected for example C=/srv/bbs;D=/home)";
        return false;
    }

    detail::Layer& state = layer();
    state.drives = drives;
    state.current = -1;
    state.lastError = errNone;
    state.criticalError = critNone;

    std::string here = detail::canonical(workingDirectory);
    if (here.empty()) here = workingDirectory;
    int drive = -1;
    std::vector<std::string> parts;
    if (detail::hostDirectoryOf(here, drive, parts)) {
        state.drives[drive].currentPath = parts;
    } else {
        // The starting directory lies on no drive, so the lowest mapped letter is taken; the check
        // of any above ensures there is one.
        for (size_t i = 0; i < state.drives.size() && drive < 0; ++i) {
            if (state.drives[i].mapped) drive = static_cast<int>(i);
        }
    }
    state.current = drive;
    detail::followCurrentDirectory();
    return true;
}

bool initDrives(std::string& error) {
    const char* table = std::getenv("DOS_DRIVES");
    char buffer[PATH_MAX];
    std::string here = getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    // Without DOS_DRIVES the whole host file system becomes drive C.
    return initDrivesFrom(table != nullptr ? table : "C=/", here, error);
}

int currentDrive() {
    return layer().current;
}

// Counts table slots, gaps included: with C and E mapped the result is 5.
int driveCount() {
    return static_cast<int>(layer().drives.size());
}

// Records no error, unlike detail::usableDrive, so it suits a plain question.
bool driveMapped(int drive) {
    const detail::Layer& state = layer();
    return drive >= 0 && drive < static_cast<int>(state.drives.size()) &&
           state.drives[drive].mapped;
}

std::string driveRoot(int drive) {
    return driveMapped(drive) ? layer().drives[drive].root : "";
}

// Returns the drive count whether or not the switch took place, so a caller has to ask
// currentDrive() for the outcome.
int selectDrive(int drive) {
    detail::Layer& state = layer();
    if (driveMapped(drive) && drive != state.current) {
        int previous = state.current;
        state.current = drive;
        if (!detail::followCurrentDirectory()) {
            // The directory went away underneath us: fall back to the drive's root.
            state.drives[drive].currentPath.clear();
            // A failed chdir leaves the process where it was, so restoring the old number keeps
            // the table and the process in agreement.
            if (!detail::followCurrentDirectory()) state.current = previous;
        }
    }
    return driveCount();
}

// The text has no drive letter and no leading backslash, and is empty at the drive's root.
bool getCurrentDirectory(int drive, std::string& path) {
    if (!detail::usableDrive(drive)) return false;
    const std::vector<std::string>& parts = layer().drives[drive].currentPath;
    path.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) path += '\\';
        path += parts[i];
    }
    return true;
}

std::string currentDirectoryText() {
    const detail::Layer& state = layer();
    if (state.current < 0) return "";
    return detail::joinDos(state.current, state.drives[state.current].currentPath);
}

int64_t freeSpace(int drive) {
    if (!detail::usableDrive(drive)) return -1;
    // The current directory may lie on another mount below the root; ask there first.
    const detail::Drive& on = layer().drives[drive];
    struct statvfs info;
    if (statvfs(detail::joinHost(on.root, on.currentPath).c_str(), &info) != 0 &&
        statvfs(on.root.c_str(), &info) != 0) {
        detail::failErrno(errno, errPathNotFound);
        return -1;
    }
    // f_bavail counts blocks open to unprivileged users in units of f_frsize: 1000 blocks of 4096
    // bytes give 4096000.
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

}  // namespace dos
