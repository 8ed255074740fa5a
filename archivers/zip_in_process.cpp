// PKUNZIP's members unpacked in-process: stored and deflated ZIP members, each given the mode
// bits and the times unzip would give it.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "archive/member_bytes.h"
#include "archive/zip_central.h"
#include "archivers/adapter.h"

namespace archivers {

namespace {

// A name unzip writes as it is stored: printable ASCII, a plain relative path.
bool plainName(const std::string& name) {
    if (name.empty() || leadsOut(name) || normalizedName(name) != name) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != ':'; });
}

// The DOS local time unzip gives a member without a Unix time; false for a date DOS never wrote.
bool dosTime(uint16_t time, uint16_t date, int64_t& when) {
    std::tm t{};
    t.tm_year = 80 + (date >> 9);
    t.tm_mon = ((date >> 5) & 15) - 1;
    t.tm_mday = date & 31;
    t.tm_hour = time >> 11;
    t.tm_min = (time >> 5) & 63;
    t.tm_sec = (time & 31) * 2;
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 59)
        return false;
    t.tm_isdst = -1;
    const time_t made = mktime(&t);
    if (made == static_cast<time_t>(-1)) return false;
    when = made;
    return true;
}

// The local extra field's Unix times (the "UT" block); false when it holds a block that may
// change what unzip sets (NTFS or old Unix times, and anything unknown).
bool extraTimes(const std::string& extra, MemberToUnpack& member) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(extra.data());
    size_t at = 0;
    bool timed = false;
    while (at + 4 <= extra.size()) {
        const uint16_t tag = archive::le16(bytes + at);
        const size_t size = archive::le16(bytes + at + 2);
        const uint8_t* block = bytes + at + 4;
        if (at + 4 + size > extra.size()) return false;
        if (tag == 0x5455) {
            if (size < 1) return false;
            const uint8_t flags = block[0];
            size_t field = 1;
            if ((flags & 1) != 0 && field + 4 <= size) {
                const uint32_t modified = archive::le32(block + field);
                // Beyond 2038 unzip weighs it against the DOS time: its own affair.
                if ((modified & 0x80000000U) != 0) return false;
                member.modified = member.accessed = modified;
                timed = true;
                field += 4;
                if ((flags & 2) != 0 && field + 4 <= size) {
                    const uint32_t accessed = archive::le32(block + field);
                    if ((accessed & 0x80000000U) != 0) return false;
                    member.accessed = accessed;
                }
            }
        } else if (tag != 0x7875 && tag != 0x0001) {
            return false;
        }
        at += 4 + size;
    }
    if (at != extra.size()) return false;
    member.setTimes = timed;
    return true;
}

// unzip's mode for a member: the Unix bits where a Unix-like system made it; from a DOS one the
// Unix bits only where they agree with the DOS attributes. False where unzip's choice depends on
// more (a link, a directory, no bits at all, systems of their own).
bool executable(const archive::ZipCentralRecord& record, bool& runs) {
    const int host = record.madeBy >> 8;
    const unsigned unixBits = record.externalAttributes >> 16;
    const unsigned dos = record.externalAttributes & 0xFF;
    switch (host) {
        case 3:
        case 2:
        case 13:
        case 5:
        case 30:
        case 16:
        case 12:
        case 17:  // Unix and kin
            if (unixBits == 0 || !S_ISREG(unixBits)) return false;
            runs = (unixBits & 0111) != 0;
            return true;
        case 1:
        case 18:  // Amiga, Theos
            return false;
        case 0: {  // FAT
            if ((dos & 0x10) != 0 || S_ISLNK(unixBits)) return false;
            const unsigned owner = (dos & 1) != 0 ? 0400 : 0600;
            runs = (unixBits & 0700) == owner && (unixBits & 0111) != 0;
            return true;
        }
        default:
            if ((dos & 0x10) != 0) return false;
            runs = false;
            return true;
    }
}

}  // namespace

int unzipInProcess(const std::string& program, const std::string& archive,
                   const std::vector<std::string>& names) {
    if (toolsOnly()) return toolWay;
    int fd = -1;
    archive::ByteSource file;
    if (!openArchiveReader(archive, fd, file)) return toolWay;
    std::vector<archive::ZipCentralRecord> records = archive::readZipCentralDirectory(file, 0);
    std::sort(records.begin(), records.end(),
              [](const archive::ZipCentralRecord& a, const archive::ZipCentralRecord& b) {
                  return a.order < b.order;
              });
    bool usable = !records.empty();
    std::vector<std::string> storedNames;
    for (const archive::ZipCentralRecord& record : records) storedNames.push_back(record.name);
    std::vector<MemberToUnpack> members;
    for (size_t i = 0; i < records.size() && usable; ++i) {
        const archive::ZipCentralRecord& record = records[i];
        const bool folder = !record.name.empty() && record.name.back() == '/';
        if (!plainName(folder ? record.name.substr(0, record.name.size() - 1) : record.name)) {
            usable = false;
            break;
        }
        if (folder) continue;
        MemberToUnpack member;
        member.index = i;
        member.written = record.name;
        archive::ZipLocalHeader local;
        member.plain = (record.flags & 1) == 0 && (record.method == 0 || record.method == 8) &&
                       archive::readZipLocalHeader(file, record, local) &&
                       local.dataAt + record.compressedSize <= file.length() &&
                       executable(record, member.executable) && extraTimes(local.extra, member);
        if (member.plain && !member.setTimes) {
            member.plain = dosTime(local.dosTime, local.dosDate, member.modified);
            member.accessed = member.modified;
            member.setTimes = true;
        }
        members.push_back(std::move(member));
    }
    file.close();
    close(fd);
    if (!usable) return toolWay;
    return extractInProcess(
        program, archive, std::move(members), names, storedNames, {},
        [&records](archive::ByteSource& from, const std::vector<size_t>& batch,
                   const std::function<archive::ByteSink(size_t)>& sinkFor,
                   const std::function<void(size_t, archive::Unpacked)>& done) {
            for (size_t k = 0; k < batch.size(); ++k)
                done(k, archive::unpackZipMember(from, records[batch[k]], sinkFor(k)));
        });
}

}  // namespace archivers
