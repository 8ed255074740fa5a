/*
 * Holds the table that ties each archive type to its recognition test, directory reader, labels
 * and archiver commands. Arj and Rar carry a signature and a function that checks it in the file;
 * the other rows have a mark test on the probed bytes. Lookups by type scan the rows, since these
 * stand in detection order and not in the order of the enum's values.
 */
#include "archive/archive_kinds.h"

#include <array>

#include "archive/arj_header.h"
#include "archive/rar_mark.h"

namespace archive {

bool Probe::lzhMethodAt(size_t i) const {
    // These two letters decide whatever surrounds them, while an lz name needs both dashes and the
    // right character between: -lz5- passes, -lz2- does not.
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
    // The method name follows two header bytes, so with at 0 the letters of -lh5- are sought at 3
    // and 4.
    return b.lzhMethodAt(at + 2);
}
// DWC has no mark at its start: its trailer is sought at the end of the file.
bool noMark(const Probe&, size_t) {
    return false;
}

bool arjAt(ByteSource& source, int64_t at) {
    // Reads the whole main header and checks its CRC-32, which moves the file's position; seek
    // again before reading on.
    return isArjMainHeaderAt(source, at);
}
bool rarAt(ByteSource& source, int64_t at) {
    return isRarArchiveAt(source, at);
}

// The order is the order of detection: the first row whose mark matches decides.
const std::array<ArchiveKind, 8> kinds = {{
    {ArchiveType::ArcPak, "ARC/PAK", "  ARC/PAK  ", readArcDirectory, arcMark, "", nullptr, false,
     std::nullopt, std::nullopt, std::nullopt, "", true},
    {ArchiveType::Zip, "ZIP", "    ZIP    ", readZipDirectory, zipMark, "", nullptr, true,
     ArchiverCommand{"PKZIP", "-a"}, ArchiverCommand{"PKUNZIP", "-x"},
     ArchiverCommand{"PKZIP", "-d"}, "ZIP2EXE", true},
    {ArchiveType::Zoo, "ZOO", "    ZOO    ", readZooDirectory, zooMark, "", nullptr, false,
     ArchiverCommand{"ZOO", "a"}, ArchiverCommand{"ZOO", "e"}, ArchiverCommand{"ZOO", "D"}, "SEZ",
     true},
    {ArchiveType::Lzh, "LZH", "    LZH    ", readLzhDirectory, lzhMark, "", nullptr, true,
     ArchiverCommand{"LHARC", "A"}, ArchiverCommand{"LHARC", "X"}, ArchiverCommand{"LHARC", "D"},
     "LHARC S", true},
    {ArchiveType::Arj, "ARJ", "    ARJ    ", readArjDirectory, nullptr, "\x60\xEA", arjAt, false,
     ArchiverCommand{"ARJ", "a"}, ArchiverCommand{"ARJ", "e"}, ArchiverCommand{"ARJ", "d"}, "",
     true},
    {ArchiveType::Rar, "RAR", "", readRarDirectory, nullptr, "Rar!\x1A\x07", rarAt, false,
     ArchiverCommand{"RAR", "a"}, ArchiverCommand{"RAR", "e"}, ArchiverCommand{"RAR", "d"}, "",
     false},
    {ArchiveType::Dwc, "DWC", " DWC (N/A) ", readDwcDirectory, noMark, "", nullptr, false,
     ArchiverCommand{"", ""}, ArchiverCommand{"", ""}, ArchiverCommand{"", ""}, "", false},
    {ArchiveType::Executable, "", "", nullptr, noMark, "", nullptr, false, std::nullopt,
     std::nullopt, std::nullopt, "", false},
}};

// The type menu keeps the order its users know.
const std::array<ArchiveType, 6> menu = {ArchiveType::ArcPak, ArchiveType::Zoo, ArchiveType::Zip,
                                         ArchiveType::Dwc,    ArchiveType::Lzh, ArchiveType::Arj};

}  // namespace

std::span<const ArchiveKind> archiveKinds() {
    // Arj and Rar have no markAt, the other rows no verifyAt and Executable no reader, so test a
    // pointer before calling through it.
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
    // data() serves as a C string only because the labels are whole literals; a view cut from a
    // longer text would run on.
    return kind ? kind->headerLabel.data() : "";
}

}  // namespace archive
