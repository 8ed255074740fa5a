// The argument list an archiver is started with, built from tagged files, tagged members or a
// typed mask, and the start of the archiver itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "core/file_window.h"

namespace archive {

// Slot 0 the program, 1 the switch, 2 the archive, then the names (at most 17) or one mask.
// The end mark is the end of `slots`. Every text is its own reservation of far memory.
struct ArgumentVector {
    std::vector<std::string> slots;
    std::vector<uint64_t> reserved;  // bytes held for each slot's text
    // Slot 2 is a DOS path, handed to the archiver as the host path; false when it is a bare
    // name in the current directory (delete), which the archiver gets as it is.
    bool archiveIsPath = true;
};

inline constexpr int maxArchiverNames = 17;

// The name at a window's cursor; "" in an empty window.
inline std::string cursorEntryName(const core::FileWindow& fw) {
    if (fw.lastIndex < 0 || fw.cursor < 0 || fw.cursor > fw.lastIndex) return "";
    return std::string(core::entryName(fw, fw.cursor));
}
// buildFullName of the window's drive, path and cursor entry.
inline std::string cursorFullName(const core::FileWindow& fw) {
    return core::buildFullName(fw.drive, fw.path, cursorEntryName(fw));
}
// The stored name of `member` of the listing; "" when there is no such member.
inline std::string listedMemberName(const ArchiveListing& listing, int member) {
    return member >= 0 && static_cast<size_t>(member) < listing.memberNames.size()
               ? listing.memberNames[static_cast<size_t>(member)]
               : "";
}
inline constexpr size_t firstNameSlot = 3;

// Puts `text` into `slot` (replacing what was there). False only when fatalExit returned.
bool setArgument(core::Program& p, ArgumentVector& args, size_t slot, const std::string& text);

// The steps both builders share. Slots 0 to 2: program, switch, archive.
bool setCommandArguments(core::Program& p, ArgumentVector& args, const std::string& program,
                         const std::string& commandSwitch, const std::string& archiveName);
// No names tagged: the mask typed at the prompt, else `defaultName`, into the first name slot
// and counted into `room`. False when there is none (every argument freed) or fatalExit returned.
bool setMaskArgument(core::Program& p, ArgumentVector& args, const std::string& defaultName,
                     int& room);
// A tagged name into the next name slot and `room`; past maxArchiverNames it is counted in
// `leftOut` instead. False only when fatalExit returned.
bool addNameArgument(core::Program& p, ArgumentVector& args, const std::string& name, int& taken,
                     int& leftOut, int& room);

// The files of `window`: tagged ones in list order (at most 17), or the mask typed at the
// prompt (default: its cursor entry). Returns the number of arguments, or -1 (nothing kept).
int buildFileArguments(core::Program& p, ArgumentVector& args, int window,
                       const std::string& program, const std::string& commandSwitch,
                       const std::string& archiveName);

// The members tagged in `listing` (at most 17), or the mask typed at the prompt whose default
// is `defaultName`. Returns the number of arguments, or -1 (nothing kept).
int buildMemberArguments(core::Program& p, ArgumentVector& args, const ArchiveListing& listing,
                         const std::string& program, const std::string& commandSwitch,
                         const std::string& archiveName, const std::string& defaultName);

// The last steps of both builders: the room check ("Too many files selected...", nothing kept,
// -1) and, when tagged names were left out, how many. Returns the number of arguments.
int checkCommandRoom(core::Program& p, ArgumentVector& args, int room, int leftOut);

// Releases every argument text.
void freeArguments(core::Program& p, ArgumentVector& args);

// Releases a built argument list on every way out of the scope it was built in.
class ArgumentsRelease {
  public:
    ArgumentsRelease(core::Program& p, ArgumentVector& args) : p_(p), args_(args) {}
    ~ArgumentsRelease() { freeArguments(p_, args_); }
    ArgumentsRelease(const ArgumentsRelease&) = delete;
    ArgumentsRelease& operator=(const ArgumentsRelease&) = delete;

  private:
    core::Program& p_;
    ArgumentVector& args_;
};

// Starts slot 0 with the arguments (never through a shell) in the current directory and waits.
// The exit status, or -1 when the program could not be started.
// With `keepPathsIn` (a host directory, the transfer's work directory), the archiver programs
// keep the members' stored paths and spelling while they work in that directory.
int startArchiver(const ArgumentVector& args, const std::string& keepPathsIn = "");
// The whole run: screen saved and cleared, the archiver, "Press any key...", screen restored.
int runArchiver(core::Program& p, const ArgumentVector& args);
// The message for the error the failed start left.
void reportStartError(core::Program& p);

// The end of F2 and F4: the tagged members (else the mask, default `member`) of archiveName
// into args, the archiver run, both windows read again with `window` active and the view area
// emptied. False when no argument list was built.
bool runOnMembers(core::Program& p, int window, ArgumentVector& args, const std::string& program,
                  const std::string& commandSwitch, const std::string& archiveName, int member);

}  // namespace archive
