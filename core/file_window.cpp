#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {

constexpr int listAttr = kit::attrYellowOnBlack;
constexpr int highlightAttr = kit::attrBlackOnGrey;

// The memory a record takes, charged to the far budget while the window holds it.
constexpr uint64_t entryBytes = sizeof(FileEntry);

void releaseEntries(FileWindow& fw) {
    for (size_t i = 0; i < fw.entries.size(); ++i) guardedRelease(entryBytes);
    fw.entries.clear();
}

void activateList(Program& p, int window) {
    int handle = core::window(p, window).listHandle;
    if (kit::activeWindow() != handle) kit::activateWindow(handle);
}

}  // namespace

void fillEntryFromDisk(FileEntry& entry, const dos::FoundEntry& found) {
    entry.name = found.name;
    entry.attributes = found.attributes;
    dos::DosDateTime when = dos::unpackDateTime(found.date, found.time);
    entry.timeText = kit::formatText("%02d:%02d:%02d", when.hour, when.minute, when.second);
    // Two year digits in every century, so the text keeps its eight characters.
    entry.dateText = kit::formatText("%02d-%02d-%02d", when.month, when.day, when.year % 100);
    entry.size = static_cast<int64_t>(found.size & INT64_MAX);
    entry.description.clear();
    entry.stamp = static_cast<uint32_t>(found.date) << 16 | found.time;
    entry.diskOrder = found.diskOrder;
}

void emptyList(Program& p, int window) {
    FileWindow& fw = core::window(p, window);
    untagAll(p, window);
    releaseEntries(fw);
    showFreeMemory(p);
    fw.lastIndex = -1;
    fw.cursor = 0;
    fw.cursorRow = 0;
}

void leaveSysopView(Program& p, int window) {
    bool listNamed = !core::window(p, window).list.listFile.empty();
    core::window(p, window).descriptionsShown = false;
    core::window(p, window).list = sysop::ListState();
    discardDescriptionBox(p);
    // The path line named the list kept outside the directory; it shows the directory again.
    if (listNamed) writePathField(p, window, dos::currentDirectoryText());
}

int readDirectory(Program& p, int window, const std::string& mask) {
    FileWindow& fw = core::window(p, window);
    emptyList(p, window);

    // In sysop mode the rows come from the directory's FILES.BBS, when it has one (or one is
    // made now); else the window shows the plain directory.
    if (p.sysopMode) {
        int last = sysop::readFilesBbs(p, window);
        if (p.ended) {
            releaseEntries(fw);
            return -1;
        }
        if (last >= 0) {
            fw.descriptionsShown = true;
            ensureDescriptionBox(p);
            fw.lastIndex = last;
            return last;
        }
        releaseEntries(fw);
    }
    leaveSysopView(p, window);

    showStatus(p, "Getting current directory...");
    dos::FindData found;
    // A window holds what the far-memory budget does; the rest of a larger directory is left
    // out, and said so, rather than ending the program and losing what the other window held.
    bool leftOut = false;
    for (int status = dos::findFirst(mask, dos::attrDirectory, found); status == 0;
         status = dos::findNext(found)) {
        if (!reserveListMemory(entryBytes)) {
            leftOut = true;
            break;
        }
        auto entry = std::make_unique<FileEntry>();
        fillEntryFromDisk(*entry, found);
        fw.entries.push_back(std::move(entry));
    }
    showFreeMemory(p);

    showStatus(p, "Sorting directory...");
    int count = static_cast<int>(fw.entries.size());
    sortEntries(fw, 0, count - 1);
    fw.lastIndex = count - 1;
    if (leftOut)
        messageAndWait(p, kit::formatText("Too many directory files...the first %d shown, "
                                          "press any key",
                                          count));
    return fw.lastIndex;
}

std::string formatLine(const FileWindow& fw, int index, int nameWidth) {
    const FileEntry& e = *fw.entries[static_cast<size_t>(index)];
    std::string line = listNameField(e.name, nameWidth);
    line += static_cast<char>(e.tag);
    if (isDirectory(e))
        line += kit::formatText(" <DIR> %-8s %-8s", e.dateText.c_str(), e.timeText.c_str());
    else
        line += fitFigure(e.size, 6) +
                kit::formatText(" %-8s %-8s", e.dateText.c_str(), e.timeText.c_str());
    return line;
}

void drawLine(Program& p, int window, int row, int index, bool highlighted) {
    activateList(p, window);
    const FileWindow& fw = core::window(p, window);
    int attr = highlighted ? highlightAttr : listAttr;
    const int width = p.geometry.nameWidth;
    std::string line = formatLine(fw, index, width);
    // The name goes apart from the rest, so that no byte of it can join the tag byte.
    const std::string& name = fw.entries[static_cast<size_t>(index)]->name;
    size_t nameBytes = listNameField(name, width).size();
    if (p.sysopMode && fw.descriptionsShown && !fw.list.utf8) {
        // A list in a DOS code page: every byte of the name is one CP437 glyph.
        const size_t room = static_cast<size_t>(width);
        std::string field = name.size() > room ? name.substr(0, room - 1) + "~" : name;
        field.resize(room, ' ');
        kit::writeGlyphsAt(row, 0, attr, field);
    } else {
        kit::writeAt(row, 0, attr, std::string_view(line).substr(0, nameBytes));
    }
    kit::writeAt(row, width, attr, std::string_view(line).substr(nameBytes));
    kit::setWindowAttribute(listAttr);
}

void redrawList(Program& p, int window, int first, int row, int last) {
    activateList(p, window);
    FileWindow& fw = core::window(p, window);
    kit::setWindowAttribute(listAttr);
    kit::clearWindow();
    if (last < 0) {
        kit::writeAt(0, 0, listAttr, "No files...");
        if (p.sysopMode && fw.descriptionsShown) showDescription(p, "");
        return;
    }
    if (first < 0) first = 0;
    if (first > last) first = last;
    if (row > last) row = last;
    const int rows = p.geometry.listRows;
    for (int i = first, r = 0; i <= last && r < rows; ++i, ++r) drawLine(p, window, r, i, false);
    // The highlight stays on a shown entry even when the list ends above its row.
    if (first + row > last) row = last - first;
    fw.cursor = first + row;
    fw.cursorRow = row;
    drawLine(p, window, row, fw.cursor, true);
    if (p.sysopMode && fw.descriptionsShown)
        showDescription(p, fw.entries[static_cast<size_t>(fw.cursor)]->description);
}

}  // namespace core
