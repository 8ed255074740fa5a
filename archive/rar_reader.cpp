// RAR: the mark, then blocks. RAR 1.5 to 4.x blocks start with a CRC-16, a type byte, flags and
// a size; a member's block is followed by its packed data. RAR 5 blocks start with a CRC-32 and
// sizes as variable-length integers. In both, a flag of the archive (or a block of its own in
// RAR 5) may say that every header after it is encrypted: then nothing more can be listed.
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/crc32.h"
#include "archive/method_text.h"
#include "archive/rar_mark.h"
#include "archive/rar_names.h"

namespace archive {

namespace {

// Indexed by the compression level, 0 to 5, to which both formats are reduced before the lookup.
const char* const methodNames[] = {"Stored", "Fastest", "Fast", "Normal", "Good", "Best"};

std::string methodText(unsigned method, bool encrypted) {
    return centredMethodText(method <= 5 ? methodNames[method] : "Unknown", encrypted);
}

// --- RAR 1.5 to 4.x ---

constexpr uint8_t mainBlock = 0x73, fileBlock = 0x74, endBlock = 0x7B;
constexpr uint16_t longBlock = 0x8000;         // a data size follows the header
constexpr uint16_t headersEncrypted = 0x0080;  // main block
constexpr uint16_t mainVolume = 0x0001;
constexpr uint16_t fileEncrypted = 0x0004, wideSizes = 0x0100, unicodeName = 0x0200;
constexpr uint16_t hasSalt = 0x0400, extendedTime = 0x1000;
// A directory has all three bits set. Other values of these bits give a file's dictionary size, so
// they must be compared with the whole mask, not tested for nonzero.
constexpr uint16_t directoryBits = 0x00E0;

// Walks the blocks from `at`, the position just behind the mark. The first block must be the main
// one and causes the listing header to be written; later file blocks add a line each, and other
// types are skipped by their size.
ReadResult readRar4(ArchiveListing& listing, ByteSource& file, const std::string& fileName,
                    int64_t at) {
    bool headerWritten = false;
    std::vector<uint8_t> h;
    for (;;) {
        uint8_t head[7];
        if (!file.seek(at)) return ReadResult::stopped("block out of reach");
        const size_t got = file.read(head, sizeof head);
        // Nothing left exactly at a block boundary is a normal end; a partial head further down is
        // not.
        if (got == 0 && headerWritten) return ReadResult::complete();  // no end block
        if (got != sizeof head) {
            // Before the listing header is written, a short block means that this is no archive.
            // Afterwards the lines already listed stand, and the result says only where the
            // listing stopped.
            if (!headerWritten) return ReadResult::failed("no RAR archive block");
            return ReadResult::stopped("block header cut short");
        }
        const uint8_t type = head[2];
        const uint16_t flags = le16(head + 3);
        const size_t size = le16(head + 5);
        // The size counts the seven bytes already read. A smaller one would make `size - 7` wrap
        // round below.
        if (size < 7) return ReadResult::stopped("block header damaged");
        h.assign(head, head + 7);
        h.resize(size);
        if (file.read(h.data() + 7, size - 7) != size - 7) {
            if (!headerWritten) return ReadResult::failed("no RAR archive block");
            return ReadResult::stopped("block header cut short");
        }
        if (!headerWritten) {
            if (type != mainBlock) return ReadResult::failed("no RAR archive block");
            const bool encrypted = (le16(h.data() + 3) & headersEncrypted) != 0;
            const char* label = encrypted                   ? "RAR (headers encrypted)"
                                : (flags & mainVolume) != 0 ? "RAR (multi-volume)"
                                                            : "RAR";
            writeListingHeader(listing, label, fileName);
            headerWritten = true;
            if (encrypted) return ReadResult::stopped("headers encrypted");
            at += static_cast<int64_t>(size);
            continue;
        }
        // The data size takes bytes 7 to 10, hence the least size of 11. It is needed for unlisted
        // block types too, or their data would be parsed as the next header.
        int64_t dataSize = (flags & longBlock) != 0 && size >= 11 ? le32(h.data() + 7) : 0;
        if (type == endBlock) return ReadResult::complete();
        if (type == fileBlock) {
            if (size < 32) return ReadResult::stopped("member header damaged");
            // The stored CRC is the low half of a CRC-32 over the header from its type byte on,
            // leaving out the two CRC bytes themselves. It is checked before any member field is
            // used.
            if ((crc32Of(h.data() + 2, size - 2) & 0xFFFF) != le16(h.data())) {
                return ReadResult::stopped("member header CRC wrong");
            }
            const bool wide = (flags & wideSizes) != 0;
            // Wide sizes put two more 32-bit words, the high halves, at 32 and 36 and so move the
            // name to 40. The size check below covers those words as well, since it includes
            // `nameAt`.
            const size_t nameAt = wide ? 40 : 32;
            const size_t nameSize = le16(h.data() + 26);
            if (size < nameAt + nameSize) return ReadResult::stopped("member header damaged");
            int64_t packed = le32(h.data() + 7), unpacked = le32(h.data() + 11);
            if (wide) {
                packed += int64_t{le32(h.data() + 32)} << 32;
                unpacked += int64_t{le32(h.data() + 36)} << 32;
            }
            std::string name(reinterpret_cast<const char*>(h.data() + nameAt), nameSize);
            if ((flags & unicodeName) != 0) {
                name = rarUnicodeName(name);
            } else if (size_t nul = name.find('\0'); nul != std::string::npos) {
                name.resize(nul);
            }
            for (char& c : name) {
                if (c == '\\') c = '/';  // RAR keeps DOS separators
            }
            MemberRecord member;
            member.storedName = name;
            member.uncompressedSize = (flags & directoryBits) == directoryBits ? 0 : unpacked;
            member.compressedSize = packed;
            const uint8_t method = h[25];
            member.methodText =
                methodText(method >= 0x30 ? method - 0x30u : 99u, (flags & fileEncrypted) != 0);
            member.time = dosMemberTime(le16(h.data() + 22), le16(h.data() + 20));
            // The extended stamps give a DOS time its odd second back.
            const size_t extendedAt = nameAt + nameSize + ((flags & hasSalt) != 0 ? 8 : 0);
            if ((flags & extendedTime) != 0 && extendedAt + 2 <= size) {
                // The top four bits describe the modification time: 8 says that it is present, 4
                // adds a second. A word of 0xC000 gives 0xC and turns second 10 into 11. The limit
                // of 59 keeps the sum a valid second.
                const unsigned modified = le16(h.data() + extendedAt) >> 12;
                if ((modified & 0x8) != 0 && (modified & 0x4) != 0 && member.time.second < 59) {
                    ++member.time.second;
                }
            }
            // The listing keeps just the low 16 bits of the member's CRC-32: 0x12345678 becomes
            // 0x5678.
            member.crc = static_cast<uint16_t>(le32(h.data() + 16));
            if (!addListingLine(listing, member)) return ReadResult::stopped("listing full");
            // Replaces the 32-bit size taken above, which would lack the high half for a wide
            // member and lead to a wrong next block.
            dataSize = packed;
        }
        at += static_cast<int64_t>(size) + dataSize;
    }
}

// --- RAR 5 ---

// A variable-length integer: seven bits a byte, low bits first.
struct Fields {
    // Borrowed, not owned: the buffer must outlive the reader and must not be resized while it is
    // in use.
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;
    // Stays set once a read fails, so a caller can read several fields in a row and test once
    // before using them.
    bool bad = false;

    // Bytes AC 02 give 0x2C + (2 << 7) = 300; a clear top bit ends the number. One that runs out
    // of bytes, or has no end within ten, sets `bad` and gives 0.
    uint64_t number() {
        uint64_t value = 0;
        for (int shift = 0; shift < 70; shift += 7) {
            if (at >= size) break;
            const uint8_t b = bytes[at++];
            if (shift < 64) value |= uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) return value;
        }
        bad = true;
        return 0;
    }
    // A failed read leaves the position where it was and gives 0, so the result means something
    // only while `bad` is clear.
    uint32_t word32() {
        if (at + 4 > size) {
            bad = true;
            return 0;
        }
        const uint32_t value = le32(bytes + at);
        at += 4;
        return value;
    }
    uint64_t word64() {
        const uint64_t low = word32();
        return low | (uint64_t{word32()} << 32);
    }
};

constexpr uint64_t mainHeader = 1, fileHeader = 2, encryptionHeader = 4, endHeader = 5;
constexpr uint64_t hasExtra = 0x1, hasData = 0x2;
constexpr uint64_t isDirectory = 0x1, hasTime = 0x2, hasCrc = 0x4;
constexpr uint64_t volumeArchive = 0x1;
constexpr uint64_t encryptionRecord = 1, timeRecord = 3;
// Bounds the buffer that is allocated from a size in the file before the header's CRC can be
// checked.
constexpr size_t largestHeader = size_t{2} * 1024 * 1024;

// A Windows FILETIME (100 ns steps from 1601) as Unix seconds; 0 before 1970.
uint32_t unixFromFileTime(uint64_t ticks) {
    const uint64_t seconds = ticks / 10000000u;
    constexpr uint64_t from1601 = 11644473600u;
    if (seconds < from1601) return 0;
    const uint64_t unix = seconds - from1601;
    // Later times than 32 unsigned bits can hold, from 2106 on, are clamped instead of wrapping
    // round to 1970.
    return unix > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(unix);
}

// The extra area of a file header: its encryption record and a stamp it may carry.
void readFileExtra(Fields extra, bool& encrypted, bool& stamped, uint32_t& stamp) {
    // The area is a row of records, each a size followed by that many bytes that begin with a
    // type. The reader is passed by value, so the caller's position does not move.
    while (extra.at < extra.size && !extra.bad) {
        const uint64_t recordSize = extra.number();
        // A record of size 0 has no room for its type, and one longer than the rest is damaged.
        // Either ends the walk, with what earlier records gave left in place.
        if (extra.bad || recordSize == 0 || recordSize > extra.size - extra.at) return;
        // The record gets a reader limited to its own bytes, and the outer one moves past it at
        // once. Unknown types and early exits thus need no skipping, and a damaged record cannot
        // run into the next.
        Fields record{extra.bytes + extra.at, static_cast<size_t>(recordSize)};
        extra.at += static_cast<size_t>(recordSize);
        const uint64_t type = record.number();
        if (type == encryptionRecord) encrypted = true;
        if (type == timeRecord) {
            const uint64_t flags = record.number();
            if ((flags & 0x2) == 0) continue;  // no modification time
            // Flag 0x1 chooses 32-bit Unix seconds over a 64-bit FILETIME. The modification time
            // is the first stamp in the record, so it can be read without skipping others.
            const uint32_t value =
                (flags & 0x1) != 0 ? record.word32() : unixFromFileTime(record.word64());
            if (!record.bad) {
                stamped = true;
                stamp = value;
            }
        }
    }
}

// Walks RAR 5 blocks from just behind the mark. Each is read twice: a few bytes to learn the
// header's size, then the whole header for its CRC. Only after that are its fields parsed.
ReadResult readRar5(ArchiveListing& listing, ByteSource& file, const std::string& fileName,
                    int64_t at) {
    bool headerWritten = false;
    std::vector<uint8_t> h;
    for (;;) {
        // The CRC and up to three bytes of the header size (room for the longest number).
        uint8_t start[16] = {};
        if (!file.seek(at)) return ReadResult::stopped("block out of reach");
        const size_t got = file.read(start, 7);
        if (got == 0 && headerWritten) return ReadResult::complete();
        // Four CRC bytes and one size byte are the least a block can have. Getting 5 or 6 of the 7
        // bytes is fine for a tiny last block.
        if (got < 5) {
            if (!headerWritten) return ReadResult::failed("no RAR archive block");
            return ReadResult::stopped("block header cut short");
        }
        Fields sizeField{start + 4, got - 4};
        const uint64_t headerSize = sizeField.number();
        if (sizeField.bad || headerSize == 0 || headerSize > largestHeader) {
            if (!headerWritten) return ReadResult::failed("no RAR archive block");
            return ReadResult::stopped("block header damaged");
        }
        // The CRC also covers the size's own bytes, so they are kept at the front of `h`. A header
        // size of 300 takes two bytes and makes `h` 302 bytes long.
        const size_t sizeLength = sizeField.at;
        h.resize(sizeLength + static_cast<size_t>(headerSize));
        if (!file.seek(at + 4) || file.read(h.data(), h.size()) != h.size()) {
            if (!headerWritten) return ReadResult::failed("no RAR archive block");
            return ReadResult::stopped("block header cut short");
        }
        if (crc32Of(h.data(), h.size()) != le32(start)) {
            if (!headerWritten) return ReadResult::failed("no RAR archive block");
            return ReadResult::stopped("block header CRC wrong");
        }
        Fields f{h.data() + sizeLength, static_cast<size_t>(headerSize)};
        const uint64_t type = f.number();
        const uint64_t flags = f.number();
        // The two optional sizes stand in this order and only when flagged, so reading one that is
        // absent would shift every field after it.
        const uint64_t extraSize = (flags & hasExtra) != 0 ? f.number() : 0;
        const uint64_t dataSize = (flags & hasData) != 0 ? f.number() : 0;
        // The bound on the extra size also keeps the subtraction that locates the extra area from
        // wrapping round.
        if (f.bad || extraSize > f.size) return ReadResult::stopped("block header damaged");
        if (!headerWritten) {
            // With encrypted headers this block comes before the main one, which cannot be read,
            // so the listing header is written here instead.
            if (type == encryptionHeader) {
                writeListingHeader(listing, "RAR (headers encrypted)", fileName);
                return ReadResult::stopped("headers encrypted");
            }
            if (type != mainHeader) return ReadResult::failed("no RAR archive block");
            const uint64_t archiveFlags = f.number();
            writeListingHeader(listing,
                               (archiveFlags & volumeArchive) != 0 ? "RAR (multi-volume)" : "RAR",
                               fileName);
            headerWritten = true;
        } else if (type == endHeader) {
            return ReadResult::complete();
        } else if (type == encryptionHeader) {
            return ReadResult::stopped("headers encrypted");
        } else if (type == fileHeader) {
            const uint64_t fileFlags = f.number();
            const uint64_t unpacked = f.number();
            // Unused, but it has to be read to move on to the next field; the host system below is
            // the same.
            f.number();  // attributes
            uint32_t stamp = (fileFlags & hasTime) != 0 ? f.word32() : 0;
            bool stamped = (fileFlags & hasTime) != 0;
            const uint32_t crc = (fileFlags & hasCrc) != 0 ? f.word32() : 0;
            const uint64_t compression = f.number();
            f.number();  // host system
            const uint64_t nameLength = f.number();
            if (f.bad || nameLength > f.size - f.at) {
                return ReadResult::stopped("member header damaged");
            }
            MemberRecord member;
            member.storedName.assign(reinterpret_cast<const char*>(f.bytes + f.at),
                                     static_cast<size_t>(nameLength));
            if (size_t nul = member.storedName.find('\0'); nul != std::string::npos) {
                member.storedName.resize(nul);
            }
            bool encrypted = false;
            // The extra area is the last `extraSize` bytes of the header, so it is found from the
            // end. The stamp from the fixed fields goes in as the default, and a time record
            // replaces it.
            readFileExtra({f.bytes + f.size - extraSize, static_cast<size_t>(extraSize)}, encrypted,
                          stamped, stamp);
            const bool directory = (fileFlags & isDirectory) != 0;
            member.uncompressedSize =
                directory || unpacked > INT64_MAX ? 0 : static_cast<int64_t>(unpacked);
            member.compressedSize = dataSize > INT64_MAX ? 0 : static_cast<int64_t>(dataSize);
            member.methodText =
                methodText(static_cast<unsigned>((compression >> 7) & 7), encrypted);
            member.time = stamped ? unixMemberTime(stamp) : MemberTime{};
            member.crc = static_cast<uint16_t>(crc);
            if (!addListingLine(listing, member)) return ReadResult::stopped("listing full");
        }
        const int64_t next = at + 4 + static_cast<int64_t>(h.size());
        // Tested by subtraction before the addition, as the sum of position and data size could
        // overflow a signed 64-bit value.
        if (dataSize > static_cast<uint64_t>(INT64_MAX - next)) {
            return ReadResult::stopped("member data out of reach");
        }
        at = next + static_cast<int64_t>(dataSize);
    }
}

}  // namespace

// Checks more than the mark, in a way that depends on the format: for version 4 the type and size
// in the first block's head decide, while a RAR 5 block must be read whole and match its CRC.
bool isRarArchiveAt(ByteSource& file, int64_t at) {
    uint8_t b[rar5MarkSize + 16] = {};
    if (!file.seek(at)) return false;
    const size_t got = file.read(b, sizeof b);
    switch (rarMarkVersion(b, got)) {
        case 4: {
            const uint8_t* block = b + rar4MarkSize;
            return got >= rar4MarkSize + 7 && block[2] == mainBlock && le16(block + 5) >= 7;
        }
        case 5: {
            Fields sizeField{b + rar5MarkSize + 4, got - rar5MarkSize - 4};
            const uint64_t headerSize = sizeField.number();
            if (sizeField.bad || headerSize == 0 || headerSize > largestHeader) return false;
            std::vector<uint8_t> h(sizeField.at + static_cast<size_t>(headerSize));
            // The stored CRC starts here and the size four bytes later, the same layout that
            // `readRar5` walks.
            const int64_t blockAt = at + static_cast<int64_t>(rar5MarkSize);
            if (!file.seek(blockAt + 4) || file.read(h.data(), h.size()) != h.size()) return false;
            if (crc32Of(h.data(), h.size()) != le32(b + rar5MarkSize)) return false;
            Fields f{h.data() + sizeField.at, static_cast<size_t>(headerSize)};
            const uint64_t type = f.number();
            // An archive with encrypted headers opens with the encryption block, so both types
            // count as a start.
            return type == mainHeader || type == encryptionHeader;
        }
        default:
            return false;
    }
}

// The entry point: reads the mark again at `archiveOffset`, which is nonzero for an archive behind
// a program, and passes the position after it to the reader for that version.
ReadResult readRarDirectory(ArchiveListing& listing, ByteSource& file, const std::string& fileName,
                            int32_t archiveOffset) {
    uint8_t mark[rar5MarkSize] = {};
    if (!file.seek(archiveOffset)) return ReadResult::failed("no RAR mark");
    // A short read is no error by itself, since the older mark needs seven of the eight bytes;
    // `got` lets the mark test decide.
    const size_t got = file.read(mark, sizeof mark);
    switch (rarMarkVersion(mark, got)) {
        case 4:
            return readRar4(listing, file, fileName, int64_t{archiveOffset} + rar4MarkSize);
        case 5:
            return readRar5(listing, file, fileName, int64_t{archiveOffset} + rar5MarkSize);
        default:
            return ReadResult::failed("no RAR mark");
    }
}

}  // namespace archive
