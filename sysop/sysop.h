// Sysop mode's commands: the BBS file areas, the mode switch and the description commands. The
// records and the readers are in bbs/, a window's list and its edits in the model
// (core/files_bbs_list.h); the commands take the Program and a window index like the core's.
#pragma once

#include <optional>
#include <string>

#include "bbs/bbs.h"
#include "config/settings.h"
#include "core/files_bbs_list.h"

namespace core {
struct Program;
}  // namespace core

namespace sysop {

// The BBS whose control files name the file areas: the settings' kind, stored as its number.
using config::BbsType;
using enum config::BbsType;

// Alt-A: a file picked with the kit's file picker becomes a new entry at the end of `window`'s
// list.
void addEntry(core::Program& p, int window);
// What adding the files a list lacks did.
struct AddedCount {
    size_t added = 0;
    size_t described = 0;   // with a description of their own, from their archives
    size_t unreadable = 0;  // an archive's description that could not be read
    bool full = false;      // memory held no further entry: the rest were not added
};
// Every normal file of the current directory that `window`'s list does not name (by the list's
// case-blind match) goes to the end of the list, described from its archive where it can be.
AddedCount addMissingEntries(core::Program& p, int window);
// "N added, M with a description of their own" and, where there were any, the unreadable.
std::string addedCountText(const AddedCount& count);
// The description editor on one entry's description, edited in place, shown and typed in the
// form of its list (`utf8`, else a DOS code page).
void editDescription(core::Program& p, std::string& description, bool utf8);
// The editor on an entry of `window`'s list: its description and the lines that carry it on,
// with a row for one more line under an entry that has them. Lines left as they were keep
// their bytes, an edited one its form; one emptied goes.
void editEntryDescription(core::Program& p, int window, int index);

// The commands of the loop: Alt-E, Alt-R, Alt-A, Alt-U (they only beep outside a list).
void editDescriptionCommand(core::Program& p);
void removeEntryCommand(core::Program& p);
void addEntryCommand(core::Program& p);
void addMissingEntriesCommand(core::Program& p);

// ---------------------------------------------------------------------------------------------
// The BBS file areas and the mode switch.

// The area list of one BBS type into p.sysop.areaList, read from the control files in
// settings.bbsPath: the list read before is emptied (and its memory given back), the areas
// appended in the order found. 0, or -1 when the files could not be read or named no area; a
// missing text control file is reported with "<fileName> not found...press any key".
int readOpus103Areas(core::Program& p);
int readOpus110Areas(core::Program& p);
int readMaxiAreas(core::Program& p);
int readQbbsAreas(core::Program& p);
int readFlsearchAreas(core::Program& p);
int readGenericAreas(core::Program& p);
int readMaximusAreas(core::Program& p);  // Maximus 3: FILEAREA.CTL and its includes
int readHuskyAreas(core::Program& p);    // Husky: the fidoconfig file and its includes

// A BBS type with a reader (1 to 8).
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
