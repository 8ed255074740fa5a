// Sysop mode: the BBS file areas, the FILES.BBS lists a file window shows in place of its
// directory, and the description commands. The core holds a SysopState in its Program; the
// operations here take the Program and a window index like the core's own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"

namespace core {
struct Program;
}

namespace sysop {

// The BBS whose control files name the file areas: the settings' kind, stored as its number.
using config::BbsType;
using enum config::BbsType;

inline constexpr int maxAreas = 255;

struct BbsArea {
    std::string path;  // the area's directory as the BBS's files give it, whole
    std::string name;  // may be empty
};

// The lines of a FILES.BBS that belong to one entry besides its own: the comment lines in
// front of it (they stay in their place when the entry leaves) and the continuation lines
// under it (they go wherever the entry goes).
struct EntryLines {
    // The entry's line as read, written back as it stands while name and description are
    // the ones read from it. Empty for an entry made here.
    std::string lineText;
    std::string readName;
    std::string readDescription;
    std::vector<std::string> before;
    std::vector<std::string> continuation;
};

// What a window's list holds beyond its entries.
struct ListState {
    std::vector<std::string> trailing;  // lines after the last entry and its continuations
    // The far-memory budget held only the first entries of the list: the window shows those,
    // and the list is never written back nor edited, since that would lose the rest.
    bool tooLong = false;
    // The list's bytes are UTF-8 and are shown so; any other list (CP437, CP866) shows every
    // byte as its CP437 glyph.
    bool utf8 = false;
    // FILES.BBS as it stood when the list was read or last written (up to a Ctrl-Z), and
    // whether there was one: a file that differs when the list is written was changed by
    // someone else (the other window on the same directory, the BBS itself) meanwhile.
    std::string onDisk;
    bool wasOnDisk = false;
};

struct SysopState {
    std::vector<BbsArea> areaList;  // at most maxAreas, in the order the reader found them
    bool areasLoaded = false;
    std::array<ListState, 2> lists;
};

// ---------------------------------------------------------------------------------------------
// FILES.BBS of a window's directory (the current directory while these run).

// The list of window w into its entries: the index of the last entry, or -1 when the window
// is to show the plain directory (no FILES.BBS and none made, or one without entries).
int readFilesBbs(core::Program& p, int w);
// Writes w's list as FILES.BBS (the old one kept as FILES.BAK) and clears descriptionsChanged;
// on failure says so and leaves both the file and the flag as they were. True when written.
bool writeFilesBbs(core::Program& p, int w);
// Before w's entries are replaced: writes its list when it has changed. False when the list
// could not be written and the sysop keeps it: the caller then leaves the window as it is.
bool writeChangedList(core::Program& p, int w);
// The terminal is gone: each changed list is written in its window's directory, as quitting
// does, with nothing shown and nothing asked.
void writeListsOnLoss(core::Program& p);

// Two file names alike but for the case of ASCII letters.
bool sameName(const std::string& a, const std::string& b);
// FINDITEM: the first entry of w named `name`, ignoring case; -1 (after a message) when none.
int findItem(core::Program& p, int w, const std::string& name);
// Takes entry i out of w's list; the file is not touched.
void removeEntry(core::Program& p, int w, int i);
// Entry i of w goes to the end of the other window's list (a move of the file). Refused,
// after a message, when memory holds no further entry or either list may not be edited.
void moveEntryToOtherWindow(core::Program& p, int w, int i);
// Entry i of w is added to the end of the other window's list and stays in w's (a copy: the
// file is still here). False when memory holds no further entry or the list may not be edited.
bool copyEntryToOtherWindow(core::Program& p, int w, int i);

// Alt-A: a file picked with the kit's file picker becomes a new entry at the end of w's list.
void addEntry(core::Program& p, int w);
// The description editor on one entry's description, edited in place.
void editDescription(core::Program& p, std::string& description);

// The commands of the loop: Alt-E, Alt-R, Alt-A (they only beep outside a list).
void editDescriptionCommand(core::Program& p);
void removeEntryCommand(core::Program& p);
void addEntryCommand(core::Program& p);

// False, after saying so, when w's list may not be changed (a list cut where memory ran out).
bool listEditable(core::Program& p, int w);

// ---------------------------------------------------------------------------------------------
// The BBS file areas and the mode switch.

// The area-list readers, one per BbsType, on the control files in settings.bbsPath (which ends
// in a backslash when set). Each empties p.sysop.areaList, appends the areas in the order found
// (at most maxAreas; the rest is ignored) and returns 0, or -1 when its files could not be
// read or named no area.
int readOpus103Areas(core::Program& p);   // SYSTEM??.BBS, each area's DIR.BBS
int readOpus110Areas(core::Program& p);   // SYSTEM??.DAT
int readMaxiAreas(core::Program& p);      // AREA.DAT
int readQbbsAreas(core::Program& p);      // *.MNU
int readFlsearchAreas(core::Program& p);  // FLSEARCH.CTL
int readGenericAreas(core::Program& p);   // GENERIC.CTL, as tovlin writes it

// bbsType 1 to 6: a BBS with a reader.
bool knownBbsType(int bbsType);
// The reader of settings.bbsType; -1 for a type without one.
int readAreaList(core::Program& p);
// Alt-S: sysop mode off (changed lists written first) or on (the area list read once per run).
// False when the windows must not be read again: sysop mode stays on because a changed list
// could not be written and the sysop kept its changes (or the program ended).
bool toggleSysopMode(core::Program& p);
// The command of Alt-S: the switch, then both windows read again under the new mode.
void sysopModeCommand(core::Program& p);
// The pick-list line of one area: "%-35s " with at most 35 cells of the name, cut to 70 cells.
std::string systemDirectoryLine(const BbsArea& area);
// P in sysop mode: the path of the area picked from the list, or none on Esc.
std::optional<std::string> selectSystemDirectory(core::Program& p);

}  // namespace sysop
