#include <cinttypes>
#include <cstdio>

#include "archive/archive.h"

namespace archive {

namespace {

ArchiveHooks hooks;

void memoryChanged() {
    if (hooks.memoryChanged) hooks.memoryChanged();
}

std::string format(const char* pattern, auto... values) {
    int n = std::snprintf(nullptr, 0, pattern, values...);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::snprintf(text.data(), text.size() + 1, pattern, values...);
    return text;
}

// Compressed size as a share of the uncompressed size, in whole percent cut toward zero. With
// nothing packed, or nothing to compare against, there is no share: 0.
int64_t ratioPercent(int64_t uncompressedSize, int64_t compressedSize) {
    if (compressedSize <= 0 || uncompressedSize <= 0) return 0;
    return compressedSize * 100 / uncompressedSize;
}

}  // namespace

ArchiveHooks& archiveHooks() {
    return hooks;
}

std::string shownName(const std::string& storedName) {
    size_t slash = storedName.rfind('/');
    return slash == std::string::npos ? storedName : storedName.substr(slash + 1);
}

const char* archiveHeaderLabel(int type) {
    switch (type) {
        case ArcPak:
            return "ARC/PAK";
        case Zoo:
            return "ZOO";
        case Zip:
            return "ZIP";
        case Dwc:
            return "DWC";
        case Lzh:
            return "LZH";
        default:
            return "";
    }
}

void emptyListing(ArchiveListing& listing) {
    while (!listing.lines.empty()) {
        listing.lines.pop_back();
        listing.memberNames.pop_back();
        memoryChanged();
    }
    listing.lines.shrink_to_fit();
    listing.memberNames.shrink_to_fit();
    listing.moreMembers = false;
    listing.archiveOffset = 0;
    for (std::string& line : listing.headerLines) line.clear();
}

void writeListingHeader(ArchiveListing& listing, const std::string& headerLabel,
                        const std::string& fileName) {
    listing.headerLines[0] =
        format("  Archive file type: %s   Filename: %s\r\n", headerLabel.c_str(), fileName.c_str());
    listing.headerLines[1] =
        "  Filename        N-Size   Method     C-Size  Ratio   Date     Time   CRC\r\n";
    listing.headerLines[2] =
        "  --------        ------   ------     ------  -----   ----     ----   ---";
    if (!hooks.printHeaderText) return;
    hooks.printHeaderText("  Archive file type: " + headerLabel + "   Filename: ");
    (hooks.printHeaderName ? hooks.printHeaderName : hooks.printHeaderText)(fileName);
    hooks.printHeaderText("\r\n");
    hooks.printHeaderText(listing.headerLines[1]);
    hooks.printHeaderText(listing.headerLines[2]);
}

bool addListingLine(ArchiveListing& listing, const std::string& storedName,
                    int64_t uncompressedSize, int64_t compressedSize, const std::string& methodText,
                    const std::string& dateText, const std::string& timeText, uint16_t crc) {
    if (listing.full()) {
        listing.moreMembers = true;
        return false;
    }
    const std::string shown = shownName(storedName);
    const char* pattern = shown.size() <= 12 ? "%-12s  %8" PRId64 " %10s %8" PRId64 "  %3" PRId64
                                               "%%  %8s %8s %04X"
                                             : "%s\n              %8" PRId64 " %10s %8" PRId64
                                               "  %3" PRId64 "%%  %8s %8s %04X";
    listing.lines.push_back(format(pattern, shown.c_str(), uncompressedSize, methodText.c_str(),
                                   compressedSize, ratioPercent(uncompressedSize, compressedSize),
                                   dateText.c_str(), timeText.c_str(), unsigned{crc}));
    listing.memberNames.push_back(storedName);
    if (listing.memberTags.size() < listing.lines.size()) {
        listing.memberTags.resize(listing.lines.size(), memberUntagged);
    }
    memoryChanged();
    return true;
}

}  // namespace archive
