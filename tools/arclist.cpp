// arclist [--records] FILE...: lists archives the way zorbel's archive contents window reads
// them. Per file the detected type and offset, the three header lines, then each report line
// followed by the member's stored name on a line of its own, indented by a tab. With
// --records, instead of the header and report lines, one line per member record with its
// fields separated by tabs: stored name, size, compressed size, method column, date
// (YYYY-MM-DD), time, CRC column.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "archive/archive.h"
#include "platform/dos/dos.h"

namespace {

// Names come from the archive: control bytes are shown as \xNN, never sent to the terminal.
// That includes the C1 controls 0x80 to 0x9F, which 8-bit terminals act on (0x9B starts a
// control sequence on the Linux console outside UTF-8).
std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// The header lines hold the file name as given; their CR LF ends become plain line ends.
std::string headerText(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return escaped(line);
}

// The report line of a member, laid out from its record as the listing lays it out (the
// columns counted on the raw name); only the name is escaped.
std::string reportText(const archive::MemberRecord& member) {
    const std::string shown = archive::shownName(member.storedName);
    std::string gap =
        shown.size() <= 12 ? std::string(14 - shown.size(), ' ') : "\n" + std::string(14, ' ');
    return escaped(shown) + gap + archive::reportFigures(member);
}

// Names are escaped, so a tab inside one never splits the fields.
std::string recordText(const archive::MemberRecord& m) {
    char fields[160];
    std::snprintf(fields, sizeof fields,
                  "\t%" PRId64 "\t%" PRId64 "\t%s\t%04d-%02d-%02d\t%02d:%02d:%02d\t%04X",
                  m.uncompressedSize, m.compressedSize, escaped(m.methodText).c_str(), m.time.year,
                  m.time.month, m.time.day, m.time.hour, m.time.minute, m.time.second,
                  unsigned{m.crc});
    return escaped(m.storedName) + fields;
}

std::string dosNameOf(const std::string& argument) {
    if (!argument.empty() && argument[0] == '/') return dos::dosPathFromHost(argument);
    return argument;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    bool records = argc > 1 && std::string(argv[1]) == "--records";
    if (records) ++first;
    if (argc <= first) {
        std::fprintf(stderr, "usage: arclist [--records] FILE...\n");
        return 2;
    }
    std::string error;
    if (!dos::initDrives(error)) {
        std::fprintf(stderr, "arclist: %s\n", error.c_str());
        return 2;
    }
    int failures = 0;
    archive::ArchiveListing listing;
    for (int i = first; i < argc; ++i) {
        const std::string name = dosNameOf(argv[i]);
        const archive::ArchiveType type =
            name.empty() ? archive::ArchiveType::none : archive::listArchive(listing, name);
        std::printf("== %s\ntype: %s (%d)  offset: %d\n", escaped(argv[i]).c_str(),
                    type == archive::ArchiveType::none ? "none" : archive::archiveHeaderLabel(type),
                    static_cast<int>(type), static_cast<int>(listing.archiveOffset));
        if (!records && !listing.headerLines[0].empty()) {
            for (const std::string& line : listing.headerLines) {
                std::printf("%s\n", headerText(line).c_str());
            }
        }
        for (int m = 0; m < listing.lineCount(); ++m) {
            const archive::MemberRecord& member = listing.members[static_cast<size_t>(m)];
            if (records) {
                std::printf("%s\n", recordText(member).c_str());
                continue;
            }
            std::printf("%s\n\t%s\n", reportText(member).c_str(),
                        escaped(member.storedName).c_str());
        }
        if (listing.moreMembers) std::printf("(more members than the listing holds)\n");
        if (type == archive::ArchiveType::none) ++failures;
        archive::emptyListing(listing);
    }
    return failures == 0 ? 0 : 1;
}
