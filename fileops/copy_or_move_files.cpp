#include <algorithm>

#include "core/core.h"
#include "fileops/fileops.h"
#include "platform/dos/dos.h"

namespace fileops {

namespace {

constexpr uint64_t workTextBytes = 80;

// The open source and the replacement being written, closed on every way out.
struct OpenFiles {
    int source = -1;
    int target = -1;
    ~OpenFiles() {
        if (source >= 0) dos::closeFile(source);
        if (target >= 0) dos::discardReplacement(target);
    }
};

enum class Outcome { copied, stopped };

struct Transfer {
    core::Program& p;
    ProgressWindow& progress;
};

// Ends the command: the progress window goes before the message or after it, as the failure
// was found before the file's bar was drawn or while it was moving.
Outcome fail(Transfer& t, const char* message, bool windowFirst) {
    if (windowFirst) t.progress.close();
    core::messageAndWait(t.p, message);
    t.progress.close();
    return Outcome::stopped;
}

bool sameFile(const std::string& source, const std::string& destination) {
    dos::FileIdentity a, b;
    return dos::pathIdentity(source, a) && dos::pathIdentity(destination, b) && a == b;
}

// One pass: up to `size` bytes into the buffer. The bytes read, or -1 on a read error.
int64_t readPass(Transfer& t, OpenFiles& files, char* buffer, int64_t size, float ratio, int base) {
    const int64_t blockSize = std::min(size, transferBlock);
    const bool small = blockSize < transferBlock;
    int64_t got = 0;
    int k = 0;
    while (got < size) {
        int64_t want = std::min(blockSize, size - got);
        int64_t read = dos::readFile(files.source, buffer + got, static_cast<size_t>(want));
        if (read < 0) {
            if (k > 0) t.progress.showBlock(barCells(small, ratio, base, k), true);
            return -1;
        }
        if (read == 0) break;
        got += read;
        t.progress.showBlock(barCells(small, ratio, base, ++k), false);
    }
    if (k > 0) t.progress.showBlock(barCells(small, ratio, base, k), true);
    return got;
}

// The bytes of one pass to the destination; false on a failed or short write.
bool writePass(Transfer& t, OpenFiles& files, const char* buffer, int64_t count, float ratio,
               int base) {
    const bool small = count < transferBlock;
    int k = 0;
    for (int64_t done = 0; done < count;) {
        int64_t size = std::min(transferBlock, count - done);
        if (dos::writeFile(files.target, buffer + done, static_cast<size_t>(size)) != size) {
            // Where it stopped stays on the screen beside the message.
            if (k > 0) t.progress.showBlock(barCells(small, ratio, base, k), true);
            return false;
        }
        done += size;
        t.progress.showBlock(barCells(small, ratio, base, ++k), false);
    }
    if (k > 0) t.progress.showBlock(barCells(small, ratio, base, k), true);
    return true;
}

Outcome copyFile(Transfer& t, int w, const FileName& name, const std::string& destination) {
    core::FileWindow& fw = core::window(t.p, w);
    OpenFiles files;
    const std::string source = sourcePath(name);
    if (!source.empty()) files.source = dos::openFile(source, dos::OpenMode::read);
    if (files.source < 0) return fail(t, "Input file open error...press any key", true);
    // Copying a file onto itself would empty it, and a move would then delete the only copy.
    if (sameFile(source, destination))
        return fail(t, "Source and destination are the same file...press any key", true);
    files.target = dos::createReplacement(destination);
    if (files.target < 0) return fail(t, "Output file creation error...press any key", true);

    const int64_t length = dos::fileLength(files.source);
    if (length > 0) {
        const float ratio = barRatio(length);
        const int64_t size = passBufferSize(length, dos::farMemoryFree());
        dos::FarBlock buffer;
        if (size <= 0 || !buffer.allocate(static_cast<uint64_t>(size)))
            return fail(t, "Far memory allocation failure...press any key", true);
        core::showFreeMemory(t.p);
        t.progress.startFile();
        const std::string shownSource = core::buildFullName(fw.drive, fw.path, name.text);
        for (int64_t doneBefore = 0; doneBefore < length;) {
            const int base = barBase(doneBefore, ratio);
            t.progress.startPhase(Phase::reading, shownSource);
            int64_t got = readPass(t, files, buffer.data(), size, ratio, base);
            if (got < 0) return fail(t, "File read error...press any key", false);
            if (got == 0) break;  // the file ended early
            t.progress.startPhase(Phase::writing, destination);
            if (!writePass(t, files, buffer.data(), got, ratio, base))
                return fail(t, "File write error...press any key", false);
            doneBefore += got;
        }
    }
    dos::closeFile(files.source);
    files.source = -1;
    int target = files.target;
    files.target = -1;
    if (!dos::commitReplacement(target))
        return fail(t, "Output file creation error...press any key", false);
    t.progress.clear();
    return Outcome::copied;
}

}  // namespace

void copyOrMoveFiles(core::Program& p, int w, bool move) {
    // The two work texts and the transfer block. The bytes go straight between the buffer and
    // the files, in blocks of the transfer block's size: copying each block through it as well
    // doubled the memory traffic. Its share of the budget stays taken, so memory shows the same.
    Reservation work;
    if (!work.take(p, workTextBytes) || !work.take(p, workTextBytes) ||
        !work.take(p, transferBlock))
        return;
    FileList names;
    if (!collectFileNames(p, w, names)) return;

    const core::FileWindow& other = core::window(p, core::otherWindow(w));
    const char* verb = move ? "Moving" : "Copying";
    {
        ProgressWindow progress(move);
        Transfer t{p, progress};
        for (const FileName& name : names) {
            core::showStatus(p, std::string(verb) + " " + name.text + "...");
            std::string destination = core::buildFullName(other.drive, other.path, name.text);
            if (copyFile(t, w, name, destination) == Outcome::stopped) return;
        }
    }
    carryDescriptions(p, w, names, move);
    if (move) {
        for (const FileName& name : names) {
            core::showStatus(p, "Deleting " + name.text + "...");
            std::string source = sourcePath(name);
            if (!source.empty()) dos::deleteFile(source);  // a failure is not reported
        }
    }
    core::rereadBothWindows(p, w);
    core::clearViewArea(p);
}

}  // namespace fileops
