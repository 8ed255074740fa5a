#include "archive/archive_kinds.h"

#include <array>

namespace archive {

bool Probe::lzhMethodAt(size_t i) const {
    if (is(i + 1, 'l') && is(i + 2, 'h')) return true;
    return is(i, '-') && is(i + 1, 'l') && is(i + 2, 'z') &&
           (is(i + 3, 's') || is(i + 3, '4') || is(i + 3, '5')) && is(i + 4, '-');
}

namespace {

bool arcMark(const Probe& b, size_t at) {
    return b.is(at, 0x1A);
}
bool zipMark(const Probe& b, size_t at) {
    return b.is(at, 'P');
}
bool zooMark(const Probe& b, size_t at) {
    return b.is(at, 'Z');
}
bool lzhMark(const Probe& b, size_t at) {
    return b.lzhMethodAt(at + 2);
}
// DWC has no mark at its start: its trailer is sought at the end of the file.
bool noMark(const Probe&, size_t) {
    return false;
}

// The order is the order of detection: the first row whose mark matches decides.
const std::array<ArchiveKind, 6> kinds = {{
    {ArchiveType::ArcPak, "ARC/PAK", "  ARC/PAK  ", readArcDirectory, arcMark, false, std::nullopt,
     std::nullopt, std::nullopt, "", true},
    {ArchiveType::Zip, "ZIP", "    ZIP    ", readZipDirectory, zipMark, true,
     ArchiverCommand{"PKZIP", "-a"}, ArchiverCommand{"PKUNZIP", "-x"},
     ArchiverCommand{"PKZIP", "-d"}, "ZIP2EXE", true},
    {ArchiveType::Zoo, "ZOO", "    ZOO    ", readZooDirectory, zooMark, false,
     ArchiverCommand{"ZOO", "a"}, ArchiverCommand{"ZOO", "e"}, ArchiverCommand{"ZOO", "D"}, "SEZ",
     true},
    {ArchiveType::Lzh, "LZH", "    LZH    ", readLzhDirectory, lzhMark, true,
     ArchiverCommand{"LHARC", "A"}, ArchiverCommand{"LHARC", "X"}, ArchiverCommand{"LHARC", "D"},
     "LHARC S", true},
    {ArchiveType::Dwc, "DWC", " DWC (N/A) ", readDwcDirectory, noMark, false,
     ArchiverCommand{"", ""}, ArchiverCommand{"", ""}, ArchiverCommand{"", ""}, "", false},
    {ArchiveType::Executable, "", "", nullptr, noMark, false, std::nullopt, std::nullopt,
     std::nullopt, "", false},
}};

// The type menu keeps the order its users know.
const std::array<ArchiveType, 5> menu = {ArchiveType::ArcPak, ArchiveType::Zoo, ArchiveType::Zip,
                                         ArchiveType::Dwc, ArchiveType::Lzh};

}  // namespace

std::span<const ArchiveKind> archiveKinds() {
    return kinds;
}

const ArchiveKind* archiveKind(ArchiveType type) {
    for (const ArchiveKind& kind : kinds) {
        if (kind.type == type) return &kind;
    }
    return nullptr;
}

std::span<const ArchiveType> menuKinds() {
    return menu;
}

const char* archiveHeaderLabel(ArchiveType type) {
    const ArchiveKind* kind = archiveKind(type);
    return kind ? kind->headerLabel.data() : "";
}

}  // namespace archive
