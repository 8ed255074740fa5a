// DOS path text to host paths and back: drive part, both separators, "." and ".." by text,
// components matched case-insensitively against the host directory.
#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Folds ASCII letters alone, whatever the locale; the bytes of a UTF-8 name outside ASCII must
// match exactly.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    // Folding keeps the number of bytes, so names of different length cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The host's name for `typed` in `directory`: the exact name when it exists, else the first
// case-insensitive match in byte order; false when there is none.
bool matchComponent(const std::string& directory, const std::string& typed, std::string& name) {
    struct stat info;
    // lstat lets a dangling link count as an existing name.
    if (lstat(joinHost(directory, {typed}).c_str(), &info) == 0) {
        name = typed;
        return true;
    }
    DIR* listing = opendir(directory.c_str());
    if (listing == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(listing)) {
        std::string candidate = entry->d_name;
        // Keeping the smallest match makes the choice independent of the order of readdir: for
        // "readme" beside "Readme" and "README", the result is "README".
        if (sameIgnoringCase(candidate, typed) && (!found || candidate < name)) {
            name = candidate;
            found = true;
        }
    }
    closedir(listing);
    return found;
}

}  // namespace

bool isRootedDosPath(const std::string& text) {
    if (text.size() >= 2 && text[1] == ':') {
        char c = text[0];
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    // A leading "/" does not count here, although parsePath starts at the root for either
    // separator.
    return !text.empty() && text[0] == '\\';
}

bool parsePath(const std::string& dosPath, PathText& out) {
    const Layer& state = layer();
    // A zero byte would end the host path early at c_str() and so name a different file.
    if (dosPath.find('\0') != std::string::npos) {
        fail(errPathNotFound);
        return false;
    }
    // Places are tried first because their names begin with a separator and would otherwise be
    // read as paths from the current drive's root.
    if (parsePlace(dosPath, out)) return true;
    int drive = state.current;
    size_t position = 0;
    if (dosPath.size() >= 2 && dosPath[1] == ':') {
        char c = lower(dosPath[0]);
        if (c < 'a' || c > 'z') {
            fail(errInvalidDrive);
            return false;
        }
        drive = c - 'a';
        position = 2;
    }
    if (!usableDrive(drive)) return false;

    out.drive = drive;
    out.parts.clear();
    out.typed.clear();
    if (position < dosPath.size() && isSeparator(dosPath[position])) {
        ++position;
    } else {
        // Without a leading separator the path starts from the named drive's own current
        // directory, even when another drive is current: "D:NAME" continues from where D: stands.
        // These components are marked as not typed because they are host names already.
        out.parts = state.drives[drive].currentPath;
        out.typed.assign(out.parts.size(), false);
    }
    addComponents(dosPath, position, out);
    return true;
}

void addComponents(const std::string& dosPath, size_t position, PathText& out) {
    // A trailing separator yields one last empty component, which is skipped; `position` then
    // passes the size and ends the loop. "DOCS\..\B" adds DOCS, removes it again and leaves B.
    while (position <= dosPath.size()) {
        size_t end = position;
        while (end < dosPath.size() && !isSeparator(dosPath[end])) ++end;
        std::string typed = dosPath.substr(position, end - position);
        position = end + 1;
        if (typed.empty() || typed == ".") continue;
        if (typed == "..") {
            if (!out.parts.empty()) {
                // Both vectors shrink and grow together, since matchParts looks up `typed` by the
                // index of the part.
                out.parts.pop_back();
                out.typed.pop_back();
            }
            continue;
        }
        out.parts.push_back(std::move(typed));
        out.typed.push_back(true);
    }
}

std::string hostOf(const PathText& text) {
    return joinHost(rootOf(text.drive), text.parts);
}

void matchParts(const PathText& text, Resolved& out) {
    out.drive = text.drive;
    out.host = hostOf(text);
    out.parts = text.parts;
    // When the path exists as typed, every component is an exact match.
    struct stat info;
    if (lstat(out.host.c_str(), &info) == 0) return;

    const std::string& root = rootOf(text.drive);
    bool parentPresent = true;
    for (size_t i = 0; i < text.parts.size(); ++i) {
        if (!text.typed[i]) continue;  // the current directory's host names
        std::string name;
        // The parts before i have already been replaced by host names, so the lookup happens in
        // the directory that really exists.
        std::vector<std::string> above(out.parts.begin(), out.parts.begin() + i);
        // The first component without a match ends the lookups, and it and those after it stay as
        // typed. With a host directory "Docs", "docs\New.txt" becomes "Docs" and "New.txt", which
        // is the name a new file gets.
        parentPresent = parentPresent && matchComponent(joinHost(root, above), text.parts[i], name);
        if (parentPresent) out.parts[i] = name;
    }
    out.host = joinHost(root, out.parts);
}

// Success means the text is well formed and its drive usable, not that something exists there;
// callers find that out by their own stat or open.
bool resolve(const std::string& dosPath, Resolved& out) {
    PathText text;
    if (!parsePath(dosPath, text)) return false;
    matchParts(text, out);
    return true;
}

std::string normalHostText(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t slash = text.find('/', start);
        if (slash == std::string::npos) slash = text.size();
        std::string part = text.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".") continue;
        // "/a/./b/../c" becomes "/a/c", and ".." at the root is dropped. If b were a link, the
        // file system could give another answer, which is why dosPathFromHost has a second way.
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return joinHost("/", parts);
}

}  // namespace detail

bool resolvePath(const std::string& dosPath, ResolvedPath& out) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    out.drive = resolved.drive;
    out.dosPath = detail::joinDos(resolved.drive, resolved.parts);
    out.hostPath = resolved.host;
    return true;
}

std::string hostPath(const std::string& dosPath) {
    detail::Resolved resolved;
    // An empty result means failure, with the error already recorded by resolve.
    return detail::resolve(dosPath, resolved) ? resolved.host : "";
}

std::string dosPathFromHost(const std::string& host) {
    // Text first (a path this layer made), then the canonical form (links, "..").
    std::string text;
    // A relative name is put below the working directory, since drive roots are absolute host
    // paths.
    if (host.empty() || host[0] != '/') {
        char buffer[PATH_MAX];
        if (getcwd(buffer, sizeof buffer) == nullptr) return "";
        text = detail::joinHost(buffer, {host});
    } else {
        text = host;
    }
    std::string normal = detail::normalHostText(text);
    int drive = -1;
    std::vector<std::string> below;
    // The textual form keeps the names of links as they were given and works for paths that do not
    // exist yet.
    if (!detail::hostDirectoryOf(normal, drive, below)) {
        char buffer[PATH_MAX];
        // realpath gets the text before its ".." parts were removed, so that a ".." after a link
        // is followed from the link's target. It needs an existing path, so a missing one outside
        // the mapped drives gives an empty result.
        if (realpath(text.c_str(), buffer) == nullptr ||
            !detail::hostDirectoryOf(buffer, drive, below)) {
            return "";
        }
    }
    return detail::joinDos(drive, below);
}

}  // namespace dos
