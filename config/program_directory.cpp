#include "config/settings.h"
#include "platform/dos/dos.h"

namespace config {

namespace {

// The program's file under its own name, as the shell finds it in a PATH directory: a
// regular file (a directory of that name does not count), looked at directly.
bool holdsProgram(const std::string& directory) {
    return dos::holdsRegularFileAs(directory, programFileName);
}

// PATH holds host directories separated by colons, as everywhere on this system. A relative
// element is taken against the host working directory, which follows the DOS current
// directory.
std::string dosDirectoryOf(const std::string& element) {
    if (element.front() == '/') return dos::dosPathFromHost(element);
    std::string base = dos::hostPath(dos::currentDirectoryText());
    if (base.empty()) return "";
    if (base.back() != '/') base.push_back('/');
    return dos::dosPathFromHost(base + element);
}

// The current directory is usually a browsed one (an upload area, say): a file of the program's
// name there counts only when it is the running program itself, never a text file that would
// bring its own ZORBEL.DEF, and the viewer command with it. The kernel tells which file runs;
// the two usual spellings of the name are looked at directly, so that a start in a directory
// of 100,000 files does not list them to find one.
bool holdsRunningProgram(const std::string& directory) {
    std::string upper = programFileName;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return dos::holdsRunningProgramAs(directory, programFileName) ||
           dos::holdsRunningProgramAs(directory, upper);
}

}  // namespace

std::string locateProgramDirectory() {
    std::string searchPath = dos::getEnvironment("PATH");
    std::string current = dos::currentDirectoryText();
    if (!current.empty() && holdsRunningProgram(current)) {
        appendBackslash(current);
        return current;
    }
    size_t start = 0;
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        std::string element = searchPath.substr(start, end - start);
        start = end + 1;
        if (element.empty()) continue;
        std::string directory = dosDirectoryOf(element);
        if (directory.empty() || !holdsProgram(directory)) continue;
        appendBackslash(directory);
        return directory;
    }
    return "";
}

}  // namespace config
