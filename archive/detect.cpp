#include <cctype>
#include <cstdint>
#include <cstring>

#include "archive/archive.h"
#include "archive/archive_file.h"
#include "archive/dwc_trailer.h"
#include "archive/program_image.h"
#include "platform/dos/dos.h"

namespace archive {

namespace {

// Bytes read from a file; a position beyond what was read matches no test.
struct Probe {
    uint8_t bytes[250] = {};
    size_t count = 0;

    int at(size_t i) const { return i < count ? bytes[i] : -1; }
    bool is(size_t i, char c) const { return at(i) == static_cast<uint8_t>(c); }
    // A word whose bytes were both read; -1 otherwise.
    int32_t word(size_t i) const { return i + 1 < count ? le16(bytes + i) : -1; }
    // An LZH method name at `i`: the letters l and h after its dash, or one of LArc's
    // methods, which carry "lz" instead.
    bool lzhMethodAt(size_t i) const {
        if (is(i + 1, 'l') && is(i + 2, 'h')) return true;
        return is(i, '-') && is(i + 1, 'l') && is(i + 2, 'z') &&
               (is(i + 3, 's') || is(i + 3, '4') || is(i + 3, '5')) && is(i + 4, '-');
    }
};

std::string criticalErrorText(int code) {
    switch (code) {
        case dos::critWriteProtected:
            return "Disk is write protected...press any key";
        case dos::critNotReady:
            return "Drive not ready...press any key";
        case dos::critUnknownUnit:
            return "Unknown drive...press any key";
        default:
            return "Error reading drive...press any key";
    }
}

// The type of an archive appended to a program image, read at `archiveOffset`.
int detectAfterImage(ArchiveFile& file, int32_t& archiveOffset) {
    Probe tail;
    if (archiveOffset < 0 || !file.seek(archiveOffset)) return archiveNone;
    tail.count = file.read(tail.bytes, 10);
    file.close();
    if (tail.is(0, 0x1A)) return ArcPak;
    if (tail.is(0, 'Z')) return Zoo;
    if (tail.is(0, 'P')) return Zip;
    // LHA 2.x programs put the archive right at the image length.
    if (tail.lzhMethodAt(2)) return Lzh;
    archiveOffset += 1;  // some makers leave one byte between image and archive
    if (tail.is(1, 'P')) return Zip;
    if (tail.lzhMethodAt(3)) return Lzh;
    return archiveNone;
}

bool isElf(const Probe& b) {
    return b.is(0, 0x7F) && b.is(1, 'E') && b.is(2, 'L') && b.is(3, 'F');
}

}  // namespace

int detectArchiveType(const std::string& fileName, int32_t& archiveOffset,
                      const ArchiveHooks& hooks) {
    archiveOffset = 0;
    ArchiveFile file;
    bool opened = file.open(fileName);
    int critical = dos::criticalError();
    if (critical != dos::critNone) {
        file.close();
        if (hooks.messageAndWait) hooks.messageAndWait(criticalErrorText(critical));
        return archiveNone;
    }
    if (!opened) return archiveNone;

    Probe b;
    b.count = file.read(b.bytes, sizeof b.bytes);
    if (file.readError()) return archiveNone;
    if (b.is(0, 0x1A)) return ArcPak;
    if (b.is(0, 'P')) return Zip;
    if (b.is(0, 'Z')) return Zoo;
    if (b.lzhMethodAt(2)) return Lzh;
    if (b.is(6, 'L') && b.is(7, 'H')) {
        int32_t start = b.word(205);
        if (start < 0) return archiveNone;
        archiveOffset = start - 0x100;
        return Lzh;
    }
    if (b.is(38, 'L') && b.is(39, 'H')) {
        int32_t start = b.word(237);
        if (start < 0) return archiveNone;
        archiveOffset = start - 0xE0;
        return Lzh;
    }
    // DOS, Windows and Linux programs alike carry their archive after their image.
    if ((b.is(0, 'M') && b.is(1, 'Z')) || isElf(b)) {
        archiveOffset = programImageEnd(file, b.bytes, b.count);
        return detectAfterImage(file, archiveOffset);
    }
    // DWC has no mark at its start; without this its reader would never be reached.
    if (hasDwcTrailer(file)) return Dwc;
    return archiveNone;
}

int quickArchiveCheck(const std::string& fullName) {
    ArchiveFile file;
    if (!file.open(fullName)) return archiveNone;
    Probe b;
    b.count = file.read(b.bytes, 9);
    if (file.readError()) return archiveNone;
    file.close();
    if (b.count > 0) b.bytes[0] = static_cast<uint8_t>(std::toupper(b.bytes[0]));
    if (b.lzhMethodAt(2)) return Lzh;
    if (b.is(0, 'M') && b.is(1, 'Z')) return Executable;
    if (isElf(b)) return Executable;
    if (b.is(0, 0x1A)) return ArcPak;
    if (b.is(0, 'P')) return Zip;
    if (b.is(0, 'Z')) return Zoo;
    return Dwc;
}

}  // namespace archive
