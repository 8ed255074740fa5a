// Which archiver handles which archive type, and with which switch.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "archive/archive.h"

namespace archive {

// The archiver is started with `program` as its first argument and `commandSwitch` as its
// second.
struct ArchiverCommand {
    std::string_view program;
    std::string_view commandSwitch;
};

enum class ArchiverOperation { add, extract, remove };

// ARC and PAK archives: three programs, one picked by the user each time.
inline constexpr std::array<std::string_view, 3> arcFamilyMenu = {"   PAK    ", "   ARC    ",
                                                                  " PK(X)ARC "};
struct ArcFamilyRow {
    ArchiverCommand add;
    ArchiverCommand extract;
    ArchiverCommand remove;
};
inline constexpr std::array<ArcFamilyRow, 3> arcFamilyCommands = {{
    {{"PAK", "A"}, {"PAK", "E"}, {"PAK", "D"}},
    {{"ARC", "A"}, {"ARC", "E"}, {"ARC", "D"}},
    {{"PKARC", "-a"}, {"PKXARC", "-x"}, {"PKARC", "-d"}},
}};

// The archiver of a kind for an operation (its row in archive_kinds.h); none when the kind has
// none. ArcPak has none here: its archiver is chosen each time from arcFamilyMenu.
std::optional<ArchiverCommand> archiverCommand(ArchiveType type, ArchiverOperation operation);
// The command of an ARC-family row for an operation.
ArchiverCommand arcFamilyCommand(int row, ArchiverOperation operation);

}  // namespace archive
