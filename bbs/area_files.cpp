/*
 * Turns a configured BBS path into one flat list of configuration lines, with the lines of each
 * include put where the include stood, and turns path texts from such files into DOS paths.
 * readConfiguration has findControlFile settle the file and the base directory, then passes both
 * to readWithIncludes, whose IncludeReader calls itself for each include. The one base directory
 * serves includes at every depth, whatever directory the including file is in. keepArea adds
 * finished areas one at a time until the list is full or the far budget refuses.
 */
#include "bbs/area_files.h"

#include <vector>

#include "bbs/area_reader.h"
#include "platform/dos/dos.h"

namespace sysop::areas {

namespace {

// Includes deeper than this are a loop of different names for one file, or a mistake.
constexpr int includeDepth = 16;

bool isSlash(char c) {
    return c == '\\' || c == '/';
}

// Only an ASCII letter before the colon counts as a drive, so "1:\UP" has none and areaDosPath
// takes it from the base directory.
bool hasDrive(const std::string& path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// "C:\MAX\FILEAREA.CTL" without its last part: "C:\MAX\".
std::string directoryOf(const std::string& file) {
    size_t cut = file.find_last_of("\\/:");
    // The separator stays on: "C:FILE" gives "C:", and a bare name gives an empty text, which
    // absoluteDirectory reads as the current directory.
    return cut == std::string::npos ? std::string() : file.substr(0, cut + 1);
}

// The absolute DOS text of a directory, ending in a backslash.
std::string absoluteDirectory(const std::string& directory) {
    dos::ResolvedPath resolved;
    std::string text = directory.empty() ? std::string(".") : directory;
    // A directory that does not resolve is kept as given and still gets its backslash, since
    // callers append names to it directly.
    std::string out = dos::resolvePath(text, resolved) ? resolved.dosPath : directory;
    if (out.empty() || out.back() != '\\') out += '\\';
    return out;
}

struct IncludeReader {
    IncludeTest isInclude;
    const std::string& directory;
    std::vector<std::string>& lines;
    std::string& missingInclude;
    std::vector<dos::FileIdentity> seen;

    // Compares the file's identity, not its name, so two names for one file count as one. A new
    // file is recorded as a side effect; one without an identity is left for read() to judge.
    bool alreadyRead(const std::string& file) {
        dos::FileIdentity identity;
        if (!dos::pathIdentity(file, identity)) return false;
        for (const dos::FileIdentity& s : seen)
            if (s == identity) return true;
        seen.push_back(identity);
        return false;
    }

    bool read(const std::string& file, int depth) {
        // A repeated file counts as success: its lines are not added twice, and it is not reported
        // as a missing include.
        if (alreadyRead(file)) return true;
        int attributes = dos::getAttributes(file);
        std::vector<std::string> own;
        if (attributes < 0 || (attributes & dos::attrDirectory) || !dos::readTextLines(file, own))
            return false;
        for (std::string& line : own) {
            // A C line reader saw the text only up to a zero byte.
            size_t zero = line.find('\0');
            if (zero != std::string::npos) line.resize(zero);
            std::string named;
            if (!isInclude(line, named)) {
                lines.push_back(std::move(line));
                continue;
            }
            std::string path;
            // The first file has depth 0, so files down to depth 16 are read and an include named
            // at depth 16 counts as not found. The order matters too: areaDosPath must fill `path`
            // before the later tests use it.
            bool found = depth < includeDepth && areaDosPath(named, directory, path) &&
                         dos::fileExists(path) && read(path, depth + 1);
            // A failed include does not fail the file that names it: its line is dropped, reading
            // goes on, and only the first such name is kept.
            if (!found && missingInclude.empty()) missingInclude = named;
        }
        return true;
    }
};

}  // namespace

void findControlFile(const std::string& bbsPath, const std::string& defaultName, std::string& file,
                     std::string& directory) {
    std::string path = trimmed(bbsPath);
    // The configuration screen ends every path with a backslash, a file's name too.
    while (path.size() > 1 && isSlash(path.back()) && !(path.size() == 3 && hasDrive(path)))
        path.pop_back();
    // An empty path gets -1 like one that does not exist, and so falls through to the directory
    // case, where it means the current directory.
    int attributes = path.empty() ? -1 : dos::getAttributes(path);
    if (attributes >= 0 && !(attributes & dos::attrDirectory)) {
        file = path;
        directory = absoluteDirectory(directoryOf(path));
        return;
    }
    directory = absoluteDirectory(path);
    file = directory + defaultName;
}

bool areaDosPath(const std::string& text, const std::string& directory, std::string& dosPath) {
    std::string path = trimmed(text);
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::string dosText;
    // This test must come before the isSlash one, which would also accept '/' and put a Linux path
    // on the base directory's drive.
    if (path[0] == '/') {
        dosText = dos::dosPathFromHost(path);
        if (dosText.empty()) return false;
    } else if (hasDrive(path)) {
        dosText = path;
    } else if (isSlash(path[0])) {
        // A network name (\\server\share) is on no drive of ours.
        if (path.size() > 1 && isSlash(path[1])) return false;
        // With the base directory "D:\BBS\", the text "\UP" becomes "D:\UP".
        dosText = (hasDrive(directory) ? directory.substr(0, 2) : std::string()) + path;
    } else {
        dosText = directory + path;
    }
    dos::ResolvedPath resolved;
    if (!dos::resolvePath(dosText, resolved) || !dos::driveMapped(resolved.drive)) return false;
    // Written only on success, so after a false return the caller's text is as it was.
    dosPath = resolved.dosPath;
    return true;
}

bool readWithIncludes(const std::string& file, const std::string& directory, IncludeTest isInclude,
                      std::vector<std::string>& lines, std::string& missingInclude) {
    IncludeReader reader{isInclude, directory, lines, missingInclude, {}};
    return reader.read(file, 0);
}

bool readConfiguration(const std::string& bbsPath, const std::string& defaultName,
                       IncludeTest isInclude, AreaList& list, std::vector<std::string>& lines,
                       std::string& directory) {
    std::string file;
    findControlFile(bbsPath, defaultName, file, directory);
    if (readWithIncludes(file, directory, isInclude, lines, list.missingInclude)) return true;
    list.stop = Stop::missingFile;
    // "C:\MAX\FILEAREA.CTL" is named as "FILEAREA.CTL". Without a separator, npos + 1 wraps to 0
    // and the whole text is kept.
    list.missingFile = file.substr(file.find_last_of("\\/:") + 1);
    return false;
}

bool keepArea(AreaList& list, BbsArea area) {
    // Tested here although appendArea tests it as well, because appendArea refuses a full list
    // without setting `more`.
    if (list.areas.size() >= static_cast<size_t>(maxAreas)) {
        list.more = true;
        return false;
    }
    if (!appendArea(list, area.path, area.name)) return false;
    // appendArea charges the budget and stores only path and name, so the whole area replaces that
    // record to bring in listFile and onDrive. Moving it earlier would leave appendArea with
    // emptied texts.
    list.areas.back() = std::move(area);
    return true;
}

bool sameKeyword(const std::string& a, const char* b) {
    return dos::sameNameBlind(a, b);
}

std::string trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n\f\v");
    if (start == std::string::npos) return std::string();
    size_t end = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(start, end - start + 1);
}

}  // namespace sysop::areas
