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

// jlha keeps the archive it replaces as <name>.bak beside it, over any file of that name. The
// DOS archivers left nothing of the kind, and a file of that name is the user's: it is set aside
// while jlha runs and put back, and jlha's copy goes once the new archive is written.
std::string jlhaBackupName(const std::string& archive) {
    size_t part = archive.find_last_of('/');
    part = part == std::string::npos ? 0 : part + 1;
    size_t dot = archive.find_last_of('.');
    std::string stem = dot != std::string::npos && dot > part ? archive.substr(0, dot) : archive;
    return stem + ".bak";
}

int runJlha(const std::string& program, const std::vector<std::string>& arguments,
            const std::string& archive) {
    const std::string backup = jlhaBackupName(archive);
    std::string aside;
    if (exists(backup)) {
        for (int n = 0; aside.empty() || exists(aside); ++n)
            aside = backup + ".keep" + std::to_string(n);
        if (!moveFile(backup, aside)) {
            complain(program, "cannot set " + shown(backup) + " aside; the archive is not changed");
            return 1;
        }
    }
    int status = runTool(arguments);
    if (status == 0) removeFile(backup);
    if (!aside.empty()) {
        // After a failure jlha's copy may be the only whole archive: both stay.
        if (exists(backup) || !moveFile(aside, backup))
            complain(program, shown(backup) + " is kept as " + shown(aside));
    }
    return status;
}

int addToLzh(const Invocation& call) {
    if (findTool("jlha").empty()) return toolMissing(call.program, "jlha", "jlha-utils");
    std::string archive = withExtension(call.archive, ".LZH");
    int unmatched = 0;
    std::vector<std::string> files = filesToAdd(call.program, call.names, archive, &unmatched);
    if (files.empty()) {
        complain(call.program, "nothing to add");
        return 1;
    }
    // jlha reads options from its first argument only: a name after the archive is a name.
    std::vector<std::string> arguments = {"jlha", "a", asOperand(archive)};
    arguments.insert(arguments.end(), files.begin(), files.end());
    return checkedAdd(call.program, runJlha(call.program, arguments, archive), files, unmatched,
                      [&](std::vector<std::string>& stored) {
                          std::vector<ArcEntry> members;
                          if (!lzhMembers(archive, members)) return false;
                          stored = namesOf(members);
                          return true;
                      });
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
    int status = runJlha(call.program, arguments, archive);
    return status != 0 ? status : (someUnmatched ? 1 : 0);
}

// lhasa unpacks the members whose path its arguments match as globs ('*', '?'; '\\' as '/'),
// an all upper-case DOS name in lower case, and takes no option after the archive. Each chosen
// member goes to it as a pattern in both spellings (a name that leads out by its last part in
// any folder); a pattern may take more, which stay in the private directory.
std::vector<std::string> lhasaPatterns(const std::vector<ArcEntry>& members,
                                       const std::vector<std::string>& names) {
    std::vector<std::string> patterns;
    if (names.empty() || members.empty()) return patterns;
    std::vector<std::string> unmatched;
    std::vector<Choice> chosen = chooseMembers(namesOf(members), names, &unmatched);
    // An argument no stored name takes leaves the choice to the files lhasa writes.
    if (chosen.size() >= members.size() || !unmatched.empty()) return {};
    auto take = [&](const std::string& pattern) {
        for (const std::string& taken : patterns) {
            if (taken == pattern) return;
        }
        patterns.push_back(pattern);
    };
    for (const Choice& choice : chosen) {
        const std::string& name = members[choice.member].name;
        std::vector<std::string> forms;
        if (leadsOut(name)) {
            forms = {toolPattern(lastPart(name)), "*/" + toolPattern(lastPart(name))};
        } else {
            forms = {toolPattern(name)};
        }
        for (const std::string& form : forms) {
            std::string lower = form;
            for (char& c : lower) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            }
            take(form);
            take(lower);
        }
    }
    return patterns;
}

int extractFromLzh(const Invocation& call) {
    if (findTool("lhasa").empty()) return toolMissing(call.program, "lhasa", "lhasa");
    std::string archive = absolute(existingArchive(call.archive));
    std::vector<ArcEntry> members;
    lzhMembers(archive, members);
    // Ctrl-C stops the unpacking, not the program while it names what came out whole.
    const int status = ignoringInterrupts(
        [&] { return lhaInProcess(call.program, archive, call.names, members); });
    if (status != toolWay) return status;
    const std::vector<std::string> patterns = lhasaPatterns(members, call.names);
    return withNamesDefused(call.program, archive, members, [&](const std::string& given) {
        std::vector<std::string> arguments = {"lhasa", "xf", given};
        arguments.insert(arguments.end(), patterns.begin(), patterns.end());
        return extractThroughStaging(call.program, arguments, true, call.names, 0,
                                     namesOf(members));
    });
}

}  // namespace

int lharc(const Invocation& call) {
    std::string letter = switchLetter(call.command);
    if (letter == "A") return addToLzh(call);
    if (letter == "X" || letter == "E") return extractFromLzh(call);
    if (letter == "D") return deleteFromLzh(call);
    if (letter == "T") return testArchive(call, ArchiveFamily::lzh, ".LZH");
    if (letter == "S")
        return notOnLinux(call.program,
                          "LHARC S: no tool on Linux makes a self-extracting LZH program (lha's "
                          "SFX maker is missing)");
    return usage(call.program, "A|X|D|T|S archive names...");
}

}  // namespace archivers
