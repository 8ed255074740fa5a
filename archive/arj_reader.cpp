// ARJ: a main header, then a local header before each member's data, up to a header of size 0.
// Every header is the mark 0x60 0xEA, its size, the basic header, the basic header's CRC-32 and
// any extended headers (each a size, its bytes and a CRC-32; size 0 ends them).
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/arj_header.h"
#include "archive/byte_source.h"
#include "archive/crc32.h"
#include "archive/method_text.h"

namespace archive {

namespace {

constexpr size_t maxBasicSize = 2600;  // what ARJ itself accepts
constexpr size_t fixedFields = 30;     // the basic header's fields before any extra data

constexpr uint8_t garbled = 0x01;  // the member's data is encrypted
constexpr uint8_t volume = 0x04;   // main header: part of a multi-volume set
constexpr uint8_t mainHeaderType = 2;
constexpr uint8_t directoryType = 3;

const char* const methodNames[] = {"Stored", "Most", "Medium", "Fast", "Fastest"};

// Hosts whose ARJ keeps Unix seconds instead of a DOS date and time.
bool unixStamped(uint8_t host) {
    return host == 2 || host == 8;  // UNIX, NeXT
}

}  // namespace

ArjHeaderRead readArjHeader(ByteSource& file, std::vector<uint8_t>& basic) {
    uint8_t head[4];
    if (file.read(head, 4) != 4) return ArjHeaderRead::cutShort;
    if (head[0] != 0x60 || head[1] != 0xEA) return ArjHeaderRead::damaged;
    const size_t size = le16(head + 2);
    if (size == 0) return ArjHeaderRead::end;
    if (size < fixedFields || size > maxBasicSize) return ArjHeaderRead::damaged;
    basic.resize(size);
    uint8_t crc[4];
    if (file.read(basic.data(), size) != size || file.read(crc, 4) != 4) {
        return ArjHeaderRead::cutShort;
    }
    if (crc32Of(basic.data(), size) != le32(crc)) return ArjHeaderRead::damaged;
    if (basic[0] < fixedFields || basic[0] > size) return ArjHeaderRead::damaged;
    for (;;) {
        uint8_t extension[2];
        if (file.read(extension, 2) != 2) return ArjHeaderRead::cutShort;
        const uint16_t extensionSize = le16(extension);
        if (extensionSize == 0) return ArjHeaderRead::ok;
        if (!file.skip(int64_t{extensionSize} + 4)) return ArjHeaderRead::cutShort;
    }
}

bool isArjMainHeaderAt(ByteSource& file, int64_t at) {
    std::vector<uint8_t> basic;
    return file.seek(at) && readArjHeader(file, basic) == ArjHeaderRead::ok &&
           basic[6] == mainHeaderType;
}

ReadResult readArjDirectory(ArchiveListing& listing, ByteSource& file, const std::string& fileName,
                            int32_t archiveOffset) {
    std::vector<uint8_t> basic;
    if (!file.seek(archiveOffset) || readArjHeader(file, basic) != ArjHeaderRead::ok ||
        basic[6] != mainHeaderType) {
        return ReadResult::failed("no ARJ main header");
    }
    const bool multiVolume = (basic[4] & volume) != 0;
    writeListingHeader(listing, multiVolume ? "ARJ (multi-volume)" : "ARJ", fileName);
    for (;;) {
        switch (readArjHeader(file, basic)) {
            case ArjHeaderRead::end:
                return ReadResult::complete();
            case ArjHeaderRead::cutShort:
                return ReadResult::stopped("member header cut short");
            case ArjHeaderRead::damaged:
                return ReadResult::stopped("member header damaged");
            case ArjHeaderRead::ok:
                break;
        }
        const uint8_t* b = basic.data();
        const int64_t compressed = le32(b + 12);
        // Volume and chapter labels are no members.
        if (b[6] <= 1 || b[6] == directoryType) {
            MemberRecord member;
            member.storedName = fixedName(b + b[0], basic.size() - b[0]);
            member.uncompressedSize = le32(b + 16);
            member.compressedSize = compressed;
            const uint8_t method = b[5];
            member.methodText = centredMethodText(method < 5 ? methodNames[method] : "Unknown",
                                                  (b[4] & garbled) != 0);
            member.time = unixStamped(b[3]) ? unixMemberTime(le32(b + 8))
                                            : dosMemberTime(le16(b + 10), le16(b + 8));
            member.crc = static_cast<uint16_t>(le32(b + 20));
            if (!addListingLine(listing, member)) return ReadResult::stopped("listing full");
        }
        if (!file.skip(compressed)) return ReadResult::stopped("member data out of reach");
    }
}

}  // namespace archive
