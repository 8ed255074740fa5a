// Archive support: recognising an archive (also inside a self-extracting program), reading its
// directory straight from the member headers, and the one listing report of the program.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive/byte_source.h"

namespace archive {

// The kinds of archive; each one is a row of the table in archive_kinds.h.
enum class ArchiveType : int16_t {
    none = -1,
    ArcPak = 0,
    Zoo = 1,
    Zip = 2,
    Dwc = 3,
    Lzh = 4,
    Executable = 5,  // only from quickArchiveCheck: a program, no archiver for it
    Arj = 6,
    Rar = 7,
};

// Header label of a type ("ARC/PAK", "ZOO", ...); "" for none and Executable.
const char* archiveHeaderLabel(ArchiveType type);

inline constexpr uint8_t memberUntagged = ' ';
inline constexpr uint8_t memberTagged = 0xFB;

// A member's stamp as calendar fields (the year whole: 1980, 2001). All zero when the
// archive's stamp cannot be read as a date.
struct MemberTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
};
// From DOS date and time words (years from 1980, seconds in 2-second steps).
MemberTime dosMemberTime(uint16_t date, uint16_t time);
// From seconds since 1970, as local time.
MemberTime unixMemberTime(uint32_t seconds);

// What a directory reader learns of one member; the report line is made from it.
struct MemberRecord {
    std::string storedName;  // as stored, path part included
    int64_t uncompressedSize = 0;
    int64_t compressedSize = 0;
    std::string methodText;  // the method column, ten characters
    MemberTime time;
    // The CRC column: the member's CRC-16, or the low half of its CRC-32 (ZIP, ARJ, RAR).
    uint16_t crc = 0;
};

// What the screen side of the program plugs into a listing, like config::Services. Every
// function may stay empty (tools, tests).
struct ArchiveHooks {
    // Write the header lines into the active kit window: the program's own text (line ends
    // included; kit::windowPuts) and the file name within it (every byte a glyph;
    // kit::windowPutsGlyphs). Without printHeaderName the name goes to printHeaderText.
    std::function<void(const std::string& text)> printHeaderText;
    std::function<void(const std::string& name)> printHeaderName;
    // Shows a one-line failure and waits for a key (messageAndWait).
    std::function<void(const std::string& text)> messageAndWait;
    // Memory for one line and its name: reserve before they are stored (false: the budget
    // holds no more, nothing is stored and the listing takes no further member), release
    // after they are gone (guardedRelease and showFreeMemory). Either may stay empty.
    std::function<bool(uint64_t bytes)> reserveMemory;
    std::function<void(uint64_t bytes)> releaseMemory;
};

// The report of the archive listed last. Lines and names are kept whole (a long name makes a
// line of two rows); every member is held, as far as the memory reservations allow.
struct ArchiveListing {
    std::vector<std::string> lines;        // report line per member, in archive order
    std::vector<std::string> memberNames;  // stored name (path part included) per line
    std::vector<MemberRecord> members;     // what each line was made from
    std::vector<uint8_t> memberTags;       // memberUntagged / memberTagged per line
    int taggedMemberCount = 0;
    // The three header lines exactly as written to the screen (line ends included), and the
    // kind's label and file name of the first, to show the header again.
    std::array<std::string, 3> headerLines;
    std::string headerLabel, headerFileName;
    // Set when a member could not be held (its memory refused): the listing shows the members
    // before it, and takes none after it.
    bool moreMembers = false;
    int32_t archiveOffset = 0;  // where the listed archive's data starts in its file
    ArchiveHooks hooks;         // set by the listing's owner; kept over emptying

    int lineCount() const { return static_cast<int>(lines.size()); }
};

// Releases every line and name and sets the line count to 0; tags are left to their owner.
void emptyListing(ArchiveListing& listing);

// How a directory reader ended. A reader that finds no archive of its kind, or cannot read
// it, fails; one that lists and then meets something it cannot go past says why it stopped.
struct ReadResult {
    bool listed = true;
    std::string stopReason;  // "" when the walk reached the archive's end

    static ReadResult complete() { return {}; }
    static ReadResult stopped(std::string reason) { return {true, std::move(reason)}; }
    static ReadResult failed(std::string reason) { return {false, std::move(reason)}; }
};

// Empties the listing, detects the type and runs its directory reader. Returns the type, or
// ArchiveType::none when the file is no archive of a known kind or its reader failed (lines
// added before the failure stay).
ArchiveType listArchive(ArchiveListing& listing, const std::string& fileName);
// The same on bytes already opened; `fileName` is what the header shows. `result`, when given,
// receives how the reader ended.
ArchiveType listArchive(ArchiveListing& listing, ByteSource& source, const std::string& fileName,
                        ReadResult* result = nullptr);

// Looks at the first 250 bytes (and the bytes at the end of a program image). Returns the type
// with the archive's start in archiveOffset, or ArchiveType::none. A critical error is shown
// with hooks.messageAndWait.
ArchiveType detectArchiveType(const std::string& fileName, int32_t& archiveOffset,
                              const ArchiveHooks& hooks = {});
ArchiveType detectArchiveType(ByteSource& source, int32_t& archiveOffset);
// Opens an archive for reading; false when it cannot be opened. A critical error is shown with
// hooks.messageAndWait.
bool openArchiveFile(ByteSource& file, const std::string& fileName, const ArchiveHooks& hooks);

// Cheap test of the first bytes of `fullName`: a kind, or Executable; a readable file without a
// mark is Dwc. ArchiveType::none when the file cannot be opened or read.
ArchiveType quickArchiveCheck(const std::string& fullName);

// Shows the stored header through the hooks again (after a resize, in a window of another
// width), its column titles over a name column of `nameCells` (12 as the report has it; a
// wider one moves the titles right with the figures under them).
void showListingHeader(const ArchiveListing& listing, int nameCells = 12);
void writeListingHeader(ArchiveListing& listing, const std::string& headerLabel,
                        const std::string& fileName);

// The part of a stored name the report line shows, the name extraction lands it under: the text
// after its last '/' or '\', a drive ("C:") dropped. A report line
// starts with it (raw bytes from the archive), followed by '\n' when it is longer than 12.
std::string shownName(const std::string& storedName);

// Appends one member: its report line, stored name and record. Returns false (and sets
// moreMembers) when its memory is refused, or was refused for an earlier member; nothing is
// stored then.
bool addListingLine(ArchiveListing& listing, const MemberRecord& member);

// The report line of a member: the shown name, then the figures; a shown name longer than 12
// takes a row of its own ("name\n" and 14 blanks before the figures).
std::string reportLine(const MemberRecord& member);
// Compressed size as a share of the uncompressed size, in whole percent cut toward zero. With
// nothing packed, or nothing to compare against, there is no share: 0.
int64_t ratioPercent(int64_t uncompressedSize, int64_t compressedSize);
// A size in its column of the report, right-aligned in reportSizeWidth characters; one too
// wide is shown in K, M, G or T as the file windows show theirs (5 GiB: "5242880K").
inline constexpr size_t reportSizeWidth = 8;
std::string reportSizeText(int64_t size);
// The columns after the name: sizes, method, ratio, date, time and CRC. A ratio too wide for
// its three digits shows maxRatioShown.
inline constexpr int64_t maxRatioShown = 999;
std::string reportFigures(const MemberRecord& member);
// "mm-dd-yy" (the year within its century, so 2001 gives 01) and "hh:mm:ss".
std::string memberDateText(const MemberTime& time);
std::string memberTimeText(const MemberTime& time);

// The directory readers, each on the bytes of its archive, which starts at archiveOffset (a
// self-extracting program carries it behind its code); `fileName` is what the header shows.
ReadResult readArcDirectory(ArchiveListing& listing, ByteSource& source,
                            const std::string& fileName, int32_t archiveOffset);
ReadResult readZooDirectory(ArchiveListing& listing, ByteSource& source,
                            const std::string& fileName, int32_t archiveOffset);
ReadResult readZipDirectory(ArchiveListing& listing, ByteSource& source,
                            const std::string& fileName, int32_t archiveOffset);
ReadResult readLzhDirectory(ArchiveListing& listing, ByteSource& source,
                            const std::string& fileName, int32_t archiveOffset);
// DWC finds its directory from the end of the file; it takes no offset.
ReadResult readDwcDirectory(ArchiveListing& listing, ByteSource& source,
                            const std::string& fileName, int32_t archiveOffset);
ReadResult readArjDirectory(ArchiveListing& listing, ByteSource& source,
                            const std::string& fileName, int32_t archiveOffset);
ReadResult readRarDirectory(ArchiveListing& listing, ByteSource& source,
                            const std::string& fileName, int32_t archiveOffset);

}  // namespace archive
