// Archive support: recognising an archive (also inside a self-extracting program), reading its
// directory straight from the member headers, and the one listing report of the program.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace archive {

// The order indexes every per-type table of the archiver commands; it is fixed.
enum ArchiveType : int16_t {
    archiveNone = -1,
    ArcPak = 0,
    Zoo = 1,
    Zip = 2,
    Dwc = 3,
    Lzh = 4,
    Executable = 5,  // only from quickArchiveCheck: a program, no archiver for it
};

// Header label of a type ("ARC/PAK", "ZOO", ...); "" for none and Executable.
const char* archiveHeaderLabel(int type);

inline constexpr int maxListingLines = 250;
inline constexpr uint8_t memberUntagged = ' ';
inline constexpr uint8_t memberTagged = 0xFB;

// The report of the archive listed last. Lines and names are kept whole (a long name makes a
// line of two rows); at most maxListingLines members are held.
struct ArchiveListing {
    std::vector<std::string> lines;        // report line per member, in archive order
    std::vector<std::string> memberNames;  // stored name (path part included) per line
    std::vector<uint8_t> memberTags;       // memberUntagged / memberTagged per line
    int16_t taggedMemberCount = 0;
    // The three header lines exactly as written to the screen (line ends included).
    std::array<std::string, 3> headerLines;
    // Set when the archive holds more members than the listing can take.
    bool moreMembers = false;
    int32_t archiveOffset = 0;  // where the listed archive's data starts in its file

    int16_t lineCount() const { return static_cast<int16_t>(lines.size()); }
    bool full() const { return lines.size() >= maxListingLines; }
};

// What the screen side of the program plugs in. Every hook may stay empty (tools, tests).
struct ArchiveHooks {
    // Write the header lines into the active kit window: the program's own text (line ends
    // included; kit::windowPuts) and the file name within it (every byte a glyph;
    // kit::windowPutsGlyphs). Without printHeaderName the name goes to printHeaderText.
    void (*printHeaderText)(const std::string& text) = nullptr;
    void (*printHeaderName)(const std::string& name) = nullptr;
    // Shows a one-line failure and waits for a key (messageAndWait).
    void (*messageAndWait)(const std::string& text) = nullptr;
    // Called after the listing took or released memory (showFreeMemory).
    void (*memoryChanged)() = nullptr;
};
ArchiveHooks& archiveHooks();

// Releases every line and name and sets the line count to 0; tags are left to their owner.
void emptyListing(ArchiveListing& listing);

// Empties the listing, detects the type and runs its directory reader. Returns the type, or
// archiveNone when the file is no archive of a known kind or its reader failed (lines added
// before the failure stay).
int listArchive(ArchiveListing& listing, const std::string& fileName);

// Looks at the first 250 bytes (and 10 bytes at the end of a program image). Returns ArcPak to
// Lzh with the archive's start in archiveOffset, or archiveNone.
int detectArchiveType(const std::string& fileName, int32_t& archiveOffset);

// Cheap test of the first 9 bytes of `fullName`: ArcPak..Executable; a readable file without a
// mark is Dwc. archiveNone when the file cannot be opened or read.
int quickArchiveCheck(const std::string& fullName);

void writeListingHeader(ArchiveListing& listing, const std::string& headerLabel,
                        const std::string& fileName);

// The part of a stored name the report line shows: the text after its last '/'. A report line
// starts with it (raw bytes from the archive), followed by '\n' when it is longer than 12.
std::string shownName(const std::string& storedName);

// Appends one report line and its stored name. Sizes are the archive's unsigned 32-bit fields.
// Returns false (and sets moreMembers) when the listing is full; nothing is stored then.
bool addListingLine(ArchiveListing& listing, const std::string& storedName,
                    int64_t uncompressedSize, int64_t compressedSize, const std::string& methodText,
                    const std::string& dateText, const std::string& timeText, uint16_t crc);

// "mm-dd-yy" with the year counted from 1900 (2001 gives 101), and "hh:mm:ss".
std::string dosDateText(uint16_t date);
std::string dosTimeText(uint16_t time);

// The directory readers. Each returns a negative value on failure, 0 or more on success.
int readArcDirectory(ArchiveListing& listing, const std::string& fileName, int32_t archiveOffset);
int readZooDirectory(ArchiveListing& listing, const std::string& fileName, int32_t archiveOffset);
int readZipDirectory(ArchiveListing& listing, const std::string& fileName, int32_t archiveOffset);
int readLzhDirectory(ArchiveListing& listing, const std::string& fileName, int32_t archiveOffset);
int readDwcDirectory(ArchiveListing& listing, const std::string& fileName);

}  // namespace archive
