// The application core of zorbel: the two file windows, the program state every command
// receives, and the shared operations (start-up, command loop, screen services, file windows).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archive.h"
#include "config/settings.h"
#include "platform/kit/screen.h"
#include "sysop/sysop.h"

namespace dos {
struct FoundEntry;
}

namespace core {

// ---------------------------------------------------------------------------------------------
// File windows.

inline constexpr int maxEntries = 500;
inline constexpr int listRows = 8;
inline constexpr uint8_t tagMark = 0xFB;
inline constexpr uint8_t tagBlank = ' ';
// The longest command line DOS hands to a program.
inline constexpr int commandLineRoom = 127;

struct FileEntry {
    std::string name;      // the host's name, whole
    std::string dateText;  // "12-31-89"
    std::string timeText;  // "23:59:58"
    uint16_t attributes = 0;
    int64_t size = 0;
    std::string description;  // FILES.BBS text (sysop mode)
    sysop::EntryLines lines;  // the FILES.BBS lines that go with the entry (sysop mode)
};

// Exactly the directory attribute: 0x10 plus other bits counts as a file.
inline bool isDirectory(const FileEntry& entry) {
    return entry.attributes == 0x10;
}

struct FileWindow {
    // Entries 0..lastIndex, sorted by name. Held by reference so sorting moves pointers.
    std::vector<std::unique_ptr<FileEntry>> entries;
    std::array<uint8_t, maxEntries> tags{};  // tagBlank or tagMark per entry
    int lastIndex = -1;
    int cursor = 0;
    int cursorRow = 0;
    int tagCount = 0;
    int tagNameChars = 0;
    int64_t taggedBytes = 0;
    bool descriptionsShown = false;
    bool descriptionsChanged = false;
    int archiveMember = -1;
    int listedArchiveType = -1;
    std::string drive;  // "C:"
    std::string path;   // below the root, no leading or trailing backslash; "" at the root
    std::string mask = "*.*";
    int driveNumber = 0;  // A = 0
    int listHandle = -1;  // kit window of the list area
};

// ---------------------------------------------------------------------------------------------
// Program state.

// Kit windows of the main screen, opened once at start.
struct MainWindows {
    int backdrop = -1;
    int archiveList = -1;
    int archiveHeader = -1;
    int statusLine = -1;
};

// The two ways the process itself is touched; tests replace both.
struct Hooks {
    // Starts the terminal and returns the adapter code (0: no usable terminal).
    std::function<int()> startVideo;
    // Ends the process with an exit code. When a replacement returns, `ended` stays set and
    // every command on the way out returns at once.
    std::function<void(int exitCode)> endProgram;
};

struct Program {
    std::array<FileWindow, 2> windows;
    config::Settings settings;
    archive::ArchiveListing listing;  // the one listing, shown by the archive contents window
    int activeWindow = 0;
    int criticalError = -1;  // dos::critNone; DOS code 0 is a write-protected disk
    int lastKey = 0;
    bool lastKeyExtended = false;
    std::string startupDirectory;
    int driveCount = 0;
    bool bellsOn = true;
    bool sysopMode = false;
    sysop::SysopState sysop;
    int descriptionBox = -1;
    MainWindows handles;
    std::string programDirectory;
    std::optional<kit::SavedScreen> screenCopy;  // the one whole-screen slot
    Hooks hooks;
    bool ended = false;
    int exitCode = 0;
    // The window read from the disk a moment ago, whose entries the other may take when it
    // shows the same directory (start, both windows reread); -1 otherwise. A wait for a key
    // ends it, as the disk may change while the user reads.
    int freshWindow = -1;

    Program();
};

inline FileWindow& window(Program& p, int w) {
    return p.windows[static_cast<size_t>(w)];
}
inline int otherWindow(int w) {
    return 1 - w;
}

// ---------------------------------------------------------------------------------------------
// Start-up, command loop, the way out.

void startUp(Program& p);
// The last steps of start-up: both windows at their start paths, window 0 active.
void openFileWindows(Program& p);
[[noreturn]] void commandLoop(Program& p);
// One pass of the loop: prompt, read one key, run its command.
void commandPass(Program& p);
// Reads one key through the kit (pushed keys, help key) into lastKey / lastKeyExtended and
// returns the whole key code.
int readCommandKey(Program& p);
// Runs the command bound to a key code with activeWindow; unbound keys beep.
void runKey(Program& p, int keyCode);
void quitProgram(Program& p);  // Alt-X

// Reserves memory from the far budget; when it is exhausted the program ends through
// fatalExit. After every successful request the free memory is shown. Returns false only
// when fatalExit returned (tests).
bool guardedAlloc(Program& p, uint64_t bytes);
void guardedRelease(uint64_t bytes);
// Ends the program with exit code 1 and the text on a cleared screen.
void fatalExit(Program& p, std::string_view text);

// The settings subsystem's view of the screen services.
config::Services settingsServices(Program& p);

// Help context: the help facility's categories.
void setHelpCategory(Program& p, int category);
void pushHelpCategory(Program& p);
void popHelpCategory(Program& p);
void clearHelpCategories(Program& p);

// ---------------------------------------------------------------------------------------------
// Screen, status lines, prompts, sounds.

void showOpeningBox(Program& p);
void drawMainScreen(Program& p);
void showStatus(Program& p, std::string_view text);
// Beeps, shows the text in the status line, waits for a key; returns its character.
int messageAndWait(Program& p, std::string_view text);
// A framed prompt with room n (at most n - 1 characters). Nothing when nothing was typed.
std::optional<std::string> promptWithDefault(Program& p, int n, std::string_view prompt,
                                             std::string_view title);
// "[ Default: %s ]" with the value that stays when nothing is typed.
std::string defaultTitle(std::string_view value);
void showFreeMemory(Program& p);
// False only when fatalExit returned (tests).
bool saveWholeScreen(Program& p);
void restoreWholeScreen(Program& p);
void drawEntriesLine(Program& p, int w);
void drawTagStatus(Program& p, int w);
void drawMemberStatus(Program& p, int roomUsed);
// Command-line room left for w's tagged names beside the other window's directory.
int tagCommandRoom(const Program& p, int w);
int memberCommandRoom(const Program& p, int roomUsed);
int markActiveWindow(Program& p, int oldWindow);
void showModeTitle(Program& p, std::string_view title);
void beep(Program& p);
void risingSweep(Program& p);
void fallingSweep(Program& p);
void toggleBells(Program& p);

// The path field (row 12) and the drive line (row 1) of a window.
void clearPathField(Program& p, int w);
void writePathField(Program& p, int w, std::string_view fullDirectory);
void writeDriveLine(Program& p, int w);

// A number right-aligned in `width` columns; one that does not fit is shown in K, M, G or T.
std::string fitFigure(int64_t value, int width);
// A name in a 12-column field: cut to eleven cells and '~' when longer, padded otherwise.
std::string nameField(std::string_view name, int width = 12);

// ---------------------------------------------------------------------------------------------
// File windows (w is 0 or 1). Operations that change the list return the new lastIndex.

int readDirectory(Program& p, int w, const std::string& mask);
// Name, attributes, date, time and size of an entry from the directory search; no description.
void fillEntryFromDisk(FileEntry& entry, const dos::FoundEntry& found);
// Gives w the entries of the fresh other window when both show the same directory; false
// when w has to read its own.
bool takeFreshEntries(Program& p, int w);
void sortEntries(FileWindow& fw, int lo, int hi);
void redrawList(Program& p, int w, int first, int row, int last);
void drawLine(Program& p, int w, int row, int index, bool highlighted);
std::string formatLine(const FileWindow& fw, int index);
int showWindow(Program& p, int w);
// Reads w's directory with its mask and draws its list, entries line and tag sums from the top.
int readAndDrawWindow(Program& p, int w);
int changePath(Program& p, int w, int n, std::optional<std::string> given);
int changeDrive(Program& p, int w, int n);
int changeMask(Program& p, int w, int n);
int enterDirectory(Program& p, int w);
int switchWindow(Program& p, int w);
void moveCursor(Program& p, int w, int key, int n);
void toggleTag(Program& p, int w);
void untagAll(Program& p, int w, int n);
void clearTags(Program& p, int w);
void showDescription(Program& p, std::string_view text);
// The description box: opened (or shown again) in front, hidden, or closed for good.
void ensureDescriptionBox(Program& p);
void hideDescriptionBox(Program& p);
void discardDescriptionBox(Program& p);

// "C:" "UTIL\ARC" "A.ZIP" -> "C:\UTIL\ARC\A.ZIP"; an empty path gives "C:\A.ZIP".
std::string buildFullName(std::string_view drive, std::string_view path, std::string_view name);

// ---------------------------------------------------------------------------------------------
// Child programs: the viewer, the shell, command lines, and reading both windows afterwards.

// The longest command text the interpreter takes: a DOS command tail holds 127 bytes, and
// "/c ", in front, and the closing carriage return take four of them.
inline constexpr int commandTextRoom = 123;

// A command line as the user reads it: pieces joined by one blank. Command pieces are the
// user's own text (a viewer setting, an archiver and its switches, ">NUL") and are read by the
// interpreter; a name or a DOS path is data and reaches the program as one argument, whatever
// it holds, and is never read as command text.
struct CommandLine {
    enum class Kind { command, name, path };
    struct Piece {
        Kind kind;
        std::string text;
    };
    std::vector<Piece> pieces;

    CommandLine& command(std::string_view text);
    CommandLine& name(std::string_view text);     // passed exactly as it is
    CommandLine& path(std::string_view dosPath);  // passed as the host path
};
std::string shownCommandLine(const CommandLine& line);

// Runs the line through the command interpreter (COMSPEC, else /bin/sh) and waits. Returns 0
// when the interpreter was started, whatever the command did; -1 when it could not be started
// or its command pieces are longer than commandTextRoom (names and paths do not count).
int runCommandLine(Program& p, const CommandLine& line);
int runCommandLine(Program& p, std::string_view text);  // command text alone

void setViewer(Program& p);        // Alt-V
void viewFile(Program& p, int w);  // E
void dosShell(Program& p, int w);  // Alt-O
// "Moment please...getting directories", then the other window and w read again; w stays
// the active window.
void rereadBothWindows(Program& p, int w);
void rereadWindow(Program& p, int w);
// The read of rereadWindow alone: a changed list is read again without being written, and
// stays marked as changed (R).
void readWindowAgain(Program& p, int w);

// ---------------------------------------------------------------------------------------------
// The archive contents window (view area: header rows 14-16, list rows 17-21).

// Lists the archive at w's cursor (w's listedArchiveType gets the type) and runs
// selectMember. Returns the chosen member index, or -1.
int examineArchive(Program& p, int w);
// The selection loop over the loaded listing: Enter returns the index (listing and tags stay
// loaded), Esc empties the view area and returns -1. An empty listing returns -1.
int selectMember(Program& p);
// Extracts member m of the archive at w's cursor into the work directory, shows it with the
// viewer and removes the work directory with everything in it.
void viewMember(Program& p, int w, int m);
// Empties the view area and the listing; drawMemberStatus with 0.
void clearViewArea(Program& p);
// The listing's screen services: header lines into the active kit window, messages, memory.
archive::ArchiveHooks archiveServices(Program& p);
// Where an archiver puts an extracted member: the last part of its stored name ("../x",
// "SUB\X" and "C:X" land as "x", "X" and "X").
std::string extractedName(const std::string& storedName);
// The C command, and V (Enter on a file pushes V).
void examineCommand(Program& p);
void viewMemberCommand(Program& p);

}  // namespace core
