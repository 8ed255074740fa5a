/*
 * Decides which kind of archive a file holds and at which offset it starts. The main check reads a
 * probe of the first bytes and tries marks at the start, two layouts with "LH" inside, program
 * images and last the DWC trailer. For an image it looks at the image's end, one byte further, and
 * then searches for signatures from the start of the file. quickArchiveCheck is a separate,
 * cheaper guess from nine bytes.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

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

// The length test comes first and keeps memcmp within the bytes read: a 4-byte signature at 8
// needs 12 bytes, so a count of 10 fails.
bool signatureAt(const uint8_t* bytes, size_t count, size_t at, std::string_view signature) {
    return at + signature.size() <= count &&
           std::memcmp(bytes + at, signature.data(), signature.size()) == 0;
}

// The first kind whose mark stands at `at` of the probe (which holds the file's bytes from
// `base` on), among those a gap may precede when `afterGap`.
ArchiveType markedKind(ByteSource& file, const Probe& b, int64_t base, size_t at,
                       bool afterGap = false) {
    for (const ArchiveKind& kind : archiveKinds()) {
        if (afterGap && !kind.gapAfterImage) continue;
        // A kind with its own markAt is judged by that alone; the others need their signature and
        // then verifyAt, which takes a file position, not a probe index. If two kinds fit, the
        // earlier in archiveKinds wins.
        if (kind.markAt
                ? kind.markAt(b, at)
                : !kind.signature.empty() && signatureAt(b.bytes, b.count, at, kind.signature) &&
                      kind.verifyAt(file, base + static_cast<int64_t>(at))) {
            return kind.type;
        }
    }
    return ArchiveType::none;
}

// The type of an archive appended to a program image, read at `archiveOffset`.
ArchiveType detectAfterImage(ByteSource& file, int32_t& archiveOffset) {
    Probe tail;
    if (archiveOffset < 0 || !file.seek(archiveOffset)) return ArchiveType::none;
    tail.count = file.read(tail.bytes, 10);
    // LHA 2.x programs put the archive right at the image length.
    ArchiveType type = markedKind(file, tail, archiveOffset, 0);
    if (type != ArchiveType::none) return type;
    archiveOffset += 1;  // some makers leave one byte between image and archive
    // The probe still begins at the image end, so the base is the old offset and the mark is
    // sought at index 1: for an image end of 5000, that is file position 5001.
    return markedKind(file, tail, archiveOffset - 1, 1, true);
}

// The first archive of a kind with a signature within the first signatureSearchLimit bytes.
ArchiveType searchSignatures(ByteSource& file, int32_t& archiveOffset) {
    // The extra 16 bytes let a signature that starts near the end of a piece be compared whole.
    // Starts are tried only within the piece itself, so the next round does not repeat them.
    constexpr size_t piece = size_t{64} * 1024, overlap = 16;
    std::vector<uint8_t> bytes(piece + overlap);
    for (int64_t start = 0; start < signatureSearchLimit; start += piece) {
        // Each round seeks for itself, because the reads and verifyAt share the file and its
        // position.
        if (!file.seek(start)) return ArchiveType::none;
        const size_t got = file.read(bytes.data(), bytes.size());
        const size_t last = std::min(got, piece);
        for (size_t i = 0; i < last; ++i) {
            for (const ArchiveKind& kind : archiveKinds()) {
                if (kind.signature.empty() || bytes[i] != static_cast<uint8_t>(kind.signature[0]) ||
                    !signatureAt(bytes.data(), got, i, kind.signature)) {
                    continue;
                }
                const int64_t at = start + static_cast<int64_t>(i);
                if (kind.verifyAt(file, at)) {
                    archiveOffset = static_cast<int32_t>(at);
                    return kind.type;
                }
            }
        }
        // A short read means the file has no further piece to search.
        if (got < bytes.size()) return ArchiveType::none;
    }
    return ArchiveType::none;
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
    ArchiveType type = markedKind(file, b, 0, 0);
    if (type != ArchiveType::none) return type;
    if (b.is(6, 'L') && b.is(7, 'H')) {
        int32_t start = b.word(205);
        if (start < 0) return ArchiveType::none;
        // The start is worked out from a word in the probe and returned without looking for a mark
        // there: a word of 0x500 gives offset 0x400.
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
        // Kept because detectAfterImage moves archiveOffset on by one when it finds nothing right
        // at the image end.
        const int32_t imageEnd = archiveOffset;
        type = detectAfterImage(file, archiveOffset);
        if (type != ArchiveType::none) return type;
        type = searchSignatures(file, archiveOffset);
        // Without an archive the caller still gets a defined offset: 5001 for an image end of
        // 5000, while a negative image end is passed on as it is.
        if (type == ArchiveType::none) archiveOffset = imageEnd < 0 ? imageEnd : imageEnd + 1;
        return type;
    }
    // DWC has no mark at its start; without this its reader would never be reached.
    if (hasDwcTrailer(file)) return ArchiveType::Dwc;
    return ArchiveType::none;
}

bool openArchiveFile(ByteSource& file, const std::string& fileName, const ArchiveHooks& hooks) {
    bool opened = file.open(fileName);
    // Asked right after the open, and heeded even if the open gave a handle. A plain failure
    // without a critical error returns false with no message.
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
    // Only the first byte is folded, so "mZ" passes as "MZ" but "Mz" does not.
    if (b.count > 0) b.bytes[0] = static_cast<uint8_t>(std::toupper(b.bytes[0]));
    // Tested before the single letters, since the first byte of an LZH header may happen to equal
    // one of them.
    if (b.lzhMethodAt(2)) return ArchiveType::Lzh;
    if (b.is(0, 'M') && b.is(1, 'Z')) return ArchiveType::Executable;
    if (isElf(b)) return ArchiveType::Executable;
    if (b.is(0, 0x1A)) return ArchiveType::ArcPak;
    if (b.is(0, 'P')) return ArchiveType::Zip;
    if (b.is(0, 'Z')) return ArchiveType::Zoo;
    // Upper-cased above: 0x60 is no letter, and RAR's 'R' is one already.
    if (b.is(0, 0x60) && b.is(1, static_cast<char>(0xEA))) return ArchiveType::Arj;
    if (b.is(0, 'R') && b.is(1, 'a') && b.is(2, 'r') && b.is(3, '!')) return ArchiveType::Rar;
    // A fallback, not a finding: no trailer is looked for here, unlike in detectArchiveType.
    return ArchiveType::Dwc;
}

}  // namespace archive
