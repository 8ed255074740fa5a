// A file window: its entries, tags and place, and the operations on one (`window` is 0 or 1).
// Operations read and write the window's fields themselves (lastIndex among them).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive.h"
#include "bbs/bbs.h"

namespace dos {
struct FoundEntry;
struct ListedFile;
class NameStore;
}  // namespace dos

namespace core {

struct Program;

inline constexpr int listRows = 8;  // on the 80x25 screen; ScreenGeometry has the screen's
inline constexpr uint8_t tagMark = 0xFB;
inline constexpr uint8_t tagBlank = ' ';

// A time word no DOS time has (hours 24 and up): an entry that shows no date and time, and
// one listed in FILES.BBS whose file is not in the directory ("Missing").
inline constexpr uint16_t noTime = 0xFFFF;
inline constexpr uint16_t missingTime = 0xFFFE;

// One entry of a window: 24 bytes, its name in the window's names (entryName). A large
// directory is shown in both windows at once, so every byte here counts twice.
struct FileEntry {
    int64_t size = 0;
    uint32_t nameAt = 0;
    // The place the host's listing gave the entry (-1 for "." and ".."), for Unsorted.
    int32_t diskOrder = -1;
    uint16_t time = noTime;  // DOS date and time words
    uint16_t date = 0;
    uint16_t nameLength = 0;
    uint8_t attributes = 0;
    // tagBlank or tagMark, shown right after the name; kept with the entry, so that a sort or
    // a removal takes it along.
    uint8_t tag = tagBlank;
};

// What a FILES.BBS list holds for an entry beyond the directory's facts (sysop mode).
struct ListFields {
    std::string description;
    sysop::EntryLines lines;  // the FILES.BBS lines that go with the entry
};

// The order of a window's plain directory list. In every order "." and ".." come first, then
// the directories, then the files.
enum class SortOrder { name, extension, size, date, unsorted };

// Exactly the directory attribute: 0x10 plus other bits counts as a file.
inline bool isDirectory(const FileEntry& entry) {
    return entry.attributes == 0x10;
}

struct FileWindow {
    // Entries 0..lastIndex, in the window's order; as many as the far-memory budget holds.
    std::vector<FileEntry> entries;
    // The entries' names; a window that took the other's entries shares its names.
    std::shared_ptr<dos::NameStore> names;
    // In sysop mode each entry's FILES.BBS fields, in step with entries; else empty.
    std::vector<ListFields> listFields;
    int lastIndex = -1;
    int cursor = 0;
    int cursorRow = 0;
    // Kept up to date by every change of a tag, so that no key counts the list again.
    int tagCount = 0;
    int tagNameChars = 0;
    int64_t taggedBytes = 0;
    bool descriptionsShown = false;
    bool descriptionsChanged = false;
    sysop::ListState list;  // the FILES.BBS list shown in sysop mode, beyond its entries
    int archiveMember = -1;
    archive::ArchiveType listedArchiveType = archive::ArchiveType::none;
    std::string drive;  // "C:"
    std::string path;   // below the root, no leading or trailing backslash; "" at the root
    std::string mask = "*.*";
    int driveNumber = 0;                    // A = 0
    int listHandle = -1;                    // kit window of the list area
    SortOrder sortOrder = SortOrder::name;  // kept until the user picks another
};

std::string_view entryName(const FileWindow& fw, const FileEntry& entry);
std::string_view entryName(const FileWindow& fw, int index);
// "12-31-89" and "23:59:58"; "Missing" and "" for a listed file that is not there.
std::string dateText(const FileEntry& entry);
std::string timeText(const FileEntry& entry);
// A new entry named `name` at the end of fw's entries (its tag as given); its index.
int appendEntry(FileWindow& fw, std::string_view name, const FileEntry& facts = {});
void eraseEntry(FileWindow& fw, int index);
// The FILES.BBS fields of an entry, made empty on first use.
ListFields& listFields(FileWindow& fw, int index);
// The entry's FILES.BBS description; "" for one with none.
const std::string& entryDescription(const FileWindow& fw, int index);

int readDirectory(Program& p, int window, const std::string& mask);
// The first steps of a read: tags cleared, entries released, cursor at the top, no entries.
void emptyList(Program& p, int window);
// No descriptions shown, no FILES.BBS list state and no description box.
void leaveSysopView(Program& p, int window);
// Gives `window` the entries of the fresh other window when both show the same directory; false
// when `window` has to read its own.
bool takeFreshEntries(Program& p, int window);
// Attributes, date, time, size and place of an entry from the directory search.
void fillEntryFromDisk(FileEntry& entry, const dos::FoundEntry& found);
void fillEntryFromDisk(FileEntry& entry, const dos::ListedFile& found);
// Sorts that range of fw's entries in fw's order.
void sortEntries(FileWindow& fw, int lo, int hi);
// S: the "Sort by" pick list for the active window.
void sortCommand(Program& p);
// The window's order in the top line of the frame; nothing (the frame) for Name.
void drawSortMark(Program& p, int window);
void redrawList(Program& p, int window, int first, int row, int last);
void drawLine(Program& p, int window, int row, int index, bool highlighted);
// An entry's row: the name in a column of nameWidth cells, the tag, size (or <DIR>), date, time.
std::string formatLine(const FileWindow& fw, int index, int nameWidth = 12);
void showWindow(Program& p, int window);
// Reads `window`'s directory with its mask and draws its list, entries line and tag sums from the
// top.
void readAndDrawWindow(Program& p, int window);
void changePath(Program& p, int window, std::optional<std::string> given);
void changeDrive(Program& p, int window);
void changeMask(Program& p, int window);
void enterDirectory(Program& p, int window);
int switchWindow(Program& p, int window);
void moveCursor(Program& p, int window, int key);
void toggleTag(Program& p, int window);
void untagAll(Program& p, int window);
void clearTags(Program& p, int window);
// + and -: the files matching a typed mask tagged or untagged; *: every file's tag inverted.
// Directories are never tagged.
void tagMatching(Program& p, int window);
void untagMatching(Program& p, int window);
void invertTags(Program& p, int window);
// The description of fw's entry `index` in the box: its own line, then its continuation lines,
// the box grown for them as far as the view area lets it. An index of -1: an empty box.
void showDescription(Program& p, const FileWindow& fw, int index);
// The description box: opened (or shown again) in front, hidden, or closed for good.
void ensureDescriptionBox(Program& p);
void hideDescriptionBox(Program& p);
void discardDescriptionBox(Program& p);

// "C:" "UTIL\ARC" "A.ZIP" -> "C:\UTIL\ARC\A.ZIP"; an empty path gives "C:\A.ZIP".
std::string buildFullName(std::string_view drive, std::string_view path, std::string_view name);

// "Moment please...getting directories", then the other window and `window` read again; `window`
// stays the active window.
void rereadBothWindows(Program& p, int window);
void rereadWindow(Program& p, int window);
// The read of rereadWindow alone: a changed list is read again without being written, and
// stays marked as changed (R).
void readWindowAgain(Program& p, int window);

// Where a window's highlight stands: the entry's name, its index and its row.
struct ListPlace {
    std::string name;  // "" for an empty window
    int index = 0;
    int row = 0;
};
ListPlace listPlace(const FileWindow& fw);
// Draws `window`'s list with the highlight on the entry of that name, else the one at its index.
void redrawAtPlace(Program& p, int window, const ListPlace& place);

}  // namespace core
