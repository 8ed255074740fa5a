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

// 5 for a RAR 5 archive (also behind a self-extractor's code), else 4.
int rarVersion(const std::string& path) {
    bool ok = false;
    const std::string bytes = readWholeFile(path, ok);
    archive::ByteSource source;
    source.openMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    int32_t offset = 0;
    if (!ok || archive::detectArchiveType(source, offset) != archive::ArchiveType::Rar) return 4;
    const size_t at = static_cast<size_t>(offset);
    return archive::rarMarkVersion(reinterpret_cast<const uint8_t*>(bytes.data()) + at,
                                   bytes.size() - at) == 5
               ? 5
               : 4;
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
    std::vector<std::string> members;
    listedMemberNames(archive, archive::ArchiveType::Rar, members);
    if (rarVersion(archive) == 5) {
        if (findTool("unrar-free").empty()) {
            return toolMissing(call.program, "unrar-free", "unrar-free");
        }
        return extractThroughStaging(call.program, {"unrar-free", "-x", "-f", archive}, true,
                                     call.names, 0, members);
    }
    if (findTool("unar").empty()) return toolMissing(call.program, "unar", "unar");
    return extractThroughStaging(call.program, {"unar", "-q", "-r", "-D", "-o", "{}", archive},
                                 false, call.names, 0, members);
}

}  // namespace archivers
