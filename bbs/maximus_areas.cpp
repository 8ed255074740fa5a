// Maximus 3: FILEAREA.CTL, one `FileArea <name>` ... `End FileArea` block per area. Its Desc is
// the area's name, its Download the directory and its FileList, when there is one, the list of
// the area's files kept outside it (as for a CD-ROM area).
#include <string>
#include <vector>

#include "bbs/area_files.h"

namespace sysop::areas {

namespace {

// The first word of a line and the rest of it, blanks around both removed.
void splitKeyword(const std::string& line, std::string& keyword, std::string& rest) {
    std::string text = trimmed(line);
    size_t end = text.find_first_of(" \t");
    keyword = text.substr(0, end);
    rest = end == std::string::npos ? std::string() : trimmed(text.substr(end));
}

bool isComment(const std::string& keyword) {
    return keyword.empty() || keyword[0] == '%' || keyword[0] == ';';
}

bool isMaximusInclude(const std::string& line, std::string& named) {
    std::string keyword;
    splitKeyword(line, keyword, named);
    return !isComment(keyword) && sameKeyword(keyword, "Include") && !named.empty();
}

struct Block {
    bool open = false;
    std::string tag, desc, download, fileList;
};

struct Collector {
    const std::string& directory;
    AreaList& out;

    // False once the reader is to stop.
    bool take(Block& block) {
        Block done = std::move(block);
        block = Block();
        // An area without a directory has no files to list.
        if (!done.open || done.download.empty()) return true;
        BbsArea area;
        area.name = done.desc.empty() ? done.tag : done.desc;
        area.onDrive = areaDosPath(done.download, directory, area.path);
        if (!area.onDrive) area.path = done.download;
        if (!done.fileList.empty() && !areaDosPath(done.fileList, directory, area.listFile)) {
            area.listFile = done.fileList;
            area.onDrive = false;
        }
        return keepArea(out, std::move(area));
    }
};

}  // namespace

AreaList readMaximusAreas(const std::string& bbsPath) {
    AreaList out;
    std::vector<std::string> lines;
    std::string directory;
    if (!readConfiguration(bbsPath, "FILEAREA.CTL", isMaximusInclude, out, lines, directory))
        return out;
    Collector collect{directory, out};
    Block block;
    for (const std::string& line : lines) {
        std::string keyword, rest;
        splitKeyword(line, keyword, rest);
        if (isComment(keyword)) continue;
        if (sameKeyword(keyword, "FileArea")) {
            // A block left open ends where the next one begins.
            if (!collect.take(block)) return out;
            block.open = true;
            block.tag = rest;
        } else if (sameKeyword(keyword, "End")) {
            std::string what, after;
            // The rest of an End line is split again: what it ends, and what follows.
            splitKeyword(rest, what, after);  // NOLINT(readability-suspicious-call-argument)
            if (sameKeyword(what, "FileArea") && !collect.take(block)) return out;
        } else if (!block.open) {
            continue;
        } else if (sameKeyword(keyword, "Desc")) {
            block.desc = rest;
        } else if (sameKeyword(keyword, "Download")) {
            block.download = rest;
        } else if (sameKeyword(keyword, "FileList")) {
            block.fileList = rest;
        }
    }
    collect.take(block);
    return out;
}

}  // namespace sysop::areas
