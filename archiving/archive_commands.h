// The archiver commands: the parts of archive support that need the core's screen services
// (pick lists, sweeps, messages). Built as the archive_commands library, which links core.
#pragma once

#include <string>

#include "archive/archiver_tables.h"
namespace core {
struct FileWindow;
struct Program;
}  // namespace core

namespace archive {

inline constexpr int archiverChosen = 0;
inline constexpr int archiverAbort = -1;    // the ARC-family menu was left with Esc
inline constexpr int archiverMissing = -2;  // the type has no archiver (Executable, none)

// Program and switch for an operation on an archive of `type`. For ArcPak the user picks one
// of the three programs from the ARC-family pick list first.
int chooseArchiver(core::Program& p, ArchiveType type, ArchiverOperation operation,
                   std::string& program, std::string& commandSwitch);
// chooseArchiver for the archive listed in fw (its listedArchiveType). False, with the message
// shown, when fw lists no archive or the choice was left.
bool chooseListedArchiver(core::Program& p, const core::FileWindow& fw, ArchiverOperation operation,
                          std::string& program, std::string& commandSwitch);

// The ARC-family pick list alone: the chosen row, or -1 when left with Esc.
int chooseArcFamily(core::Program& p);

}  // namespace archive
