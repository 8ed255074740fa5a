// The BBS's own records with no screen: the file areas its control files name, the lines of
// a FILES.BBS that go with one entry, and the area-list readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bbs/list_mark.h"

namespace sysop {

inline constexpr int maxAreas = 255;

struct BbsArea {
    std::string path;  // the area's directory as the BBS's files give it, whole
    std::string name;  // may be empty
    // The area's list of files where it is kept outside the directory (a DOS path); empty
    // for the directory's own FILES.BBS.
    std::string listFile = {};
    // False when no mapped drive holds the directory or its list: the area is listed, marked,
    // and cannot be picked. `path` and `listFile` then hold the texts the BBS gives.
    bool onDrive = true;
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

// What a FILES.BBS list holds beyond its entries.
struct ListState {
    std::vector<std::string> trailing;  // lines after the last entry and its continuations
    // The far-memory budget held only the first entries of the list: the window shows those,
    // and the list is never written back nor edited, since that would lose the rest.
    bool tooLong = false;
    // The list's bytes are UTF-8 and are shown so; any other list (CP437, CP866) shows every
    // byte as its CP437 glyph.
    bool utf8 = false;
    // FILES.BBS as it stood when the list was read or last written (its text up to a Ctrl-Z,
    // marked), and whether there was one: a file that differs when the list is written was
    // changed by someone else (the other window on the same directory, the BBS itself)
    // meanwhile.
    ListMark onDisk;
    bool wasOnDisk = false;
    // The list's own file where its area keeps it outside the directory (a DOS path); empty
    // for the directory's FILES.BBS.
    std::string listFile;
};

namespace areas {

// What one area record cost on DOS (a 40-byte path and an 80-byte name), charged to the far
// budget for each area a reader gives, for as long as the list lives.
inline constexpr uint64_t areaRecordBytes = 120;

// Why a reader stopped before the end of its control files.
enum class Stop {
    none,
    unreadable,   // a control file could not be opened or read
    missingFile,  // the text control file is not there (missingFile names it)
    noMemory,     // the far budget had no room for the next area
};

// What an area-list reader gives: the areas in the order found (at most maxAreas; the rest is
// ignored), each charged areaRecordBytes to the far budget, and why it stopped early.
struct AreaList {
    std::vector<BbsArea> areas;
    Stop stop = Stop::none;
    std::string missingFile;
    // More areas followed the maxAreas kept (said for the text configurations of today's
    // packages, whose lists run longer).
    bool more = false;
    // An included file that could not be read (the first one), as its line names it.
    std::string missingInclude;
};

// The readers, one per BbsType, on the control files in bbsPath (which ends in a backslash
// when set).
AreaList readOpus103Areas(const std::string& bbsPath);   // SYSTEM??.BBS, each area's DIR.BBS
AreaList readOpus110Areas(const std::string& bbsPath);   // SYSTEM??.DAT
AreaList readMaxiAreas(const std::string& bbsPath);      // AREA.DAT
AreaList readQbbsAreas(const std::string& bbsPath);      // *.MNU
AreaList readFlsearchAreas(const std::string& bbsPath);  // FLSEARCH.CTL
AreaList readGenericAreas(const std::string& bbsPath);   // GENERIC.CTL, as tovlin writes it
// Maximus 3: the BBS path names the directory holding FILEAREA.CTL, or the file itself.
AreaList readMaximusAreas(const std::string& bbsPath);
// Husky: the BBS path names the fidoconfig file, or its directory holding `config`.
AreaList readHuskyAreas(const std::string& bbsPath);

}  // namespace areas

}  // namespace sysop
