// The archiver commands of the command loop, and F9. `window` is the active window, `other` the
// other one; data flows from `other` into `window`.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "archive/archive.h"

namespace core {
struct Program;
}

namespace archive {

// F2: members of the archive at `other`'s cursor into `window`'s directory. Returns `member`, or
// -1.
int extractMembers(core::Program& p, int window, int member);
// F3: files of `other` (tagged, or by a mask) into the archive at `window`'s cursor.
void addFiles(core::Program& p, int window);
// F4: members out of the archive at `window`'s cursor. Returns `member`, or a negative value.
int deleteMembers(core::Program& p, int window, int member);
// F5: members of the archive at `window`'s cursor into a new archive in `other`'s directory, or
// into the archive at `other`'s cursor, through the work directory.
void transferMembers(core::Program& p, int window, int member);
// F6: a new archive in `window`'s directory, filled with files of `other`.
void createArchive(core::Program& p, int window);
// Shift-F6: the type's self-extracting-file maker on the archive `name` in `window`'s directory.
void makeSelfExtracting(core::Program& p, int window, const std::string& name);
// F9: renames the first chosen file of `window`.
void renameFile(core::Program& p, int window);
// T: the archive at `window`'s cursor tested by its archiver program; the status line says
// whether every member tested OK.
void testArchive(core::Program& p, int window);

// The end of F3 and F6: the add archiver of `type` started in `other`'s directory with `other`'s
// files (tagged, or by a mask) into `archiveName`, then both windows read again.
void addFromOtherWindow(core::Program& p, int window, ArchiveType type,
                        const std::string& archiveName);

// The pick list of the archive kinds to create (menuKinds, each by its menuLabel) from row 5
// to 12 between the columns given (right -1: as wide as the labels and the frame). The chosen
// type, or ArchiveType::none when left with Esc.
ArchiveType chooseArchiveType(core::Program& p, int left, int right);

// The work directory of a transfer: tempPath (ending in a backslash when set) and "$TMPDIR$".
std::string workDirectoryName(const core::Program& p);

}  // namespace archive
