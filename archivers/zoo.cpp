// ZOO with unar (extract only) and SEZ: nothing on Linux writes ZOO archives.
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

// Sorts the command by its letter. A, D, T and TEST are answered without looking for unar here,
// and only E and X go on to the extraction below.
int zoo(const Invocation& call) {
    std::string letter = switchLetter(call.command);
    if (letter == "A")
        return notOnLinux(call.program,
                          "adding to a ZOO archive is not possible: Linux has no tool that writes "
                          "ZOO archives (the zoo program is missing)");
    if (letter == "D")
        return notOnLinux(call.program,
                          "deleting from a ZOO archive is not possible: Linux has no tool that "
                          "writes ZOO archives (the zoo program is missing)");
    // zoo's own test is "zoo -test".
    if (letter == "T" || letter == "TEST") return testArchive(call, ArchiveFamily::zoo, ".ZOO");
    if (letter != "E" && letter != "X") return usage(call.program, "a|e|D|-test archive names...");
    // Looked up after the letters, so a refused or mistyped command gets its own answer even where
    // unar is not installed.
    if (findTool("unar").empty()) return toolMissing(call.program, "unar", "unar");
    // A file that exists under the name as given wins; the .ZOO extension comes in only when there
    // is none.
    std::string archive =
        absolute(exists(call.archive) ? call.archive : withExtension(call.archive, ".ZOO"));
    std::vector<ArcEntry> members;
    zooMembers(archive, members);
    // unar gets the chosen members alone, by their places, which the defused copy keeps.
    const std::vector<std::string> places = unarPlaces(namesOf(members), call.names);
    return withNamesDefused(call.program, archive, members, [&](const std::string& given) {
        // With -D unar makes no enclosing folder of its own, and with -r it renames on a name
        // clash instead of asking.
        std::vector<std::string> arguments = {"unar", "-q", "-r", "-D", "-o", "{}"};
        // With -i unar reads what follows the archive as entry numbers, not names, so the option
        // must come before the archive and the places after it: places 0 and 2 give "-i", the
        // archive, "0", "2".
        if (!places.empty()) arguments.push_back("-i");
        arguments.push_back(given);
        arguments.insert(arguments.end(), places.begin(), places.end());
        return extractThroughStaging(call.program, arguments, false, call.names, 0,
                                     namesOf(members));
    });
}

int sez(const Invocation& call) {
    // Tested first, so a bare call gets the usage line and not the refusal.
    if (call.archive.empty()) return usage(call.program, "archive");
    return notOnLinux(call.program,
                      "no tool on Linux makes a self-extracting ZOO program (SEZ is missing)");
}

}  // namespace archivers
