#include <cctype>
#include <cstdint>
#include <cstring>

#include "archive/archive.h"
#include "archive/archive_kinds.h"
#include "archive/byte_source.h"
#include "archive/dwc_trailer.h"
#include "archive/program_image.h"
#include "platform/dos/dos.h"

namespace archive {

namespace {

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

// The first kind whose mark stands at `at`, among those a gap may precede when `afterGap`.
ArchiveType markedKind(const Probe& b, size_t at, bool afterGap = false) {
    for (const ArchiveKind& kind : archiveKinds()) {
        if (afterGap && !kind.gapAfterImage) continue;
        if (kind.markAt(b, at)) return kind.type;
    }
    return ArchiveType::none;
}

// The type of an archive appended to a program image, read at `archiveOffset`.
ArchiveType detectAfterImage(ByteSource& file, int32_t& archiveOffset) {
    Probe tail;
    if (archiveOffset < 0 || !file.seek(archiveOffset)) return ArchiveType::none;
    tail.count = file.read(tail.bytes, 10);
    // LHA 2.x programs put the archive right at the image length.
    ArchiveType type = markedKind(tail, 0);
    if (type != ArchiveType::none) return type;
    archiveOffset += 1;  // some makers leave one byte between image and archive
    return markedKind(tail, 1, true);
}

bool isElf(const Probe& b) {
    return b.is(0, 0x7F) && b.is(1, 'E') && b.is(2, 'L') && b.is(3, 'F');
}

}  // namespace

ArchiveType detectArchiveType(ByteSource& file, int32_t& archiveOffset) {
    archiveOffset = 0;
    Probe b;
    if (!file.seek(0)) return ArchiveType::none;
    b.count = file.read(b.bytes, sizeof b.bytes);
    if (file.readError()) return ArchiveType::none;
    ArchiveType type = markedKind(b, 0);
    if (type != ArchiveType::none) return type;
    if (b.is(6, 'L') && b.is(7, 'H')) {
        int32_t start = b.word(205);
        if (start < 0) return ArchiveType::none;
        archiveOffset = start - 0x100;
        return ArchiveType::Lzh;
    }
    if (b.is(38, 'L') && b.is(39, 'H')) {
        int32_t start = b.word(237);
        if (start < 0) return ArchiveType::none;
        archiveOffset = start - 0xE0;
        return ArchiveType::Lzh;
    }
    // DOS, Windows and Linux programs alike carry their archive after their image.
    if ((b.is(0, 'M') && b.is(1, 'Z')) || isElf(b)) {
        archiveOffset = programImageEnd(file, b.bytes, b.count);
        return detectAfterImage(file, archiveOffset);
    }
    // DWC has no mark at its start; without this its reader would never be reached.
    if (hasDwcTrailer(file)) return ArchiveType::Dwc;
    return ArchiveType::none;
}

bool openArchiveFile(ByteSource& file, const std::string& fileName, const ArchiveHooks& hooks) {
    bool opened = file.open(fileName);
    int critical = dos::criticalError();
    if (critical != dos::critNone) {
        file.close();
        if (hooks.messageAndWait) hooks.messageAndWait(criticalErrorText(critical));
        return false;
    }
    return opened;
}

ArchiveType detectArchiveType(const std::string& fileName, int32_t& archiveOffset,
                              const ArchiveHooks& hooks) {
    archiveOffset = 0;
    ByteSource file;
    if (!openArchiveFile(file, fileName, hooks)) return ArchiveType::none;
    return detectArchiveType(file, archiveOffset);
}

ArchiveType quickArchiveCheck(const std::string& fullName) {
    ByteSource file;
    if (!file.open(fullName)) return ArchiveType::none;
    Probe b;
    b.count = file.read(b.bytes, 9);
    if (file.readError()) return ArchiveType::none;
    file.close();
    if (b.count > 0) b.bytes[0] = static_cast<uint8_t>(std::toupper(b.bytes[0]));
    if (b.lzhMethodAt(2)) return ArchiveType::Lzh;
    if (b.is(0, 'M') && b.is(1, 'Z')) return ArchiveType::Executable;
    if (isElf(b)) return ArchiveType::Executable;
    if (b.is(0, 0x1A)) return ArchiveType::ArcPak;
    if (b.is(0, 'P')) return ArchiveType::Zip;
    if (b.is(0, 'Z')) return ArchiveType::Zoo;
    return ArchiveType::Dwc;
}

}  // namespace archive
