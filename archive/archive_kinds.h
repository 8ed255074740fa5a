// Every kind of archive the program knows, one row each: how it is recognised, which reader
// lists it, how the report and the type menu name it, and which archiver programs work on it.
// Adding a kind is one reader file and one row here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "archive/archiver_tables.h"

namespace archive {

// Bytes read from a file for detection; a position beyond what was read matches no test.
struct Probe {
    uint8_t bytes[250] = {};
    size_t count = 0;

    int at(size_t i) const { return i < count ? bytes[i] : -1; }
    bool is(size_t i, char c) const { return at(i) == static_cast<uint8_t>(c); }
    // A word whose bytes were both read; -1 otherwise.
    int32_t word(size_t i) const { return i + 1 < count ? le16(bytes + i) : -1; }
    // An LZH method name at `i`: the letters l and h after its dash, or one of LArc's
    // methods, which carry "lz" instead.
    bool lzhMethodAt(size_t i) const;
};

using DirectoryReader = ReadResult (*)(ArchiveListing& listing, ByteSource& source,
                                       const std::string& fileName, int32_t archiveOffset);

struct ArchiveKind {
    ArchiveType type;
    std::string_view headerLabel;  // the report's "Archive file type"
    // The row of the type menu of create and transfer; "" when the kind is not offered there.
    std::string_view menuLabel;
    DirectoryReader read;  // nullptr: no reader (Executable)
    // The kind's mark at `at` of the probe: at 0 for an archive of its own, behind the image of
    // a self-extracting program otherwise. Kinds with a signature instead have none here.
    bool (*markAt)(const Probe& probe, size_t at);
    // The bytes that start an archive of the kind, checked by verifyAt where they matched:
    // such kinds are also sought through the first MiB of a program (a self-extractor's
    // archive may lie far behind its image, past resources the image does not declare).
    std::string_view signature;
    bool (*verifyAt)(ByteSource& source, int64_t at);
    // Some makers leave one byte between a program image and an archive of this kind.
    bool gapAfterImage;
    // The archiver rows; ArcPak's come from arcFamilyMenu instead. A row with empty texts goes
    // on to start nothing (DWC); none: the kind has no such archiver.
    std::optional<ArchiverCommand> add, extract, remove;
    std::string_view sfxProgram;  // the self-extracting-file maker, "" when none
    bool writable;                // an archiver can add to it and delete from it
};

// The rows in detection order.
std::span<const ArchiveKind> archiveKinds();
// The row of a type; nullptr for none.
const ArchiveKind* archiveKind(ArchiveType type);
// How far into a program detection seeks a signature.
inline constexpr int64_t signatureSearchLimit = int64_t{1024} * 1024;

// The kinds the type menu offers, in its order.
std::span<const ArchiveType> menuKinds();

}  // namespace archive
