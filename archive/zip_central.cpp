#include "archive/zip_central.h"

#include <algorithm>
#include <string>
#include <vector>

#include "archive/zip64_extra.h"

namespace archive {

namespace {

constexpr size_t endRecordLength = 22;
constexpr size_t centralRecordLength = 46;
constexpr int64_t longestComment = 65535;
constexpr int64_t zip64LocatorLength = 20;
constexpr size_t zip64EndRecordLength = 56;

bool signatureAt(ByteSource& file, int64_t at, uint8_t third, uint8_t fourth) {
    uint8_t s[4];
    return file.seek(at) && file.read(s, 4) == 4 && s[0] == 'P' && s[1] == 'K' && s[2] == third &&
           s[3] == fourth;
}

// One record's sizes and header offset, the ZIP64 values taken from its extra field.
ZipCentralRecord centralRecord(ByteSource& file, const uint8_t* r, int64_t extraAt, int64_t base) {
    ZipWideFields fields{le32(r + 24), le32(r + 20), le32(r + 42)};
    if (fields.uncompressedSize == zip64Marker || fields.compressedSize == zip64Marker ||
        fields.localHeaderAt == zip64Marker) {
        std::vector<uint8_t> extra(le16(r + 30));
        if (file.seek(extraAt)) {
            extra.resize(file.read(extra.data(), extra.size()));
            takeZip64Fields(extra.data(), extra.size(), false, fields);
        }
    }
    ZipCentralRecord record;
    record.localHeaderAt = base + static_cast<int64_t>(fields.localHeaderAt);
    record.crc32 = le32(r + 16);
    record.compressedSize = static_cast<int64_t>(fields.compressedSize);
    record.uncompressedSize = static_cast<int64_t>(fields.uncompressedSize);
    record.madeBy = le16(r + 4);
    record.flags = le16(r + 8);
    record.method = le16(r + 10);
    record.dosTime = le16(r + 12);
    record.dosDate = le16(r + 14);
    record.externalAttributes = le32(r + 38);
    record.name.resize(le16(r + 28));
    if (file.seek(extraAt - le16(r + 28)))
        record.name.resize(file.read(record.name.data(), record.name.size()));
    return record;
}

// The records from `start` up to `directoryEnd`; local header offsets are counted from `base`.
std::vector<ZipCentralRecord> readRecords(ByteSource& file, int64_t start, int64_t directoryEnd,
                                          int64_t base) {
    std::vector<ZipCentralRecord> records;
    int64_t at = start;
    uint8_t r[centralRecordLength];
    while (at + static_cast<int64_t>(centralRecordLength) <= directoryEnd) {
        if (!file.seek(at) || file.read(r, sizeof r) != sizeof r) break;
        if (r[0] != 'P' || r[1] != 'K' || r[2] != 1 || r[3] != 2) break;
        const int64_t extraAt = at + static_cast<int64_t>(centralRecordLength) + le16(r + 28);
        records.push_back(centralRecord(file, r, extraAt, base));
        records.back().order = records.size() - 1;
        at = extraAt + le16(r + 30) + le16(r + 32);
    }
    std::sort(records.begin(), records.end(),
              [](const ZipCentralRecord& a, const ZipCentralRecord& b) {
                  return a.localHeaderAt < b.localHeaderAt;
              });
    return records;
}

struct DirectoryPlace {
    int64_t size = 0;
    int64_t offset = 0;
    bool offsetKnown = true;
    int64_t end = 0;  // where the records stop: the ZIP64 end record, else the end record
};

// The ZIP64 end record its locator (just before the end record) names, counted from the
// archive's start or from the file's start. False when there is none.
bool readZip64End(ByteSource& file, int64_t endRecordAt, int64_t archiveOffset,
                  DirectoryPlace& place) {
    const int64_t locatorAt = endRecordAt - zip64LocatorLength;
    uint8_t locator[zip64LocatorLength];
    if (locatorAt < archiveOffset || !file.seek(locatorAt) ||
        file.read(locator, sizeof locator) != sizeof locator || locator[0] != 'P' ||
        locator[1] != 'K' || locator[2] != 6 || locator[3] != 7) {
        return false;
    }
    const uint64_t named = le64(locator + 8);
    if (named > static_cast<uint64_t>(INT64_MAX / 2)) return false;
    const int64_t starts[] = {archiveOffset + static_cast<int64_t>(named),
                              static_cast<int64_t>(named)};
    uint8_t record[zip64EndRecordLength];
    for (int64_t at : starts) {
        if (at < archiveOffset || at > locatorAt) continue;
        if (!file.seek(at) || file.read(record, sizeof record) != sizeof record) continue;
        if (record[0] != 'P' || record[1] != 'K' || record[2] != 6 || record[3] != 6) continue;
        const uint64_t size = le64(record + 40), offset = le64(record + 48);
        if (size > static_cast<uint64_t>(at) || offset > static_cast<uint64_t>(INT64_MAX / 2)) {
            continue;
        }
        place = {static_cast<int64_t>(size), static_cast<int64_t>(offset), true, at};
        return true;
    }
    return false;
}

// The directory an end record at `endRecordAt` names, or nothing when none stands there.
bool readDirectoryOf(ByteSource& file, const uint8_t* end, int64_t endRecordAt,
                     int64_t archiveOffset, std::vector<ZipCentralRecord>& records) {
    DirectoryPlace place{le32(end + 12), le32(end + 16), le32(end + 16) != zip64Marker,
                         endRecordAt};
    readZip64End(file, endRecordAt, archiveOffset, place);
    // Where the directory really is: just before its end; else its offset counted from the
    // archive's start, or from the file's start (a self-extracting program whose offsets were
    // adjusted). A streaming zipper may write no ZIP64 end record and an offset of
    // 0xFFFFFFFF: then only the first place counts, and offsets count from the archive.
    const int64_t starts[] = {place.end - place.size, archiveOffset + place.offset, place.offset};
    for (size_t i = 0; i < (place.offsetKnown ? 3u : 1u); ++i) {
        const int64_t start = starts[i];
        if (start < archiveOffset || start > place.end) continue;
        if (!signatureAt(file, start, 1, 2)) continue;
        records = readRecords(file, start, place.end,
                              place.offsetKnown ? start - place.offset : archiveOffset);
        return true;
    }
    return false;
}

}  // namespace

std::vector<ZipCentralRecord> readZipCentralDirectory(ByteSource& file, int64_t archiveOffset) {
    const int64_t saved = file.position();
    const int64_t length = file.length();
    const int64_t tailAt =
        std::max(archiveOffset, length - static_cast<int64_t>(endRecordLength) - longestComment);
    std::vector<ZipCentralRecord> records;
    if (tailAt >= length) return records;
    std::vector<uint8_t> tail(static_cast<size_t>(length - tailAt));
    if (!file.seek(tailAt)) return records;
    tail.resize(file.read(tail.data(), tail.size()));
    // From the end backwards: a comment may hold the bytes of an end record, the real one
    // names a directory.
    for (size_t i = tail.size() >= endRecordLength ? tail.size() - endRecordLength + 1 : 0;
         i-- > 0;) {
        const uint8_t* end = tail.data() + i;
        if (end[0] != 'P' || end[1] != 'K' || end[2] != 5 || end[3] != 6) continue;
        if (i + endRecordLength + le16(end + 20) > tail.size()) continue;
        if (readDirectoryOf(file, end, tailAt + static_cast<int64_t>(i), archiveOffset, records)) {
            break;
        }
    }
    file.seek(saved);
    return records;
}

const ZipCentralRecord* findZipCentralRecord(const std::vector<ZipCentralRecord>& records,
                                             int64_t localHeaderAt) {
    auto it = std::lower_bound(
        records.begin(), records.end(), localHeaderAt,
        [](const ZipCentralRecord& r, int64_t at) { return r.localHeaderAt < at; });
    return it != records.end() && it->localHeaderAt == localHeaderAt ? &*it : nullptr;
}

}  // namespace archive
