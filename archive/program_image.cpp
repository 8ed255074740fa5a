// A Windows program keeps a DOS stub whose MZ header measures the stub alone; the real image
// follows the header that offset 0x3C names. Its end is the furthest byte its own tables
// account for.
#include "archive/program_image.h"

#include <algorithm>
#include <vector>

namespace archive {

namespace {

constexpr int64_t noImage = -1;

bool readAt(ByteSource& file, int64_t at, uint8_t* bytes, size_t count) {
    return at >= 0 && file.seek(at) && file.read(bytes, count) == count;
}

int64_t dosImageEnd(const uint8_t* head, size_t count) {
    if (count < 6) return noImage;
    const int64_t pages = le16(head + 4), lastPage = le16(head + 2);
    // A last-page count of 0 means the last page is full.
    return lastPage == 0 ? pages * 512 : (pages - 1) * 512 + lastPage;
}

// PE: the section table; the last section's raw data ends the image.
int64_t peImageEnd(ByteSource& file, int64_t peAt) {
    uint8_t coff[24];
    if (!readAt(file, peAt, coff, sizeof coff)) return noImage;
    const size_t sections = le16(coff + 6);
    const int64_t tableAt = peAt + 24 + le16(coff + 20);
    int64_t end = tableAt + static_cast<int64_t>(sections) * 40;
    uint8_t section[40];
    for (size_t i = 0; i < sections; ++i) {
        if (!readAt(file, tableAt + static_cast<int64_t>(i) * 40, section, sizeof section)) {
            return noImage;
        }
        const uint32_t rawSize = le32(section + 16);
        if (rawSize != 0) end = std::max(end, int64_t{le32(section + 20)} + rawSize);
    }
    return end;
}

// NE: segments (with their relocation records), resources and the non-resident names.
int64_t neImageEnd(ByteSource& file, int64_t neAt) {
    uint8_t h[64];
    if (!readAt(file, neAt, h, sizeof h)) return noImage;
    const size_t segments = le16(h + 0x1C);
    const int shift = le16(h + 0x32);
    const int64_t segmentsAt = neAt + le16(h + 0x22);
    const int64_t resourcesAt = neAt + le16(h + 0x24);
    const int64_t residentNamesAt = neAt + le16(h + 0x26);
    if (shift > 16) return noImage;
    int64_t end = std::max(neAt + int64_t{sizeof h}, int64_t{le32(h + 0x2C)} + le16(h + 0x20));
    end = std::max(end, segmentsAt + static_cast<int64_t>(segments) * 8);
    uint8_t entry[8];
    for (size_t i = 0; i < segments; ++i) {
        if (!readAt(file, segmentsAt + static_cast<int64_t>(i) * 8, entry, sizeof entry)) {
            return noImage;
        }
        const int64_t at = int64_t{le16(entry)} << shift;
        if (at == 0) continue;  // no data in the file
        int64_t segmentEnd = at + (le16(entry + 2) == 0 ? 65536 : le16(entry + 2));
        uint8_t relocations[2];
        if ((le16(entry + 4) & 0x0100) != 0 && readAt(file, segmentEnd, relocations, 2)) {
            segmentEnd += 2 + int64_t{le16(relocations)} * 8;
        }
        end = std::max(end, segmentEnd);
    }
    // The resource table lies between its offset and the resident names.
    if (residentNamesAt > resourcesAt + 2) {
        std::vector<uint8_t> table(static_cast<size_t>(residentNamesAt - resourcesAt));
        if (!readAt(file, resourcesAt, table.data(), table.size())) return noImage;
        const int resourceShift = le16(table.data());
        if (resourceShift > 16) return noImage;
        size_t at = 2;
        while (at + 8 <= table.size() && le16(table.data() + at) != 0) {
            const size_t resources = le16(table.data() + at + 2);
            at += 8;
            for (size_t i = 0; i < resources && at + 12 <= table.size(); ++i, at += 12) {
                const int64_t start = int64_t{le16(table.data() + at)} << resourceShift;
                const int64_t length = int64_t{le16(table.data() + at + 2)} << resourceShift;
                end = std::max(end, start + length);
            }
        }
    }
    return end;
}

// A Windows image behind a DOS stub, or the stub itself when none is named.
int64_t mzImageEnd(ByteSource& file, const uint8_t* head, size_t count) {
    if (count >= 0x40) {
        const int64_t windowsAt = le32(head + 0x3C);
        uint8_t mark[4];
        if (windowsAt >= 0x40 && readAt(file, windowsAt, mark, sizeof mark)) {
            if (mark[0] == 'P' && mark[1] == 'E' && mark[2] == 0 && mark[3] == 0) {
                return peImageEnd(file, windowsAt);
            }
            if (mark[0] == 'N' && mark[1] == 'E') return neImageEnd(file, windowsAt);
        }
    }
    return dosImageEnd(head, count);
}

// ELF (little-endian): the section table comes last, so a ZIP appended to it (unzipsfx and
// zip -A, what ZIP2EXE makes here) starts there.
int64_t elfImageEnd(const uint8_t* b, size_t count) {
    if (count < 6 || b[5] != 1) return noImage;
    uint64_t tableStart = 0, entrySize = 0, entries = 0;
    if (b[4] == 2 && count >= 0x40) {
        tableStart = le64(b + 0x28);
        entrySize = le16(b + 0x3A);
        entries = le16(b + 0x3C);
    } else if (b[4] == 1 && count >= 0x34) {
        tableStart = le32(b + 0x20);
        entrySize = le16(b + 0x2E);
        entries = le16(b + 0x30);
    } else {
        return noImage;
    }
    if (tableStart == 0 || tableStart > INT32_MAX) return noImage;
    return static_cast<int64_t>(tableStart + entrySize * entries);
}

}  // namespace

int32_t programImageEnd(ByteSource& file, const uint8_t* head, size_t count) {
    int64_t end = noImage;
    if (count >= 2 && head[0] == 'M' && head[1] == 'Z') {
        end = mzImageEnd(file, head, count);
    } else if (count >= 4 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' &&
               head[3] == 'F') {
        end = elfImageEnd(head, count);
    }
    return end < 0 || end > INT32_MAX ? -1 : static_cast<int32_t>(end);
}

}  // namespace archive
