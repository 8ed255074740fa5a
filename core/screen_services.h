// Screen services: the main screen, status lines, prompts, sounds and the figures of fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive.h"

namespace core {

struct Program;

void showOpeningBox(Program& p);
void drawMainScreen(Program& p);
// The pieces of the main screen, for drawing it again at another size: the windows moved to
// the geometry, the frame with its lines on the backdrop (active), the labels.
void placeMainWindows(Program& p);
void drawMainFrame(Program& p);
void drawMainLabels(Program& p);
// The kit's resize hook: the geometry of the new size, everything drawn again in it, and the
// cursor entries, tags, listing and what is open over the screen kept.
void relayoutScreen(Program& p);
void showStatus(Program& p, std::string_view text);
// "Enter command, F1 for help", followed by the whole name of the active window's cursor
// entry when its column cuts it (as far as the status line has room).
void showCommandPrompt(Program& p);
// Beeps, shows the text in the status line, waits for a key; returns its character.
int messageAndWait(Program& p, std::string_view text);
// A framed prompt with room `width` (at most width - 1 characters). Nothing when nothing was typed,
// or when Esc cancelled it (then p.promptCancelled is set). F1 shows help topic `helpTopic` (0: the
// category in force).
std::optional<std::string> promptWithDefault(Program& p, int width, std::string_view prompt,
                                             std::string_view title, int helpTopic = 0);
// After a prompt: true when Esc cancelled it, and then "Cancelled" stays in the status line
// until the next key. The command ends with nothing done.
bool cancelledHere(Program& p);
// "Cancelled" in the status line until the next key.
void showCancelled(Program& p);
// An answer that goes on where something is destroyed: y or Y only.
bool yesAnswer(const std::optional<std::string>& answer);
// "[ Default: %s ]" with the value that stays when nothing is typed.
std::string defaultTitle(std::string_view value);
void showFreeMemory(Program& p);
// False only when fatalExit returned (tests).
bool saveWholeScreen(Program& p);
void restoreWholeScreen(Program& p);
void drawEntriesLine(Program& p, int window);
void drawTagStatus(Program& p, int window);
void drawMemberStatus(Program& p, int roomUsed);
// Command-line room left for `window`'s tagged names beside the other window's directory.
int tagCommandRoom(const Program& p, int window);
int memberCommandRoom(const Program& p, int roomUsed);
int markActiveWindow(Program& p, int oldWindow);
void drawMarker(Program& p, int active);  // the marker at the active window's drive line
void showModeTitle(Program& p, std::string_view title);
void beep(Program& p);
void risingSweep(Program& p);
void fallingSweep(Program& p);
void toggleBells(Program& p);

// The path field (row 12) and the drive line (row 1) of a window.
void clearPathField(Program& p, int window);
void writePathField(Program& p, int window, std::string_view fullDirectory);
void writeDriveLine(Program& p, int window);

// A number right-aligned in `width` columns; one that does not fit is shown in K, M, G or T.
std::string fitFigure(int64_t value, int width);
// A name in a 12-column field: cut to eleven cells and '~' when longer, padded otherwise.
std::string nameField(std::string_view name, int width = 12);
// A list's name column: nameField at twelve cells; a wider column keeps a name's start and
// its end (the extension and what comes just before it) around an ellipsis, so names that
// differ at the end stay different: "A_RATHER_LO…029.zip".
std::string listNameField(std::string_view name, int width);

// The view area (rows 14-21) under the archive contents window: emptied with the listing;
// drawMemberStatus with 0.
void clearViewArea(Program& p);
// The listing's header in the view area again, its titles over a name column of
// p.listingNameCells; nothing when no header is shown. The windows keep their order.
void drawListingHeader(Program& p);
// The listing's screen services: header lines into the active kit window, messages, memory.
archive::ArchiveHooks archiveServices(Program& p);

}  // namespace core
