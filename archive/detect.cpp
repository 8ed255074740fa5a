#include <cctype>
#include <cstdint>
#include <cstring>

#include "archive/archive.h"
#include "archive/archive_file.h"
#include "archive/dwc_trailer.h"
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
    if (tail.is(3, 'l') && tail.is(4, 'h')) return Lzh;
    archiveOffset += 1;  // some makers leave one byte between image and archive
    if (tail.is(1, 'P')) return Zip;
    if (tail.is(4, 'l') && tail.is(5, 'h')) return Lzh;
    return archiveNone;
}

// Where a Linux program (ELF, little-endian) ends: its section table comes last, so a ZIP
// appended to it (unzipsfx and zip -A, what ZIP2EXE makes here) starts there. -1 when unknown.
int32_t elfImageLength(const Probe& b) {
    if (!(b.is(0, 0x7F) && b.is(1, 'E') && b.is(2, 'L') && b.is(3, 'F')) || !b.is(5, 1)) return -1;
    uint64_t tableStart = 0, entrySize = 0, entries = 0;
    if (b.is(4, 2) && b.count >= 0x40) {
        tableStart = le32(b.bytes + 0x28) | static_cast<uint64_t>(le32(b.bytes + 0x2C)) << 32;
        entrySize = le16(b.bytes + 0x3A);
        entries = le16(b.bytes + 0x3C);
    } else if (b.is(4, 1) && b.count >= 0x34) {
        tableStart = le32(b.bytes + 0x20);
        entrySize = le16(b.bytes + 0x2E);
        entries = le16(b.bytes + 0x30);
    } else {
        return -1;
    }
    uint64_t end = tableStart + entrySize * entries;
    return tableStart == 0 || end > INT32_MAX ? -1 : static_cast<int32_t>(end);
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
    if (b.is(3, 'l') && b.is(4, 'h')) return Lzh;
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
    if (b.is(0, 'M') && b.is(1, 'Z')) {
        int32_t pages = b.word(4), lastPage = b.word(2);
        if (pages < 0 || lastPage < 0) return archiveNone;
        // A last-page count of 0 means the last page is full.
        archiveOffset = lastPage == 0 ? pages * 512 : (pages - 1) * 512 + lastPage;
        return detectAfterImage(file, archiveOffset);
    }
    if (isElf(b)) {
        archiveOffset = elfImageLength(b);
        if (archiveOffset < 0) return archiveNone;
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
    if (b.is(3, 'l') && b.is(4, 'h')) return Lzh;
    if (b.is(0, 'M') && b.is(1, 'Z')) return Executable;
    if (isElf(b)) return Executable;
    if (b.is(0, 0x1A)) return ArcPak;
    if (b.is(0, 'P')) return Zip;
    if (b.is(0, 'Z')) return Zoo;
    return Dwc;
}

}  // namespace archive
