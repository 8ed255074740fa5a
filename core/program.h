// The program state every command receives, the keys it reads and the way out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "config/settings.h"
#include "core/file_window.h"
#include "core/files_bbs_list.h"
#include "core/screen_geometry.h"
#include "platform/kit/screen.h"

namespace core {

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
    ScreenGeometry geometry;          // of the screen the main screen was last laid out on
    std::string statusText;           // what the status line shows, for a redraw after a resize
    bool commandPromptShown = false;  // it is the command prompt (with a cut name, maybe)
    std::string modeTitle;            // and the mode title on the frame
    int memberRoomUsed = 0;           // and the room of the member sums
    // Redraws the view area while the archive selection runs (rows, highlight, tags), and
    // after it while the chosen member's page stays shown.
    std::function<void()> redrawViewArea;
    bool listingHeaderShown = false;  // the listing's header is in the view area (for a redraw)
    int listingNameCells = 12;        // and the width of the name column under its titles
    std::string programDirectory;
    std::optional<kit::SavedScreen> screenCopy;  // the one whole-screen slot
    Hooks hooks;
    bool ended = false;
    int exitCode = 0;
    // The window read from the disk a moment ago, whose entries the other may take when it
    // shows the same directory (start, both windows reread); -1 otherwise. A wait for a key
    // ends it, as the disk may change while the user reads.
    int freshWindow = -1;
    bool promptCancelled = false;  // the last prompt ended with Esc
    bool statusHeld = false;       // the next pass keeps the status line's message

    Program();
};

inline FileWindow& window(Program& p, int window) {
    return p.windows[static_cast<size_t>(window)];
}
inline int otherWindow(int window) {
    return 1 - window;
}

// ---------------------------------------------------------------------------------------------
// Keys and the way out (start-up and the command loop are the program's: zorbel/commands.h).

// Reads one key through the kit (pushed keys, help key) into lastKey / lastKeyExtended and
// returns the whole key code.
int readCommandKey(Program& p);
void quitProgram(Program& p);  // Alt-X

// Reserves memory from the far budget; when it is exhausted the program ends through
// fatalExit. After every successful request the free memory is shown. Returns false only
// when fatalExit returned (tests).
bool guardedAlloc(Program& p, uint64_t bytes);
void guardedRelease(uint64_t bytes);
// For the records of a list that grows with what it reads (entries, archive members): false
// when the budget cannot hold them, which the list's reader says and stops at; nothing is
// drawn, so that the free memory is shown once when the read ends.
bool reserveListMemory(uint64_t bytes);
// Whether reserveListMemory would have the bytes now (a list refuses a new entry up front).
bool listMemoryLeft(uint64_t bytes);
// Ends the program with exit code 1 and the text on a cleared screen.
void fatalExit(Program& p, std::string_view text);

// The settings subsystem's view of the screen services.
config::Services settingsServices(Program& p);

// Help context: the help facility's categories.
void setHelpCategory(Program& p, int category);
void pushHelpCategory(Program& p);
void popHelpCategory(Program& p);
void clearHelpCategories(Program& p);

// The help category of a prompt, a form or a selection for as long as it lives: the category
// pushed first comes back on every way out.
class HelpCategoryScope {
  public:
    explicit HelpCategoryScope(Program& p);
    HelpCategoryScope(Program& p, int category);
    ~HelpCategoryScope();
    HelpCategoryScope(const HelpCategoryScope&) = delete;
    HelpCategoryScope& operator=(const HelpCategoryScope&) = delete;

  private:
    Program& p_;
};

}  // namespace core
