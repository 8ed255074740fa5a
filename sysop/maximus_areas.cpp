// Maximus 3: FILEAREA.CTL, one `FileArea <name>` ... `End FileArea` block per area. Its Desc is
// the area's name, its Download the directory and its FileList, when there is one, the list of
// the area's files kept outside it (as for a CD-ROM area).
#include <string>
#include <vector>

#include "sysop/area_files.h"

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
    AreaFiles& out;

    // False once the list is full.
    bool take(Block& block) {
        Block done = std::move(block);
        block = Block();
        // An area without a directory has no files to list.
        if (!done.open || done.download.empty()) return true;
        if (out.areas.size() >= static_cast<size_t>(maxAreas)) {
            out.more = true;
            return false;
        }
        BbsArea area;
        area.name = done.desc.empty() ? done.tag : done.desc;
        area.onDrive = areaDosPath(done.download, directory, area.path);
        if (!area.onDrive) area.path = done.download;
        if (!done.fileList.empty() && !areaDosPath(done.fileList, directory, area.listFile)) {
            area.listFile = done.fileList;
            area.onDrive = false;
        }
        out.areas.push_back(std::move(area));
        return true;
    }
};

}  // namespace

AreaFiles readMaximusAreaFiles(const std::string& bbsPath) {
    AreaFiles out;
    std::string file, directory;
    findControlFile(bbsPath, "FILEAREA.CTL", file, directory);
    out.controlName = file.substr(file.find_last_of("\\/:") + 1);
    std::vector<std::string> lines;
    out.controlRead =
        readWithIncludes(file, directory, isMaximusInclude, lines, out.missingInclude);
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
            splitKeyword(rest, what, after);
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
