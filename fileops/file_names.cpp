#include "core/core.h"
#include "core/help_topics.h"
#include "fileops/fileops.h"

namespace fileops {

bool hasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

std::string sourcePath(const FileName& name) {
    if (!name.fromDisk) return name.text;
    // One component of the current directory: a backslash or a slash (both separate in the
    // DOS layer; a FILES.BBS name may hold either) would make it a path, and "X:" in front
    // would name a drive.
    if (name.text.find_first_of("\\/") != std::string::npos) return "";
    return (name.directory.empty() ? ".\\" : name.directory) + name.text;
}

bool collectFileNames(core::Program& p, int window, FileList& names) {
    names.clear();
    core::FileWindow& fw = core::window(p, window);
    for (int i = 0; fw.tagCount > 0 && i <= fw.lastIndex; ++i) {
        if (fw.entries[static_cast<size_t>(i)].tag != core::tagBlank)
            names.push_back({std::string(core::entryName(fw, i)), true, ""});
    }
    if (!names.empty()) return true;

    std::string cursorName;
    if (fw.lastIndex >= 0) cursorName = core::entryName(fw, fw.cursor);
    std::optional<std::string> typed = core::promptWithDefault(
        p, 80, "Enter file mask ==> ", core::defaultTitle(cursorName), core::helpFileMask);
    if (p.ended || core::cancelledHere(p)) return false;
    if (!typed) {
        // The cursor entry's own name: taken as it is, never as a mask.
        if (cursorName.empty()) return false;
        names.push_back({cursorName, true, ""});
        return true;
    }
    if (hasWildcard(*typed)) {
        names = expandMask(*typed);
        return true;  // no match: the command runs on nothing
    }
    names.push_back({*typed, false, ""});
    return true;
}

}  // namespace fileops
