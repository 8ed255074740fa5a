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
    guardedRelease(fw.entries.size() * entryBytes);
    // Given back to the allocator whole: a window over a large directory keeps nothing of it.
    std::vector<FileEntry>().swap(fw.entries);
    std::vector<ListFields>().swap(fw.listFields);
    fw.names.reset();
}

void activateList(Program& p, int window) {
    int handle = core::window(p, window).listHandle;
    if (kit::activeWindow() != handle) kit::activateWindow(handle);
}

}  // namespace

void fillEntryFromDisk(FileEntry& entry, const dos::FoundEntry& found) {
    entry.attributes = found.attributes;
    entry.time = found.time;
    entry.date = found.date;
    entry.size = static_cast<int64_t>(found.size & INT64_MAX);
    entry.diskOrder = found.diskOrder;
}

void fillEntryFromDisk(FileEntry& entry, const dos::ListedFile& found) {
    entry.attributes = found.attributes;
    entry.time = found.time;
    entry.date = found.date;
    entry.size = static_cast<int64_t>(found.size & INT64_MAX);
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
    // One read of the whole directory: its names become the window's, each record one entry.
    auto listing = std::make_unique<dos::Listing>();
    dos::readListing(mask, dos::attrDirectory, *listing);
    // A window holds what the far-memory budget does; the rest of a larger directory is left
    // out, and said so, rather than ending the program and losing what the other window held.
    size_t fits = listing->files.size();
    const uint64_t room = dos::farMemoryFree() / entryBytes;
    if (fits > room) fits = static_cast<size_t>(room);
    const bool leftOut = fits < listing->files.size();
    reserveListMemory(fits * entryBytes);
    fw.entries.resize(fits);
    for (size_t i = 0; i < fits; ++i) {
        const dos::ListedFile& found = listing->files[i];
        FileEntry& entry = fw.entries[i];
        fillEntryFromDisk(entry, found);
        entry.nameAt = found.nameAt;
        entry.nameLength = found.nameLength;
    }
    std::vector<dos::ListedFile>().swap(listing->files);
    fw.names = std::make_shared<dos::NameStore>(std::move(listing->names));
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
    const FileEntry& e = fw.entries[static_cast<size_t>(index)];
    std::string line = listNameField(entryName(fw, e), nameWidth);
    line += static_cast<char>(e.tag);
    const std::string date = dateText(e);
    const std::string time = timeText(e);
    if (isDirectory(e))
        line += kit::formatText(" <DIR> %-8s %-8s", date.c_str(), time.c_str());
    else
        line += fitFigure(e.size, 6) + kit::formatText(" %-8s %-8s", date.c_str(), time.c_str());
    return line;
}

void drawLine(Program& p, int window, int row, int index, bool highlighted) {
    activateList(p, window);
    const FileWindow& fw = core::window(p, window);
    int attr = highlighted ? highlightAttr : listAttr;
    const int width = p.geometry.nameWidth;
    std::string line = formatLine(fw, index, width);
    // The name goes apart from the rest, so that no byte of it can join the tag byte.
    const std::string_view name = entryName(fw, index);
    size_t nameBytes = listNameField(name, width).size();
    if (p.sysopMode && fw.descriptionsShown && !fw.list.utf8) {
        // A list in a DOS code page: every byte of the name is one CP437 glyph.
        const size_t room = static_cast<size_t>(width);
        std::string field(name.size() > room ? name.substr(0, room - 1) : name);
        if (name.size() > room) field += "~";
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
        if (p.sysopMode && fw.descriptionsShown) showDescription(p, fw, -1);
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
    if (p.sysopMode && fw.descriptionsShown) showDescription(p, fw, fw.cursor);
}

}  // namespace core
