// The running program file and the program's own places: host directories of its help and
// settings that need not lie on any drive, named //ZORBEL/NAME\ as a network share would be.
// The slashes matter: no host name holds one, so no name read from a disk (a file called
// "\\ZORBEL\CONFIG\ZORBEL.DEF", say) can ever be taken for a place.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {

namespace {

constexpr const char* placePrefix = "//ZORBEL/";

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool startsIgnoringCase(const std::string& text, size_t at, const std::string& head) {
    if (text.size() < at + head.size()) return false;
    for (size_t i = 0; i < head.size(); ++i) {
        if (upper(text[at + i]) != upper(head[i])) return false;
    }
    return true;
}

// The host directory with "." and ".." taken out by text, links resolved where it exists.
std::string normalHost(const std::string& directory) {
    char buffer[PATH_MAX];
    if (realpath(directory.c_str(), buffer) != nullptr) return buffer;
    return normalHostText(directory);
}

}  // namespace

bool isPlace(int drive) {
    return drive >= placeBase && drive - placeBase < static_cast<int>(layer().places.size());
}

const std::string& rootOf(int drive) {
    const Layer& state = layer();
    return isPlace(drive) ? state.places[drive - placeBase].root : state.drives[drive].root;
}

std::string placeText(int drive) {
    return placePrefix + layer().placeNames[drive - placeBase] + "\\";
}

bool parsePlace(const std::string& dosPath, PathText& out) {
    const Layer& state = layer();
    std::string prefix = placePrefix;
    if (!startsIgnoringCase(dosPath, 0, prefix)) return false;
    for (size_t i = 0; i < state.placeNames.size(); ++i) {
        const std::string& name = state.placeNames[i];
        size_t end = prefix.size() + name.size();
        if (!startsIgnoringCase(dosPath, prefix.size(), name)) continue;
        if (end < dosPath.size() && dosPath[end] != '\\' && dosPath[end] != '/') continue;
        out.drive = placeBase + static_cast<int>(i);
        out.parts.clear();
        out.typed.clear();
        addComponents(dosPath, end, out);
        return true;
    }
    return false;
}

}  // namespace detail

std::string runningProgramPath() {
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return "";
    return std::string(buffer, static_cast<size_t>(length));
}

bool isRunningProgram(const std::string& dosPath) {
    std::string host = hostPath(dosPath);
    struct stat candidate, running;
    if (host.empty() || stat(host.c_str(), &candidate) != 0 ||
        stat("/proc/self/exe", &running) != 0) {
        return false;
    }
    return S_ISREG(candidate.st_mode) && candidate.st_dev == running.st_dev &&
           candidate.st_ino == running.st_ino;
}

namespace {

// The host file `name` in the DOS directory, looked at without a search; false when there is
// none (or the directory cannot be resolved).
bool statIn(const std::string& dosDirectory, const std::string& name, struct stat& info) {
    if (name.empty() || name.find('/') != std::string::npos) return false;
    std::string host = hostPath(dosDirectory);
    if (host.empty()) return false;
    if (host.back() != '/') host.push_back('/');
    return stat((host + name).c_str(), &info) == 0;
}

}  // namespace

bool holdsRunningProgramAs(const std::string& dosDirectory, const std::string& name) {
    struct stat candidate, running;
    if (!statIn(dosDirectory, name, candidate) || stat("/proc/self/exe", &running) != 0)
        return false;
    return S_ISREG(candidate.st_mode) && candidate.st_dev == running.st_dev &&
           candidate.st_ino == running.st_ino;
}

bool holdsRegularFileAs(const std::string& dosDirectory, const std::string& name) {
    struct stat info;
    return statIn(dosDirectory, name, info) && S_ISREG(info.st_mode);
}

std::string mapProgramPlace(const std::string& name, const std::string& hostDirectory) {
    if (name.empty() || name.find_first_of("\\/:") != std::string::npos || hostDirectory.empty() ||
        hostDirectory[0] != '/') {
        return "";
    }
    detail::Layer& state = detail::layer();
    std::string upperName;
    for (char c : name) upperName += detail::upper(c);
    detail::Drive place;
    place.mapped = true;
    place.root = detail::normalHost(hostDirectory);
    size_t i = 0;
    while (i < state.placeNames.size() && state.placeNames[i] != upperName) ++i;
    if (i == state.placeNames.size()) {
        state.placeNames.push_back(upperName);
        state.places.push_back(place);
    } else {
        state.places[i] = place;
    }
    return detail::placeText(detail::placeBase + static_cast<int>(i));
}

bool makeProgramPlace(const std::string& placeText) {
    detail::PathText text;
    if (!detail::parsePlace(placeText, text) || !text.parts.empty()) {
        detail::fail(errPathNotFound);
        return false;
    }
    const std::string& root = detail::rootOf(text.drive);
    // Each missing parent in turn; only the user may read a settings directory made here.
    for (size_t slash = root.find('/', 1);; slash = root.find('/', slash + 1)) {
        std::string step = slash == std::string::npos ? root : root.substr(0, slash);
        if (mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) {
            detail::failErrno(errno, errPathNotFound);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    struct stat info;
    return detail::statDirectory(root, info);
}

}  // namespace dos
