// The archive contents window (view area: header rows 14-16, list rows 17-21).
#pragma once

#include <string>

#include "archive/archive.h"
#include "core/screen_services.h"

namespace core {

struct Program;

// Lists the archive at `window`'s cursor (`window`'s listedArchiveType gets the type) and runs
// selectMember. Returns the chosen member index, or -1.
int examineArchive(Program& p, int window);
// The selection loop over the loaded listing: Enter returns the index (listing and tags stay
// loaded), Esc empties the view area and returns -1. An empty listing returns -1.
int selectMember(Program& p);
// Extracts `member` of the archive at `window`'s cursor into the work directory, shows it with the
// viewer and removes the work directory with everything in it.
void viewMember(Program& p, int window, int member);
// Where an archiver puts an extracted member: the last part of its stored name ("../x",
// "SUB\X" and "C:X" land as "x", "X" and "X").
std::string extractedName(const std::string& storedName);
// The C command, and V (Enter on a file pushes V).
void examineCommand(Program& p);
void viewMemberCommand(Program& p);

}  // namespace core
