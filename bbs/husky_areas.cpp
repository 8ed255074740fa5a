// Husky: the fidoconfig file that htick tosses file echoes by. Each `FileArea <tag> <path>
// [options]` line is an area whose directory htick keeps a FILES.BBS in; its `-d "text"` is
// the area's name, else the tag. A passthrough area keeps no files and is left out.
#include <string>
#include <vector>

#include "bbs/area_files.h"

namespace sysop::areas {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The words of a line: a double-quoted text is one word (without its quotes), and a word
// that begins with '#' begins a comment that runs to the end of the line.
std::vector<std::string> lineWords(const std::string& line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        while (at < line.size() && isBlank(line[at])) ++at;
        if (at >= line.size() || line[at] == '#') break;
        std::string word;
        if (line[at] == '"') {
            size_t close = line.find('"', at + 1);
            size_t end = close == std::string::npos ? line.size() : close;
            word = line.substr(at + 1, end - at - 1);
            at = close == std::string::npos ? line.size() : close + 1;
        } else {
            size_t start = at;
            while (at < line.size() && !isBlank(line[at])) ++at;
            word = line.substr(start, at - start);
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool isHuskyInclude(const std::string& line, std::string& named) {
    std::vector<std::string> words = lineWords(line);
    if (words.size() < 2 || !sameKeyword(words[0], "Include")) return false;
    named = words[1];
    return true;
}

}  // namespace

AreaList readHuskyAreas(const std::string& bbsPath) {
    AreaList out;
    std::vector<std::string> lines;
    std::string directory;
    if (!readConfiguration(bbsPath, "config", isHuskyInclude, out, lines, directory)) return out;
    for (const std::string& line : lines) {
        std::vector<std::string> words = lineWords(line);
        if (words.size() < 3 || !sameKeyword(words[0], "FileArea")) continue;
        const std::string& path = words[2];
        if (sameKeyword(path, "passthrough")) continue;
        BbsArea area;
        area.name = words[1];
        for (size_t i = 3; i + 1 < words.size(); ++i)
            if (words[i] == "-d" || words[i] == "-D") {
                area.name = words[i + 1];
                break;
            }
        area.onDrive = areaDosPath(path, directory, area.path);
        if (!area.onDrive) area.path = path;
        if (!keepArea(out, std::move(area))) break;
    }
    return out;
}

}  // namespace sysop::areas
