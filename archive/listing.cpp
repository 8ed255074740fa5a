/*
 * Turns member records into the text lines of a report and keeps both in the listing.
 * addListingLine formats a record, charges its size to the reserveMemory hook and appends line,
 * stored name and record together, so the three lists share one index. emptyListing takes them off
 * again and releases the same amounts. The header is stored apart from the lines and printed
 * through its own hooks.
 */
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "archive/archive.h"

namespace archive {

namespace {

// What a line and its name take, as they were charged.
uint64_t pairSize(const std::string& line, const std::string& name) {
    // Reserving and releasing both use this sum, so the charges balance: a line of 70 characters
    // with a name of 12 costs 71 + 13 = 84.
    return line.size() + 1 + name.size() + 1;
}

// The first snprintf only measures. The second gets size() + 1 because it also writes a
// terminating null, which lands on the string's own. A formatting error gives an empty text.
std::string format(const char* pattern, auto... values) {
    int n = std::snprintf(nullptr, 0, pattern, values...);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::snprintf(text.data(), text.size() + 1, pattern, values...);
    return text;
}

}  // namespace

// The compressed size as a percentage of the original, rounded down: 500 bytes packed into 200
// give 200 * 100 / 500 = 40. An empty member gives 0, which also keeps the division from meeting a
// zero.
int64_t ratioPercent(int64_t uncompressedSize, int64_t compressedSize) {
    if (compressedSize <= 0 || uncompressedSize <= 0) return 0;
    if (compressedSize <= INT64_MAX / 100) return compressedSize * 100 / uncompressedSize;
    // ZIP64 sizes may pass what the product can hold.
    const long double ratio =
        static_cast<long double>(compressedSize) * 100 / static_cast<long double>(uncompressedSize);
    // Converting a floating value that int64_t cannot hold is undefined, so it is capped first.
    return ratio >= static_cast<long double>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(ratio);
}

// "DIR\A.TXT" and "C:A.TXT" both give "A.TXT". The drive needs its own step only when there is no
// separator, since the cut at the last one removes it too. A name ending in a separator gives an
// empty text.
std::string shownName(const std::string& storedName) {
    // The name an unpacker lands the member under: DOS archivers stored '\' paths and drives.
    size_t slash = storedName.find_last_of("/\\");
    std::string last = slash == std::string::npos ? storedName : storedName.substr(slash + 1);
    if (slash == std::string::npos && last.size() >= 2 && last[1] == ':' &&
        ((last[0] >= 'A' && last[0] <= 'Z') || (last[0] >= 'a' && last[0] <= 'z'))) {
        last.erase(0, 2);
    }
    return last;
}

// Entries go one by one so that each releases what it was charged. memberTags is not touched, so
// the tags keep their places when the listing is filled again.
void emptyListing(ArchiveListing& listing) {
    while (!listing.lines.empty()) {
        uint64_t size = pairSize(listing.lines.back(), listing.memberNames.back());
        listing.lines.pop_back();
        listing.memberNames.pop_back();
        listing.members.pop_back();
        if (listing.hooks.releaseMemory) listing.hooks.releaseMemory(size);
    }
    listing.lines.shrink_to_fit();
    listing.memberNames.shrink_to_fit();
    listing.members.shrink_to_fit();
    listing.moreMembers = false;
    listing.archiveOffset = 0;
    for (std::string& line : listing.headerLines) line.clear();
}

// The label and file name are also kept on their own, so that showListingHeader can print the name
// through a separate hook.
void writeListingHeader(ArchiveListing& listing, const std::string& headerLabel,
                        const std::string& fileName) {
    listing.headerLines[0] =
        format("  Archive file type: %s   Filename: %s\r\n", headerLabel.c_str(), fileName.c_str());
    listing.headerLines[1] =
        "  Filename        N-Size   Method     C-Size  Ratio   Date     Time   CRC\r\n";
    listing.headerLines[2] =
        "  --------        ------   ------     ------  -----   ----     ----   ---";
    listing.headerLabel = headerLabel;
    listing.headerFileName = fileName;
    showListingHeader(listing);
}

void showListingHeader(const ArchiveListing& listing, int nameCells) {
    const ArchiveHooks& hooks = listing.hooks;
    if (!hooks.printHeaderText) return;
    hooks.printHeaderText("  Archive file type: " + listing.headerLabel + "   Filename: ");
    (hooks.printHeaderName ? hooks.printHeaderName : hooks.printHeaderText)(listing.headerFileName);
    hooks.printHeaderText("\r\n");
    // The titles after "Filename" and its dashes stand over their figures.
    constexpr size_t nameTitleEnd = 10;
    // The stored titles are laid out for names of 12 cells. With nameCells at 20, eight blanks go
    // in after "Filename" and the later titles move right by as much.
    const std::string wider(static_cast<size_t>(nameCells > 12 ? nameCells - 12 : 0), ' ');
    for (size_t line : {1u, 2u}) {
        std::string text = listing.headerLines[line];
        if (!wider.empty() && text.size() > nameTitleEnd) text.insert(nameTitleEnd, wider);
        hooks.printHeaderText(text);
    }
}

std::string memberDateText(const MemberTime& time) {
    return format("%02d-%02d-%02d", time.month, time.day, time.year % 100);
}

std::string memberTimeText(const MemberTime& time) {
    return format("%02d:%02d:%02d", time.hour, time.minute, time.second);
}

std::string reportSizeText(int64_t size) {
    // The file windows' rule: a figure too wide is divided by 1024 until it fits, K to T.
    static const char units[] = "KMGT";
    std::string text = std::to_string(size);
    // Each division drops the remainder: 5000000 becomes 4882K and, if that is still too wide, 4M.
    // Zero and negative sizes are not scaled.
    for (int unit = 0; text.size() > reportSizeWidth && size > 0 && unit < 4; ++unit) {
        size /= 1024;
        text = std::to_string(size) + units[unit];
    }
    if (text.size() < reportSizeWidth) text.insert(0, reportSizeWidth - text.size(), ' ');
    return text;
}

std::string reportFigures(const MemberRecord& m) {
    // A declared size can make any share: the column holds three digits.
    const int64_t ratio =
        std::min<int64_t>(ratioPercent(m.uncompressedSize, m.compressedSize), maxRatioShown);
    return format("%s %10s %s  %3" PRId64 "%%  %8s %8s %04X",
                  reportSizeText(m.uncompressedSize).c_str(), m.methodText.c_str(),
                  reportSizeText(m.compressedSize).c_str(), ratio, memberDateText(m.time).c_str(),
                  memberTimeText(m.time).c_str(), unsigned{m.crc});
}

// A longer name takes a line of its own and the figures go below it, indented by 14 (12 for the
// name, 2 blanks) to stay in their columns. One entry can therefore hold a line break.
std::string reportLine(const MemberRecord& member) {
    const std::string shown = shownName(member.storedName);
    const char* pattern = shown.size() <= 12 ? "%-12s  %s" : "%s\n              %s";
    return format(pattern, shown.c_str(), reportFigures(member).c_str());
}

bool addListingLine(ArchiveListing& listing, const MemberRecord& member) {
    // A smaller member after a refused one would leave a gap in the listing.
    if (listing.moreMembers) return false;
    std::string line = reportLine(member);
    // Memory is reserved before anything is appended, so a refusal leaves the lists as they were.
    // It also sets moreMembers, which refuses later members until emptyListing clears it.
    if (listing.hooks.reserveMemory &&
        !listing.hooks.reserveMemory(pairSize(line, member.storedName))) {
        listing.moreMembers = true;
        return false;
    }
    listing.lines.push_back(std::move(line));
    listing.memberNames.push_back(member.storedName);
    listing.members.push_back(member);
    // The tags only grow here, so those set before a relisting survive.
    if (listing.memberTags.size() < listing.lines.size()) {
        listing.memberTags.resize(listing.lines.size(), memberUntagged);
    }
    return true;
}

}  // namespace archive
