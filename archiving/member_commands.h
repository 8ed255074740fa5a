// The archiver commands of the command loop, and F9. w is the active window, o the other one;
// data flows from o into w.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "archive/archive.h"

namespace core {
struct Program;
}

namespace archive {

// F2: members of the archive at o's cursor into w's directory. Returns m, or -1.
int extractMembers(core::Program& p, int w, int m);
// F3: files of o (tagged, or by a mask) into the archive at w's cursor.
void addFiles(core::Program& p, int w);
// F4: members out of the archive at w's cursor. Returns m, or a negative value.
int deleteMembers(core::Program& p, int w, int m);
// F5: members of the archive at w's cursor into a new archive in o's directory, or into the
// archive at o's cursor, through the work directory.
void transferMembers(core::Program& p, int w, int m);
// F6: a new archive in w's directory, filled with files of o.
void createArchive(core::Program& p, int w);
// Shift-F6: the type's self-extracting-file maker on the archive `name` in w's directory.
void makeSelfExtracting(core::Program& p, int w, const std::string& name);
// F9: renames the first chosen file of w.
void renameFile(core::Program& p, int w);

// The end of F3 and F6: the add archiver of `type` started in o's directory with o's files
// (tagged, or by a mask) into `archiveName`, then both windows read again.
void addFromOtherWindow(core::Program& p, int w, ArchiveType type, const std::string& archiveName);

// The pick list of the archive kinds to create (menuKinds, each by its menuLabel) from row 5
// to 12 between the columns given (right -1: as wide as the labels and the frame). The chosen
// type, or ArchiveType::none when left with Esc.
ArchiveType chooseArchiveType(core::Program& p, int left, int right);

// The work directory of a transfer: tempPath (ending in a backslash when set) and "$TMPDIR$".
std::string workDirectoryName(const core::Program& p);

}  // namespace archive
