// A file window's FILES.BBS list in sysop mode: the same window with the list as its source of
// rows. What the list holds beyond its entries, reading and writing it, and the edits on its
// entries that the commands share.
#pragma once

#include <string>
#include <vector>

#include "bbs/bbs.h"
#include "bbs/list_layout.h"

namespace core {
struct Program;
}

namespace sysop {

struct SysopState {
    std::vector<BbsArea> areaList;  // at most maxAreas, in the order the reader found them
    bool areasLoaded = false;
};

// ---------------------------------------------------------------------------------------------
// FILES.BBS of a window's directory (the current directory while these run).

// The list of `window` into its entries: the index of the last entry, or -1 when the window
// is to show the plain directory (no FILES.BBS and none made, or one without entries).
int readFilesBbs(core::Program& p, int window);
// Writes `window`'s list as FILES.BBS (the old one kept as FILES.BAK), or as the list its area
// keeps elsewhere, and clears descriptionsChanged; on failure says so and leaves both the file and
// the flag as they were. True when written.
bool writeFilesBbs(core::Program& p, int window);
// Before `window`'s entries are replaced: writes its list when it has changed. False when the list
// could not be written and the sysop keeps it: the caller then leaves the window as it is.
bool writeChangedList(core::Program& p, int window);
// "... not written...drop the changes (y/N) ? ": true on Y, with `window`'s list no longer
// marked as changed; any other key keeps the changes.
bool dropChangesAsked(core::Program& p, int window);
// The terminal is gone: each changed list is written in its window's directory, as quitting
// does, with nothing shown and nothing asked.
void writeListsOnLoss(core::Program& p);

// The list file that an area of the area list names for the current directory; empty when
// none does and the directory's own FILES.BBS is the list.
std::string outsideListFile(core::Program& p);
// The file a list is read from and written to, and its name alone for the messages.
std::string listPath(const ListState& list);
std::string listName(const ListState& list);
// Where the old list is kept when a new one is written: FILES.BAK beside FILES.BBS, and a
// list kept outside its area beside itself, under its own name with the extension BAK.
std::string backupPath(const ListState& list);

// Two file names alike but for the case of ASCII letters.
bool sameName(std::string_view a, std::string_view b);
// FINDITEM: the first entry of `window` named `name`, ignoring case; -1 (after a message) when
// none.
int findItem(core::Program& p, int window, const std::string& name);
// Takes entry i out of `window`'s list; the file is not touched.
void removeEntry(core::Program& p, int window, int i);
// Entry i of `window` goes to the end of the other window's list (a move of the file). Refused,
// after a message, when memory holds no further entry or either list may not be edited.
void moveEntryToOtherWindow(core::Program& p, int window, int i);
// Entry i of `window` is added to the end of the other window's list and stays in `window`'s (a
// copy: the file is still here). False when memory holds no further entry or the list may not be
// edited.
bool copyEntryToOtherWindow(core::Program& p, int window, int i);

// How `window`'s list lays out its descriptions, learned from the entries read from its file.
ListLayout listLayout(core::Program& p, int window);
// Where the description of a new entry came from.
enum class DescriptionSource {
    archive,     // the file is an archive that carries one (FILE_ID.DIZ, DESC.SDI)
    none,        // no archive, or none in it: the default description
    unreadable,  // the archive holds one that could not be read: the default description
};
struct NewDescription {
    std::string description;
    std::vector<std::string> continuation;  // in the list's own form
    DescriptionSource source = DescriptionSource::none;
};
// The description of a new entry for the file `name` at `dosPath`, laid out in `layout`.
NewDescription newDescription(core::Program& p, const std::string& dosPath, const std::string& name,
                              const ListLayout& layout);
// The files of the current directory that belong to the list itself and are never entries:
// FILES.BBS, FILES.BAK, and a list kept here for an area and its backup.
bool isListOwnFile(const ListState& list, const std::string& name);
// The first entry of `window` named `name` (ASCII case aside), -1 when none; nothing is said.
int entryNamed(core::Program& p, int window, const std::string& name);

// False, after saying so, when `window`'s list may not be changed (a list cut where memory ran
// out).
bool listEditable(core::Program& p, int window);

}  // namespace sysop
