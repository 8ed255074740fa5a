#include <algorithm>

#include "core/core.h"
#include "fileops/fileops.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

namespace fileops {

namespace {

constexpr uint64_t workTextBytes = 80;

// The open source and the replacement being written, closed on every way out.
struct OpenFiles {
    int source = -1;
    int target = -1;
    ~OpenFiles() { close(); }
    // The temporary goes first: it never waits on the disk for a message's key.
    void close() {
        if (target >= 0) dos::discardReplacement(target);
        if (source >= 0) dos::closeFile(source);
        target = source = -1;
    }
};

// A pass's share of the far-memory budget: charged while the file is copied, though the bytes
// go from file to file without it, so that the memory shown keeps its meaning.
class BudgetShare {
  public:
    BudgetShare() = default;
    ~BudgetShare() {
        if (bytes_ > 0) dos::farRelease(bytes_);
    }
    BudgetShare(const BudgetShare&) = delete;
    BudgetShare& operator=(const BudgetShare&) = delete;
    bool take(uint64_t bytes) {
        if (!dos::farReserve(bytes)) return false;
        bytes_ = bytes;
        return true;
    }

  private:
    uint64_t bytes_ = 0;
};

// What became of one name.
enum class Outcome {
    copied,     // a copy stands at the destination; a move deletes the source later
    renamed,    // moved whole by a rename
    skipped,    // an existing file of the name kept, at the user's word
    cancelled,  // Esc at the question: the command ends with what was done
    stopped,    // an error, or the program is to end: the command ends at once
};

struct Transfer {
    core::Program& p;
    ProgressWindow& progress;
    bool move = false;
    ReplaceRule rule = ReplaceRule::ask;
};

// Ends the command: the progress window goes before the message or after it, as the failure
// was found before the file's bar was drawn or while it was moving.
Outcome fail(Transfer& t, OpenFiles& files, const char* message, bool windowFirst) {
    files.close();
    if (windowFirst) t.progress.close();
    core::messageAndWait(t.p, message);
    t.progress.close();
    return Outcome::stopped;
}

// The program is to end: the copy stops where it is, without a word.
Outcome stopForEnd(Transfer& t, OpenFiles& files) {
    files.close();
    t.progress.close();
    return Outcome::stopped;
}

bool sameFile(const std::string& source, const std::string& destination) {
    dos::FileIdentity a, b;
    return dos::pathIdentity(source, a) && dos::pathIdentity(destination, b) && a == b;
}

bool newer(const dos::FileState& a, const dos::FileState& b) {
    return a.modifiedSeconds != b.modifiedSeconds ? a.modifiedSeconds > b.modifiedSeconds
                                                  : a.modifiedNanoseconds > b.modifiedNanoseconds;
}

int64_t blocksOf(int64_t bytes, int64_t blockSize) {
    return (bytes + blockSize - 1) / blockSize;
}

// The reading phase of a pass: the system reads the pass's bytes ahead into its cache, the
// bar in the shade of reading. False when the program is to end.
bool readPass(Transfer& t, OpenFiles& files, int64_t from, int64_t count, int64_t size, float ratio,
              int base) {
    const int64_t blockSize = std::min(size, transferBlock);
    const bool small = blockSize < transferBlock;
    for (int64_t done = 0; done < count;) {
        int64_t step = std::min(copyChunk, count - done);
        dos::prefetchFile(files.source, from + done, step);
        done += step;
        if (kit::endPending()) return false;
        t.progress.showBlock(
            barCells(small, ratio, base, static_cast<int>(blocksOf(done, blockSize))), false);
    }
    t.progress.showBlock(barCells(small, ratio, base, static_cast<int>(blocksOf(count, blockSize))),
                         true);
    return true;
}

enum class PassEnd { done, readError, writeError, ended };

// The writing phase: the pass's bytes from the source to the destination. The bar counts the
// blocks of 10000 bytes wholly written; where it stopped stays on the screen beside a message.
PassEnd writePass(Transfer& t, OpenFiles& files, int64_t count, float ratio, int base) {
    const bool small = count < transferBlock;
    auto cells = [&](int64_t blocks) {
        return barCells(small, ratio, base, static_cast<int>(blocks));
    };
    for (int64_t done = 0; done < count;) {
        dos::CopyFailure failure;
        int64_t moved =
            dos::copyBytes(files.source, files.target, std::min(copyChunk, count - done), failure);
        if (moved <= 0) {
            if (done >= transferBlock) t.progress.showBlock(cells(done / transferBlock), true);
            // A source that ends before its measured length has changed under the copy.
            return moved == 0 || failure == dos::CopyFailure::reading ? PassEnd::readError
                                                                      : PassEnd::writeError;
        }
        done += moved;
        if (kit::endPending()) return PassEnd::ended;
        if (done < count && done >= transferBlock)
            t.progress.showBlock(cells(done / transferBlock), false);
    }
    t.progress.showBlock(cells(blocksOf(count, transferBlock)), true);
    return PassEnd::done;
}

// The source still holds the bytes measured at the open, no more and no fewer.
bool sourceKeptItsLength(OpenFiles& files, int64_t length) {
    dos::FileState now;
    char extra = 0;
    return dos::fileState(files.source, now) && now.length == length &&
           dos::readFile(files.source, &extra, 1) == 0;
}

// Whether the file at the destination may be replaced; the question is asked only for a name
// that is there.
Outcome replacing(Transfer& t, const std::string& destination, const dos::FileState& source,
                  const std::string& shownName) {
    if (dos::getAttributes(destination) < 0) return Outcome::copied;
    dos::FileState old;
    bool sourceNewer = !dos::pathState(destination, old) || newer(source, old);
    switch (replaceExisting(t.p, shownName, sourceNewer, t.rule)) {
        case Replace::yes:
            return Outcome::copied;
        case Replace::no:
            return Outcome::skipped;
        default:
            return Outcome::cancelled;
    }
}

Outcome copyFile(Transfer& t, int window, const FileName& name, const std::string& destination,
                 dos::FileState& state) {
    core::FileWindow& fw = core::window(t.p, window);
    OpenFiles files;
    const std::string source = sourcePath(name);
    if (!source.empty()) files.source = dos::openFile(source, dos::OpenMode::read);
    if (files.source < 0 || !dos::fileState(files.source, state))
        return fail(t, files, "Input file open error...press any key", true);
    // Copying a file onto itself would empty it, and a move would then delete the only copy.
    if (sameFile(source, destination))
        return fail(t, files, "Source and destination are the same file...press any key", true);
    Outcome decided = replacing(t, destination, state, name.text);
    if (decided != Outcome::copied) return decided;
    core::showStatus(t.p, std::string(t.move ? "Moving" : "Copying") + " " + name.text + "...");

    if (t.move) {
        switch (dos::moveByRename(source, destination)) {
            case dos::RenameOutcome::renamed:
                return Outcome::renamed;
            case dos::RenameOutcome::failed:
                return fail(t, files, "Output file creation error...press any key", true);
            default:
                break;  // another file system: copied, and deleted once all are copied
        }
    }
    files.target = dos::createReplacement(destination);
    if (files.target < 0) return fail(t, files, "Output file creation error...press any key", true);

    const int64_t length = state.length;
    if (length > 0) {
        const float ratio = barRatio(length);
        const int64_t size = passBufferSize(length, dos::farMemoryFree());
        BudgetShare share;
        if (size <= 0 || !share.take(static_cast<uint64_t>(size)))
            return fail(t, files, "Far memory allocation failure...press any key", true);
        core::showFreeMemory(t.p);
        t.progress.startFile();
        const std::string shownSource = core::buildFullName(fw.drive, fw.path, name.text);
        for (int64_t doneBefore = 0; doneBefore < length;) {
            const int base = barBase(doneBefore, ratio);
            const int64_t count = std::min(size, length - doneBefore);
            t.progress.startPhase(Phase::reading, shownSource);
            if (!readPass(t, files, doneBefore, count, size, ratio, base))
                return stopForEnd(t, files);
            t.progress.startPhase(Phase::writing, destination);
            switch (writePass(t, files, count, ratio, base)) {
                case PassEnd::readError:
                    return fail(t, files, "File read error...press any key", false);
                case PassEnd::writeError:
                    return fail(t, files, "File write error...press any key", false);
                case PassEnd::ended:
                    return stopForEnd(t, files);
                default:
                    break;
            }
            doneBefore += count;
        }
        // Holes at the end of the source are no bytes written: the length makes them.
        if (!dos::setFileLength(files.target, length))
            return fail(t, files, "File write error...press any key", false);
    }
    if (!sourceKeptItsLength(files, length))
        return fail(t, files, "File read error...press any key", false);
    // The copy carries the source's dates, as the file's date is its upload's.
    dos::setFileTimes(files.target, state);
    dos::closeFile(files.source);
    files.source = -1;
    if (kit::endPending()) return stopForEnd(t, files);
    int target = files.target;
    files.target = -1;
    if (!dos::commitReplacement(target))
        return fail(t, files, "Output file creation error...press any key", false);
    t.progress.clear();
    return Outcome::copied;
}

// What became of a copied source of a move.
enum class SourceEnd {
    deleted,  // the move is complete
    changed,  // its name leads to another file now, or to none: kept, the move not done
    stayed,   // it could not be deleted: the file stands in both places
};

// A copied source of a move goes only while its name still leads to the file that was copied.
std::vector<SourceEnd> deleteCopiedSources(core::Program& p, const FileList& names,
                                           const std::vector<dos::FileState>& states) {
    std::vector<SourceEnd> ends(names.size(), SourceEnd::stayed);
    for (size_t i = 0; i < names.size(); ++i) {
        const FileName& name = names[i];
        core::showStatus(p, "Deleting " + name.text + "...");
        std::string source = sourcePath(name);
        if (source.empty()) continue;
        if (!dos::pathHasState(source, states[i])) {
            ends[i] = SourceEnd::changed;
            if (dos::getAttributes(source) >= 0)
                core::messageAndWait(
                    p, "Source changed during the move, kept: " + name.text + "...press any key");
            continue;
        }
        // A failed delete is not reported.
        if (dos::deleteFileIfUnchanged(source, states[i])) ends[i] = SourceEnd::deleted;
    }
    return ends;
}

// How each handled file's line travels, in the order of the names.
std::vector<CarriedName> linesToCarry(const FileList& handled, const std::vector<bool>& wasCopied,
                                      const std::vector<SourceEnd>& ends) {
    std::vector<CarriedName> carried;
    size_t copiedAt = 0;
    for (size_t i = 0; i < handled.size(); ++i) {
        if (!wasCopied[i]) {
            carried.push_back({handled[i], true});  // renamed: moved whole
            continue;
        }
        switch (ends[copiedAt++]) {
            case SourceEnd::deleted:
                carried.push_back({handled[i], true});
                break;
            case SourceEnd::stayed:
                carried.push_back({handled[i], false});
                break;
            case SourceEnd::changed:
                break;  // the source keeps its line; the destination's copy gets none
        }
    }
    return carried;
}

}  // namespace

void copyOrMoveFiles(core::Program& p, int window, bool move) {
    // The two work texts and the transfer block: their share of the budget is taken, so that
    // memory shows as it always has, though the bytes go from file to file.
    Reservation work;
    if (!work.take(p, workTextBytes) || !work.take(p, workTextBytes) ||
        !work.take(p, transferBlock))
        return;
    FileList names;
    if (!collectFileNames(p, window, names)) return;

    const core::FileWindow& other = core::window(p, core::otherWindow(window));
    const char* verb = move ? "Moving" : "Copying";
    FileList handled, renamed, copied;
    std::vector<bool> handledByCopy;  // of each handled name: copied, else renamed
    std::vector<dos::FileState> copiedStates;
    bool stopped = false, cancelled = false;
    {
        ProgressWindow progress(move);
        Transfer t{p, progress, move};
        for (const FileName& name : names) {
            core::showStatus(p, std::string(verb) + " " + name.text + "...");
            std::string destination = core::buildFullName(other.drive, other.path, name.text);
            dos::FileState state;
            Outcome outcome = copyFile(t, window, name, destination, state);
            stopped = outcome == Outcome::stopped;
            cancelled = outcome == Outcome::cancelled;
            if (outcome == Outcome::stopped || outcome == Outcome::cancelled) break;
            if (outcome == Outcome::skipped) continue;
            handled.push_back(name);
            handledByCopy.push_back(outcome == Outcome::copied);
            if (outcome == Outcome::renamed) {
                renamed.push_back(name);
            } else {
                copied.push_back(name);
                copiedStates.push_back(state);
            }
        }
    }
    if (stopped) {
        // An error keeps every source; only files already moved whole take their lines along.
        if (renamed.empty() || kit::endPending()) return;
        carryDescriptions(p, window, carriedAs(renamed, true));
        core::rereadBothWindows(p, window);
        core::clearViewArea(p);
        return;
    }
    if (move) {
        // The sources go before the lines: a line leaves the source list only with a file
        // that left the directory.
        std::vector<SourceEnd> ends = deleteCopiedSources(p, copied, copiedStates);
        carryDescriptions(p, window, linesToCarry(handled, handledByCopy, ends));
    } else {
        carryDescriptions(p, window, carriedAs(handled, false));
    }
    core::rereadBothWindows(p, window);
    core::clearViewArea(p);
    if (cancelled) core::showCancelled(p);
}

}  // namespace fileops
