// ZIP: the local file headers from the start of the archive, each followed by its name, its
// extra field and the member data. The walk ends at the first other signature.
//
// A member written by a streaming zipper (flag bit 3) has no sizes in its local header; they
// follow its data in a data descriptor. Its sizes and CRC come from its central directory
// record, which also tells where its data ends; without one, the descriptor is sought after
// the data.
//
// ZIP64 members (sizes of 4 GiB and more, or written so by zip -fz) keep 0xFFFFFFFF in the
// size fields and the true sizes in the extra field's ZIP64 block.
#include <optional>
#include <vector>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/method_text.h"
#include "archive/zip64_extra.h"
#include "archive/zip_central.h"
#include "archive/zip_descriptor.h"

namespace archive {

namespace {

constexpr uint16_t sizesFollowData = 0x0008;

std::string zipMethodText(int method) {
    static const char* const texts[] = {
        "  Stored  ", "  Shrunk  ", " Reduce(1)", " Reduce(2)",
        " Reduce(3)", " Reduce(4)", " Imploded ",
    };
    if (method >= 0 && method <= 6) return texts[method];
    // The methods of later zippers, by the names their writers give them.
    switch (method) {
        case 8:
            return centredMethodText("Deflated");
        case 9:
            return centredMethodText("Deflate64");
        case 12:
            return centredMethodText("BZip2");
        case 14:
            return centredMethodText("LZMA");
        case 93:
            return centredMethodText("Zstd");
        case 95:
            return centredMethodText("XZ");
        case 98:
            return centredMethodText("PPMd");
        default:
            return " Unknown  ";
    }
}

struct MemberSizes {
    uint32_t crc32 = 0;
    int64_t compressedSize = 0;
    int64_t uncompressedSize = 0;
    int64_t next = 0;  // where the next local header would start
};

// Sizes of a member whose local header leaves them out; false when its end is not known.
bool sizesAfterData(ByteSource& file, int64_t archiveOffset, int64_t headerAt, int64_t dataAt,
                    std::optional<std::vector<ZipCentralRecord>>& central, MemberSizes& sizes) {
    if (!central) central = readZipCentralDirectory(file, archiveOffset);
    ZipDescriptor descriptor;
    if (const ZipCentralRecord* record = findZipCentralRecord(*central, headerAt)) {
        sizes.crc32 = record->crc32;
        sizes.compressedSize = record->compressedSize;
        sizes.uncompressedSize = record->uncompressedSize;
        sizes.next = dataAt + record->compressedSize;
        if (zipDescriptorAt(file, sizes.next, static_cast<uint64_t>(record->compressedSize),
                            descriptor)) {
            sizes.next = descriptor.end;
        }
        return true;
    }
    if (!findZipDescriptor(file, dataAt, descriptor)) return false;
    sizes.crc32 = descriptor.crc32;
    sizes.compressedSize = static_cast<int64_t>(descriptor.compressedSize);
    sizes.uncompressedSize = static_cast<int64_t>(descriptor.uncompressedSize);
    sizes.next = descriptor.end;
    return true;
}

// The sizes of a member whose local header gives them, ZIP64 ones from its extra field.
MemberSizes sizesInHeader(ByteSource& file, const uint8_t* h, int64_t extraAt) {
    const size_t extraLength = le16(h + 28);
    ZipWideFields fields{le32(h + 22), le32(h + 18), 0};
    if (fields.uncompressedSize == zip64Marker || fields.compressedSize == zip64Marker) {
        std::vector<uint8_t> extra(extraLength);
        const int64_t saved = file.position();
        if (file.seek(extraAt)) {
            extra.resize(file.read(extra.data(), extra.size()));
            takeZip64Fields(extra.data(), extra.size(), true, fields);
        }
        file.seek(saved);
    }
    const int64_t compressed = static_cast<int64_t>(fields.compressedSize);
    return {le32(h + 14), compressed, static_cast<int64_t>(fields.uncompressedSize),
            extraAt + static_cast<int64_t>(extraLength) + compressed};
}

}  // namespace

ReadResult readZipDirectory(ArchiveListing& listing, ByteSource& file, const std::string& fileName,
                            int32_t archiveOffset) {
    writeListingHeader(listing, archiveHeaderLabel(ArchiveType::Zip), fileName);
    if (!file.seek(archiveOffset)) return ReadResult::stopped("archive start out of reach");
    int64_t end = file.length();
    std::string name;
    std::optional<std::vector<ZipCentralRecord>> central;  // read at the first need
    for (;;) {
        const int64_t headerAt = file.position();
        uint8_t h[30];
        if (file.read(h, 4) != 4 || h[2] != 0x03 || h[3] != 0x04) break;
        if (file.read(h + 4, 26) != 26) return ReadResult::stopped("member header cut short");
        size_t nameLength = le16(h + 26);
        name.assign(nameLength, '\0');
        size_t got = file.read(name.data(), nameLength);
        name.resize(got);
        // A name is a C string to every archiver; bytes after a NUL are not part of it.
        if (size_t nul = name.find('\0'); nul != std::string::npos) name.resize(nul);
        const int64_t extraAt = file.position();
        MemberSizes sizes;
        if ((le16(h + 6) & sizesFollowData) == 0) {
            sizes = sizesInHeader(file, h, extraAt);
        } else if (!sizesAfterData(file, archiveOffset, headerAt, extraAt + le16(h + 28), central,
                                   sizes)) {
            // Sizes unknown: a line of zeros would be wrong, and the walk is lost.
            return ReadResult::stopped("member sizes not found");
        }
        if (!addListingLine(
                listing,
                {name, sizes.uncompressedSize, sizes.compressedSize, zipMethodText(le16(h + 8)),
                 dosMemberTime(le16(h + 12), le16(h + 10)), static_cast<uint16_t>(sizes.crc32)})) {
            return ReadResult::stopped("listing full");
        }
        if (!file.seek(sizes.next)) return ReadResult::stopped("member data out of reach");
        if (got == 0) return ReadResult::stopped("member name cut short");
        if (file.position() >= end) break;
    }
    return ReadResult::complete();
}

}  // namespace archive
