#include "archive/zip_central.h"

#include <algorithm>

namespace archive {

namespace {

constexpr size_t endRecordLength = 22;
constexpr size_t centralRecordLength = 46;
constexpr int64_t longestComment = 65535;

bool signatureAt(ArchiveFile& file, int64_t at, uint8_t third, uint8_t fourth) {
    uint8_t s[4];
    return file.seek(at) && file.read(s, 4) == 4 && s[0] == 'P' && s[1] == 'K' && s[2] == third &&
           s[3] == fourth;
}

// The records from `start` up to the end record; local header offsets are counted from `base`.
std::vector<ZipCentralRecord> readRecords(ArchiveFile& file, int64_t start, int64_t endRecordAt,
                                          int64_t base) {
    std::vector<ZipCentralRecord> records;
    int64_t at = start;
    uint8_t r[centralRecordLength];
    while (at + static_cast<int64_t>(centralRecordLength) <= endRecordAt) {
        if (!file.seek(at) || file.read(r, sizeof r) != sizeof r) break;
        if (r[0] != 'P' || r[1] != 'K' || r[2] != 1 || r[3] != 2) break;
        records.push_back({base + le32(r + 42), le32(r + 16), le32(r + 20), le32(r + 24)});
        at +=
            static_cast<int64_t>(centralRecordLength) + le16(r + 28) + le16(r + 30) + le16(r + 32);
    }
    std::sort(records.begin(), records.end(),
              [](const ZipCentralRecord& a, const ZipCentralRecord& b) {
                  return a.localHeaderAt < b.localHeaderAt;
              });
    return records;
}

// The directory an end record at `endRecordAt` names, or nothing when none stands there.
bool readDirectoryOf(ArchiveFile& file, const uint8_t* end, int64_t endRecordAt,
                     int64_t archiveOffset, std::vector<ZipCentralRecord>& records) {
    const int64_t size = le32(end + 12);
    const int64_t offset = le32(end + 16);
    // Where the directory really is: just before the end record; else its offset counted
    // from the archive's start, or from the file's start (a self-extracting program whose
    // offsets were adjusted).
    const int64_t starts[] = {endRecordAt - size, archiveOffset + offset, offset};
    for (int64_t start : starts) {
        if (start < archiveOffset || start > endRecordAt) continue;
        if (!signatureAt(file, start, 1, 2)) continue;
        records = readRecords(file, start, endRecordAt, start - offset);
        return true;
    }
    return false;
}

}  // namespace

std::vector<ZipCentralRecord> readZipCentralDirectory(ArchiveFile& file, int64_t archiveOffset) {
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
