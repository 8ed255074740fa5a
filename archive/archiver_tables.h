// Which archiver handles which archive type, and with which switch.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace archive {

// The archiver is started with `program` as its first argument and `commandSwitch` as its
// second.
struct ArchiverCommand {
    std::string_view program;
    std::string_view commandSwitch;
};

enum class ArchiverOperation { add, extract, remove };

// Indexed by ArchiveType (ArcPak .. Executable). ArcPak's archiver is chosen each time from
// arcFamilyMenu, so its row is empty here; Executable has none. The DWC row holds empty texts:
// the command goes on and the start of the child program fails.
using ArchiverTable = std::array<std::optional<ArchiverCommand>, 6>;

inline constexpr ArchiverTable addCommands = {std::nullopt,
                                              ArchiverCommand{"ZOO", "a"},
                                              ArchiverCommand{"PKZIP", "-a"},
                                              ArchiverCommand{"", ""},
                                              ArchiverCommand{"LHARC", "A"},
                                              std::nullopt};
inline constexpr ArchiverTable extractCommands = {std::nullopt,
                                                  ArchiverCommand{"ZOO", "e"},
                                                  ArchiverCommand{"PKUNZIP", "-x"},
                                                  ArchiverCommand{"", ""},
                                                  ArchiverCommand{"LHARC", "X"},
                                                  std::nullopt};
inline constexpr ArchiverTable deleteCommands = {std::nullopt,
                                                 ArchiverCommand{"ZOO", "D"},
                                                 ArchiverCommand{"PKZIP", "-d"},
                                                 ArchiverCommand{"", ""},
                                                 ArchiverCommand{"LHARC", "D"},
                                                 std::nullopt};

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

// The self-extracting-file maker per ArchiveType, run through the interpreter with the
// archive's name after one blank ("LHARC S" brings its own command letter). Empty: none.
inline constexpr std::array<std::string_view, 6> sfxPrograms = {"", "SEZ",     "ZIP2EXE",
                                                                "", "LHARC S", ""};

// The table of an operation.
const ArchiverTable& archiverTable(ArchiverOperation operation);
// The command of an ARC-family row for an operation.
ArchiverCommand arcFamilyCommand(int row, ArchiverOperation operation);

}  // namespace archive
