#include "archive/description_member.h"

#include <algorithm>
#include <cstdint>

#include "archive/archive.h"
#include "archive/archiver_tables.h"
#include "archive/byte_source.h"
#include "archive/description_text.h"
#include "archive/member_bytes.h"
#include "archive/zip_central.h"
#include "platform/dos/dos.h"

namespace archive {

namespace {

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

// A sink that keeps what a description may show of a member, and unpacks it all for its CRC.
ByteSink keeper(std::string& text) {
    return [&text](const uint8_t* bytes, size_t count) {
        size_t room = descriptionReadLimit - std::min(text.size(), descriptionReadLimit);
        text.append(reinterpret_cast<const char*>(bytes), std::min(room, count));
        return true;
    };
}

ArchiveDescription readZipMember(ByteSource& file, const ZipCentralRecord& member) {
    if ((member.flags & 1) != 0 || member.uncompressedSize > descriptionDeclaredLimit)
        return unreadable();
    std::string text;
    if (unpackZipMember(file, member, keeper(text)) != Unpacked::ok) return unreadable();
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

ArchiveDescription zipDescription(ByteSource& file, const std::string& fileName,
                                  int32_t archiveOffset) {
    std::vector<ZipCentralRecord> members = readZipCentralDirectory(file, archiveOffset);
    if (members.empty()) return unreadable();
    std::sort(
        members.begin(), members.end(),
        [](const ZipCentralRecord& a, const ZipCentralRecord& b) { return a.order < b.order; });
    const ZipCentralRecord* best = nullptr;
    int bestRank = 0;
    for (const ZipCentralRecord& member : members) {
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
        best->uncompressedSize <= descriptionDeclaredLimit)
        return toolDescription(fileName, ArchiveType::Zip, best->name);
    return readZipMember(file, *best);
}

ArchiveDescription readLzhMember(LzhMemberReader& reader, const LzhEntry& entry) {
    if (static_cast<long long>(entry.length) > descriptionDeclaredLimit) return unreadable();
    std::string text;
    if (reader.unpack(keeper(text)) != Unpacked::ok) return unreadable();
    return foundText(text);
}

ArchiveDescription lzhDescription(ByteSource& file, int32_t archiveOffset) {
    LzhMemberReader reader;
    if (!reader.open(file, archiveOffset)) return unreadable();
    ArchiveDescription sdi;
    LzhEntry entry;
    while (reader.next(entry)) {
        if (entry.path.empty() || entry.path.find('/') != std::string::npos || entry.directory)
            continue;
        int rank = descriptionRank(entry.path);
        if (rank == 2) return readLzhMember(reader, entry);
        if (rank == 1 && sdi.found == DescriptionFound::none) sdi = readLzhMember(reader, entry);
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
            return zipDescription(file, fileName, archiveOffset);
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
