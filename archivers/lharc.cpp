// LHARC with lhasa (extract) and jlha from jlha-utils (add, delete).
#include <sstream>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

// The stored names of a "jlha l" listing, bytes as stored: past the permission and owner
// columns come size, ratio and a three-word stamp, then one blank and the name.
std::vector<std::string> jlhaNames(const std::string& listing) {
    std::vector<std::string> names;
    std::istringstream in(listing);
    std::string line;
    int rules = 0;
    while (std::getline(in, line)) {
        if (line.rfind("----------", 0) == 0) {
            ++rules;
            continue;
        }
        if (rules != 1 || line.size() < 23) continue;
        size_t at = 22;
        for (int field = 0; field < 5; ++field) {
            at = line.find_first_not_of(' ', at);
            if (at == std::string::npos) break;
            at = line.find(' ', at);
            if (at == std::string::npos) break;
        }
        if (at == std::string::npos || at + 1 >= line.size()) continue;
        names.push_back(line.substr(at + 1));
    }
    return names;
}

std::string existingArchive(const std::string& archive) {
    if (exists(archive)) return archive;
    std::string extended = withExtension(archive, ".LZH");
    return exists(extended) ? extended : archive;
}

int addToLzh(const Invocation& call) {
    if (findTool("jlha").empty()) return toolMissing(call.program, "jlha", "jlha-utils");
    std::string archive = withExtension(call.archive, ".LZH");
    std::vector<std::string> files = filesToAdd(call.program, call.names, archive);
    if (files.empty()) {
        complain(call.program, "nothing to add");
        return 1;
    }
    // jlha reads options from its first argument only: a name after the archive is a name.
    std::vector<std::string> arguments = {"jlha", "a", asOperand(archive)};
    arguments.insert(arguments.end(), files.begin(), files.end());
    return runTool(arguments);
}

int deleteFromLzh(const Invocation& call) {
    if (findTool("jlha").empty()) return toolMissing(call.program, "jlha", "jlha-utils");
    std::string archive = asOperand(existingArchive(call.archive));
    std::string listing;
    if (runTool({"jlha", "l", archive}, "", &listing) != 0) {
        complain(call.program, "cannot read the archive " + shown(archive));
        return 1;
    }
    std::vector<std::string> members = jlhaNames(listing);
    std::vector<std::string> unmatched;
    std::vector<Choice> chosen = chooseMembers(members, call.names, &unmatched);
    bool someUnmatched = reportUnmatched(call.program, unmatched);
    if (chosen.empty()) return 1;
    // jlha deletes by whole stored name; it has no wildcards.
    std::vector<std::string> arguments = {"jlha", "d", archive};
    for (const Choice& choice : chosen) arguments.push_back(members[choice.member]);
    int status = runTool(arguments);
    return status != 0 ? status : (someUnmatched ? 1 : 0);
}

int extractFromLzh(const Invocation& call) {
    if (findTool("lhasa").empty()) return toolMissing(call.program, "lhasa", "lhasa");
    std::string archive = absolute(existingArchive(call.archive));
    return extractThroughStaging(call.program, {"lhasa", "xf", archive}, true, call.names);
}

}  // namespace

int lharc(const Invocation& call) {
    std::string letter = switchLetter(call.command);
    if (letter == "A") return addToLzh(call);
    if (letter == "X" || letter == "E") return extractFromLzh(call);
    if (letter == "D") return deleteFromLzh(call);
    if (letter == "S")
        return notOnLinux(call.program,
                          "LHARC S: no tool on Linux makes a self-extracting LZH program (lha's "
                          "SFX maker is missing)");
    return usage(call.program, "A|X|D|S archive names...");
}

}  // namespace archivers
