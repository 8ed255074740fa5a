// File operations on the active window: copy and move to the other window's directory (with a
// progress window), delete, make and remove directory.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace core {
struct Program;
}

namespace fileops {

// ---------------------------------------------------------------------------------------------
// A command's share of the far-memory budget (core::guardedAlloc), given back on every way out
// of the command.

class Reservation {
  public:
    Reservation() = default;
    ~Reservation();
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    // False, the program ended, when the budget cannot hold it.
    bool take(core::Program& p, uint64_t bytes);

  private:
    uint64_t bytes_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The names a command works on.

struct FileName {
    std::string text;
    // A name read from the disk (a tagged entry, a match of a mask) is one component of the
    // window's directory, whatever bytes it holds; a name typed at the prompt is DOS path text.
    bool fromDisk = false;
    // The directory part of the typed mask a disk name matched ("SUB\", "D:"), put in front of
    // it to open it; the name alone is its name at the destination.
    std::string directory;
};
using FileList = std::vector<FileName>;

// The DOS path a name is opened by, relative to the current directory; "" for a disk name that
// no DOS path can address (one holding a backslash).
std::string sourcePath(const FileName& name);

// Every tagged entry of the window in list order, or, when none is tagged, the name or mask typed
// at "Enter file mask ==> " (the cursor entry's name when nothing is typed). A typed mask is
// expanded with expandMask. False when there is nothing to work on.
bool collectFileNames(core::Program& p, int window, FileList& names);

// The most names a typed mask expands to.
inline constexpr int maxMaskMatches = 96;
// The normal files matching `mask` (in the current directory, or the one the mask names), in
// the order the search gives them (no directories, hidden or system files), at most
// maxMaskMatches.
FileList expandMask(const std::string& mask);
bool hasWildcard(const std::string& text);

// ---------------------------------------------------------------------------------------------
// Copy and move (Alt-C, Alt-M).

// The bar counts in blocks of this many bytes.
inline constexpr int64_t transferBlock = 10000;
// The bytes of one step of a copy between two looks at the bar and at a pending end of the
// program.
inline constexpr int64_t copyChunk = int64_t{8} << 20;
// A buffer that cannot be had shrinks by this much until it can.
inline constexpr int64_t bufferStep = 1000;
inline constexpr int barLength = 20;

// The bar of one pass: ratio = 200000.0 / file length (cells per 10000-byte block), base the
// cells done before the pass (1 in the first pass), small when the pass moves its bytes in one
// block shorter than transferBlock. The cells to draw after block k (1, 2, ...).
float barRatio(int64_t length);
int barBase(int64_t doneBefore, float ratio);
int barCells(bool small, float ratio, int base, int k);

// The size of a pass: the largest, from the file's length down in bufferStep steps, that the
// far-memory budget holds; 0 when none does. The budget is charged with it while the file is
// copied, though the bytes go from file to file without passing through it.
int64_t passBufferSize(int64_t length, uint64_t farFree);

void copyOrMoveFiles(core::Program& p, int window, bool move);

// Replacing a file of the same name: the rule for the files still to come, and the answer
// for one file.
enum class ReplaceRule { ask, all, none, newer };
enum class Replace { yes, no, cancel };
// While the rule is ask, asks "NAME exists: Overwrite, Skip, All, None, Newer only?" (O, S,
// A, N, W; Esc cancels the command); All, None and Newer only become the rule for the rest.
Replace replaceExisting(core::Program& p, const std::string& name, bool sourceNewer,
                        ReplaceRule& rule);

// ---------------------------------------------------------------------------------------------
// The progress window (screen rows 7 to 17, columns 25 to 55).

enum class Phase { reading, writing };

class ProgressWindow {
  public:
    explicit ProgressWindow(bool move);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void close();
    // Title, scale, tick marks and the bar of small squares, for a new file.
    void startFile();
    // The phase text and the path on row 4 (empty when it is wider than the window).
    void startPhase(Phase phase, const std::string& path);
    // The bar after a block; drawn at most about 30 times a second unless `last`, the block
    // that ends the phase, which is always drawn.
    void showBlock(int cells, bool last);
    void clear();  // the inside in the text attribute, after each file

  private:
    void drawBar(int cells);
    int handle_ = -1;
    bool move_ = false;
    Phase phase_ = Phase::reading;
    std::chrono::steady_clock::time_point lastDrawn_{};
};

// Whether a bar drawn at `last` may be drawn again at `now`.
bool progressDue(std::chrono::steady_clock::time_point last,
                 std::chrono::steady_clock::time_point now);

// ---------------------------------------------------------------------------------------------
// Delete (Alt-D), make directory (F7), remove directory (F8).

void deleteFiles(core::Program& p, int window);
void makeDirectory(core::Program& p, int window);
void removeDirectory(core::Program& p, int window);

// ---------------------------------------------------------------------------------------------
// Descriptions in sysop mode.

// A handled file whose FILES.BBS line goes to the other window's list: taken out of this
// list when the file left this directory, else copied (the file stands in both places).
struct CarriedName {
    FileName name;
    bool moved = false;
};
std::vector<CarriedName> carriedAs(const FileList& names, bool moved);
// After a copy or move: the lines of the named files go to the other window's list, in order.
void carryDescriptions(core::Program& p, int window, const std::vector<CarriedName>& names);

}  // namespace fileops
