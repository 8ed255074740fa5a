#include "archive/description_member.h"

#include <lha_reader.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>

#include "archive/archive.h"
#include "archive/archiver_tables.h"
#include "archive/byte_source.h"
#include "archive/description_text.h"
#include "platform/dos/dos.h"

namespace archive {

namespace {

constexpr size_t chunkSize = size_t{16} * 1024;
constexpr int64_t unpackedTotalLimit = 256LL * 1024 * 1024;

// 0: not a description member, 1: DESC.SDI, 2: FILE_ID.DIZ (it wins).
int descriptionRank(const std::string& rootName) {
    if (dos::sameNameBlind(rootName, "FILE_ID.DIZ")) return 2;
    if (dos::sameNameBlind(rootName, "DESC.SDI")) return 1;
    return 0;
}

ArchiveDescription unreadable() {
    return {DescriptionFound::unreadable, {}};
}

ArchiveDescription foundText(const std::string& text) {
    return {DescriptionFound::found, descriptionLines(text)};
}

// ZIP: the names come from the central directory, which also holds the sizes a streamed local
// header leaves out.
struct ZipMember {
    std::string name;
    uint16_t flags = 0, method = 0;
    uint32_t crc = 0;
    int64_t compressedSize = 0, size = 0, localAt = 0;
};

bool readZipMembers(ByteSource& file, std::vector<ZipMember>& members) {
    int64_t length = file.length();
    int64_t tail = std::min<int64_t>(length, 65535 + 22);
    std::string end(static_cast<size_t>(tail), '\0');
    if (!file.seek(length - tail) || file.read(end.data(), end.size()) != end.size()) return false;
    size_t at = std::string::npos;
    for (size_t i = end.size() >= 22 ? end.size() - 22 + 1 : 0; i-- > 0;) {
        if (end.compare(i, 4, "PK\5\6") == 0) {
            at = i;
            break;
        }
    }
    if (at == std::string::npos) return false;
    const auto* e = reinterpret_cast<const uint8_t*>(end.data() + at);
    uint32_t count = le16(e + 10), directorySize = le32(e + 12), directoryOffset = le32(e + 16);
    int64_t directoryAt = length - tail + static_cast<int64_t>(at) - directorySize;
    if (directoryAt < 0 || !file.seek(directoryAt)) return false;
    // offsets may count from the archive's start behind a program image
    int64_t shift = directoryAt - directoryOffset;
    for (uint32_t n = 0; n < count; ++n) {
        uint8_t h[46];
        if (file.read(h, sizeof h) != sizeof h || le32(h) != 0x02014B50) return false;
        ZipMember member;
        member.flags = le16(h + 8);
        member.method = le16(h + 10);
        member.crc = le32(h + 16);
        member.compressedSize = le32(h + 20);
        member.size = le32(h + 24);
        member.localAt = le32(h + 42) + shift;
        member.name.resize(le16(h + 28));
        if (file.read(member.name.data(), member.name.size()) != member.name.size()) return false;
        if (!file.skip(le16(h + 30) + le16(h + 32))) return false;
        members.push_back(std::move(member));
    }
    return true;
}

ArchiveDescription readZipMember(ByteSource& file, const ZipMember& member) {
    if ((member.flags & 1) != 0 || member.size > descriptionDeclaredLimit) return unreadable();
    uint8_t h[30];
    if (!file.seek(member.localAt) || file.read(h, sizeof h) != sizeof h || le32(h) != 0x04034B50 ||
        !file.skip(le16(h + 26) + le16(h + 28))) {
        return unreadable();
    }
    std::string text;
    uLong crc = crc32(0, nullptr, 0);
    int64_t total = 0;
    auto keep = [&](const uint8_t* bytes, size_t count) {
        crc = crc32(crc, bytes, static_cast<uInt>(count));
        total += static_cast<int64_t>(count);
        size_t room = descriptionReadLimit - std::min(text.size(), descriptionReadLimit);
        text.append(reinterpret_cast<const char*>(bytes), std::min(room, count));
    };
    std::vector<uint8_t> in(chunkSize), out(chunkSize);
    int64_t left = member.compressedSize;
    if (member.method == 0) {
        if (member.compressedSize != member.size) return unreadable();
        while (left > 0) {
            size_t want = static_cast<size_t>(std::min<int64_t>(left, chunkSize));
            if (file.read(in.data(), want) != want) return unreadable();
            keep(in.data(), want);
            left -= static_cast<int64_t>(want);
        }
    } else if (member.method == 8) {
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return unreadable();
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            if (z.avail_in == 0) {
                size_t want = static_cast<size_t>(std::min<int64_t>(left, chunkSize));
                if (want == 0 || file.read(in.data(), want) != want) break;
                left -= static_cast<int64_t>(want);
                z.next_in = in.data();
                z.avail_in = static_cast<uInt>(want);
            }
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) break;
            keep(out.data(), out.size() - z.avail_out);
            // more than declared: stop rather than unpack an endless stream
            if (total > member.size) break;
        }
        inflateEnd(&z);
        if (status != Z_STREAM_END) return unreadable();
    } else {
        return unreadable();
    }
    if (total != member.size || static_cast<uint32_t>(crc) != member.crc) return unreadable();
    return foundText(text);
}

// A member in the root of the archive, no drive either.
bool inRoot(const std::string& storedName) {
    return storedName.find_first_of("/\\:") == std::string::npos;
}

// The ZOO, ARJ and RAR programs hand their tool only the member asked for where the archive's
// list is read to its end, is no volume of a set, and holds no AppleDouble member (unar folds
// those into others, so its places are not the list's): then only that member's size counts.
bool unpacksTheMemberAlone(ArchiveType type, const ArchiveListing& listing,
                           const ReadResult& read) {
    if (type != ArchiveType::Zoo && type != ArchiveType::Arj && type != ArchiveType::Rar)
        return false;
    if (!read.stopReason.empty() || listing.moreMembers ||
        listing.headerLabel.find("multi-volume") != std::string::npos)
        return false;
    for (const MemberRecord& member : listing.members) {
        const std::string& name = member.storedName;
        const size_t cut = name.find_last_of("/\\");
        const std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
        if (last.rfind("._", 0) == 0 || name.rfind("__MACOSX", 0) == 0) return false;
    }
    return true;
}

// The member unpacked by the kind's own extraction program into a private directory of its
// own: the tool checks what it unpacks, and a failure, a hang or a flood gives unreadable.
ArchiveDescription toolDescription(const std::string& fileName, ArchiveType type,
                                   const std::string& storedName) {
    std::optional<ArchiverCommand> command =
        type == ArchiveType::ArcPak ? arcFamilyCommand(0, ArchiverOperation::extract)
                                    : archiverCommand(type, ArchiverOperation::extract);
    if (!command || command->program.empty()) return unreadable();
    std::string host = dos::hostPath(fileName);
    if (host.empty()) return unreadable();
    dos::PrivateRunLimits limits;
    limits.readBytes = descriptionReadLimit;
    dos::PrivateRunResult run = dos::runForFile(
        {std::string(command->program), std::string(command->commandSwitch), host, storedName},
        storedName, limits);
    if (run.timedOut || run.ended || run.status != 0 || !run.found) return unreadable();
    return foundText(run.bytes);
}

ArchiveDescription zipDescription(ByteSource& file, const std::string& fileName) {
    std::vector<ZipMember> members;
    if (!readZipMembers(file, members)) return unreadable();
    const ZipMember* best = nullptr;
    int bestRank = 0;
    for (const ZipMember& member : members) {
        if (!inRoot(member.name)) continue;
        int rank = descriptionRank(member.name);
        if (rank > bestRank) {
            best = &member;
            bestRank = rank;
        }
    }
    if (best == nullptr) return {};
    // Methods zlib cannot do (shrunk, imploded, bzip2 ...) go to unzip.
    if (best->method != 0 && best->method != 8 && (best->flags & 1) == 0 &&
        best->size <= descriptionDeclaredLimit)
        return toolDescription(fileName, ArchiveType::Zip, best->name);
    return readZipMember(file, *best);
}

// LZH through lhasa, its input drawn from our byte source.
int lhaRead(void* handle, void* buffer, size_t count) {
    auto* file = static_cast<ByteSource*>(handle);
    size_t got = file->read(buffer, count);
    return file->readError() ? -1 : static_cast<int>(got);
}

const LHAInputStreamType lhaStreamType = {lhaRead, nullptr, nullptr};

uint16_t crc16Of(uint16_t crc, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

ArchiveDescription readLzhMember(LHAReader* reader, const LHAFileHeader& header) {
    if (static_cast<long long>(header.length) > descriptionDeclaredLimit) return unreadable();
    std::string text;
    std::vector<uint8_t> buffer(chunkSize);
    uint16_t crc = 0;
    size_t total = 0;
    for (;;) {
        size_t got = lha_reader_read(reader, buffer.data(), buffer.size());
        if (got == 0) break;
        crc = crc16Of(crc, buffer.data(), got);
        total += got;
        if (total > header.length) return unreadable();
        size_t room = descriptionReadLimit - std::min(text.size(), descriptionReadLimit);
        text.append(reinterpret_cast<const char*>(buffer.data()), std::min(room, got));
    }
    if (total != header.length || crc != header.crc) return unreadable();
    return foundText(text);
}

struct LhaReaderOwner {
    LHAInputStream* stream = nullptr;
    LHAReader* reader = nullptr;
    ~LhaReaderOwner() {
        if (reader != nullptr) lha_reader_free(reader);
        if (stream != nullptr) lha_input_stream_free(stream);
    }
};

ArchiveDescription lzhDescription(ByteSource& file, int32_t archiveOffset) {
    if (!file.seek(archiveOffset)) return unreadable();
    LhaReaderOwner owner;
    owner.stream = lha_input_stream_new(&lhaStreamType, &file);
    if (owner.stream == nullptr) return unreadable();
    owner.reader = lha_reader_new(owner.stream);
    if (owner.reader == nullptr) return unreadable();
    ArchiveDescription sdi;
    while (LHAFileHeader* header = lha_reader_next_file(owner.reader)) {
        if (header->path != nullptr && header->path[0] != '\0') continue;
        if (header->filename == nullptr) continue;
        int rank = descriptionRank(header->filename);
        if (rank == 2) return readLzhMember(owner.reader, *header);
        if (rank == 1 && sdi.found == DescriptionFound::none) {
            sdi = readLzhMember(owner.reader, *header);
        }
    }
    return sdi;
}

}  // namespace

ArchiveDescription readArchiveDescription(const std::string& fileName) {
    ByteSource file;
    if (!file.open(fileName)) return {};
    int32_t archiveOffset = 0;
    switch (detectArchiveType(file, archiveOffset)) {
        case ArchiveType::Zip:
            return zipDescription(file, fileName);
        case ArchiveType::Lzh:
            return lzhDescription(file, archiveOffset);
        case ArchiveType::none:
        case ArchiveType::Executable:
            return {};
        default:
            break;
    }
    // The other kinds: the member is found in the listing, then unpacked by its archiver.
    file.close();
    ArchiveListing listing;
    ReadResult read;
    ArchiveType type =
        file.open(fileName) ? listArchive(listing, file, fileName, &read) : ArchiveType::none;
    file.close();
    if (type == ArchiveType::none) return {};
    const MemberRecord* best = nullptr;
    int bestRank = 0;
    for (const MemberRecord& member : listing.members) {
        if (!inRoot(member.storedName)) continue;
        int rank = descriptionRank(member.storedName);
        if (rank > bestRank) {
            best = &member;
            bestRank = rank;
        }
    }
    if (best == nullptr) return {};
    if (best->uncompressedSize > descriptionDeclaredLimit || best->uncompressedSize < 0)
        return unreadable();
    if (unpacksTheMemberAlone(type, listing, read))
        return toolDescription(fileName, type, best->storedName);
    // The others may unpack the whole archive to find one member: one that would fill the
    // disk is not unpacked for a description.
    int64_t total = 0;
    for (const MemberRecord& member : listing.members) {
        if (member.uncompressedSize < 0 ||
            member.uncompressedSize > static_cast<int64_t>(dos::PrivateRunLimits{}.fileBytes))
            return unreadable();
        total += member.uncompressedSize;
    }
    if (total > unpackedTotalLimit) return unreadable();
    return toolDescription(fileName, type, best->storedName);
}

}  // namespace archive
