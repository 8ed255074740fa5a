// RAR with unar and unrar-free (extract only): no free tool writes RAR archives. unar reads
// RAR 1.5 to 4.x but fails on some RAR 5 solid archives; unrar-free reads RAR 5 but not the
// older formats.
#include <string>
#include <vector>

#include "archive/byte_source.h"
#include "archive/rar_mark.h"
#include "archivers/adapter.h"

namespace archivers {

namespace {

struct RarArchive {
    int version = 4;  // 5 for RAR 5 (also behind a self-extractor's code)
    std::vector<std::string> members;
    // The list reached the archive's end and the archive is no volume of a set (unar counts
    // the places of a set over all its volumes).
    bool selectable = false;
};

RarArchive readRar(const std::string& path) {
    RarArchive read;
    int fd = -1;
    archive::ByteSource source;
    if (!openArchiveReader(path, fd, source)) return read;
    const FileCloser closer{fd};
    int32_t offset = 0;
    if (archive::detectArchiveType(source, offset) != archive::ArchiveType::Rar) return read;
    uint8_t mark[archive::rar5MarkSize] = {};
    const size_t got = source.seek(offset) ? source.read(mark, sizeof mark) : 0;
    read.version = archive::rarMarkVersion(mark, got) == 5 ? 5 : 4;
    archive::ArchiveListing listing;
    archive::ReadResult result;
    if (!source.seek(0) ||
        archive::listArchive(listing, source, path, &result) != archive::ArchiveType::Rar)
        return read;
    read.members = listing.memberNames;
    read.selectable = result.stopReason.empty() && !listing.moreMembers &&
                      listing.headerLabel.find("multi-volume") == std::string::npos;
    return read;
}

}  // namespace

int rar(const Invocation& call) {
    std::string letter = switchLetter(call.command);
    if (letter == "A")
        return notOnLinux(call.program,
                          "adding to a RAR archive is not possible: no free tool writes RAR");
    if (letter == "D")
        return notOnLinux(call.program,
                          "deleting from a RAR archive is not possible: no free tool writes RAR");
    if (letter == "T") return testArchive(call, ArchiveFamily::rar, ".RAR");
    if (letter != "E" && letter != "X") return usage(call.program, "a|e|d|t archive names...");
    std::string archive = exists(call.archive) ? call.archive : withExtension(call.archive, ".RAR");
    archive = absolute(archive);
    // The tool gets the chosen members alone where their list can be trusted whole.
    const RarArchive read = readRar(archive);
    const std::vector<std::string>& members = read.members;
    const bool selecting = read.selectable;
    if (read.version == 5) {
        if (findTool("unrar-free").empty()) {
            return toolMissing(call.program, "unrar-free", "unrar-free");
        }
        // unrar-free takes its last argument for the directory to unpack into when one of that
        // name exists: "." always ends the list.
        std::vector<std::string> arguments = {"unrar-free", "-x", "-f", "--", archive};
        if (selecting) {
            const std::vector<std::string> names = unrarFreeNames(members, call.names);
            arguments.insert(arguments.end(), names.begin(), names.end());
        }
        arguments.push_back(".");
        return extractThroughStaging(call.program, arguments, true, call.names, 0, members);
    }
    if (findTool("unar").empty()) return toolMissing(call.program, "unar", "unar");
    std::vector<std::string> places;
    if (selecting) places = unarPlaces(members, call.names);
    std::vector<std::string> arguments = {"unar", "-q", "-r", "-D", "-o", "{}"};
    if (!places.empty()) arguments.push_back("-i");
    arguments.push_back(archive);
    arguments.insert(arguments.end(), places.begin(), places.end());
    return extractThroughStaging(call.program, arguments, false, call.names, 0, members);
}

}  // namespace archivers
