// ARC, PAK, PKARC and PKXARC with arc (add, extract, delete), unar for the PAK methods arc
// (and nomarch) cannot unpack, and nomarch where either fails.
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

// PAK's crushed (10) and distilled (11) members are beyond arc.
constexpr int lastArcMethod = 9;

// How arc matches the names it is given: '*' any run of characters, '?' any one.
bool arcWildcardMatch(const std::string& pattern, const std::string& name) {
    if (pattern.empty()) return name.empty();
    if (pattern[0] == '*') {
        // Each split of the name is tried, up to and including the empty rest, so "a*" also
        // matches "a". For "a*b" against "axb", skip 0 leaves "xb", which "b" does not match; skip
        // 1 leaves "b", which it does.
        for (size_t skip = 0; skip <= name.size(); ++skip) {
            if (arcWildcardMatch(pattern.substr(1), name.substr(skip))) return true;
        }
        return false;
    }
    if (name.empty()) return false;
    // Compared through sameName, so letters match whatever their case; erring towards a match only
    // makes the add and the delete refuse more names.
    if (pattern[0] != '?' && !sameName(pattern.substr(0, 1), name.substr(0, 1))) return false;
    return arcWildcardMatch(pattern.substr(1), name.substr(1));
}

std::string extensionOf(const std::string& program) {
    return program == "PAK" ? ".PAK" : ".ARC";
}

// The name as typed wins over the extended one. When neither exists the typed name comes back, so
// messages show what the user wrote.
std::string existingArchive(const Invocation& call) {
    if (exists(call.archive)) return call.archive;
    std::string extended = withExtension(call.archive, extensionOf(call.program));
    return exists(extended) ? extended : call.archive;
}

// arc t's "WARNING: File NAME fails CRC check" lines: the names.
std::vector<std::string> crcFailures(const std::string& output) {
    std::vector<std::string> names;
    const std::string lead = "WARNING: File ", tail = " fails CRC check";
    for (size_t at = output.find(lead); at != std::string::npos; at = output.find(lead, at)) {
        at += lead.size();
        size_t end = output.find(tail, at);
        size_t line = output.find('\n', at);
        if (end == std::string::npos || (line != std::string::npos && line < end)) continue;
        names.push_back(output.substr(at, end - at));
    }
    return names;
}

// Some arcs store a member damaged (squeezed text among others) and say nothing: the
// archive made is tested, confined, before it may take the old one's place. `damaged` gets
// the members that fail their CRC; the status is arc's (or runTool's).
int testMadeArchive(const std::string& program, const std::string& archive,
                    std::vector<std::string>& damaged) {
    const char* set = std::getenv("TMPDIR");
    const std::string temporary = set != nullptr && set[0] == '/' ? set : "/tmp";
    const std::string work = makePrivateDirectory(temporary, "zorbel-test-");
    if (work.empty()) return toolNotStarted;
    std::string output;
    ToolRun how;
    how.directory = work;
    how.confinedTo = work;
    how.output = &output;
    int status = runTool(program, {"arc", "t", archive}, how);
    removeTree(work);
    damaged = crcFailures(output);
    return status;
}

bool among(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& other : names)
        if (sameName(other, name)) return true;
    return false;
}

std::string listed(const std::vector<std::string>& names) {
    std::string line;
    for (size_t i = 0; i < names.size(); ++i) line += (i ? ", " : "") + shown(names[i]);
    return line;
}

// After arc added `added` to `work`: the archive tests good, or is stored again with the
// damaged members of this add uncompressed (arc's store method has not shown the fault), and
// tests good then. Otherwise says why and gives non-zero: the caller keeps the old archive.
int verifyMadeArchive(const Invocation& call, const std::string& work,
                      const std::vector<std::string>& added, const std::string& directory,
                      bool existed) {
    std::vector<std::string> damaged;
    int status = testMadeArchive(call.program, work, damaged);
    if (status == 0) return 0;
    bool ours = !damaged.empty();
    for (const std::string& name : damaged) ours = ours && among(added, name);
    if (ours && status != toolNotConfined && status != toolWaited) {
        complain(call.program, "arc stored " + listed(damaged) +
                                   " damaged (it fails its CRC check): storing it again "
                                   "uncompressed");
        std::vector<std::string> arguments = {"arc", "as", work};
        for (const std::string& name : damaged) arguments.push_back(asOperand(name));
        ToolRun how;
        how.directory = directory;
        status = runTool(call.program, arguments, how);
        if (status == 0) status = testMadeArchive(call.program, work, damaged);
        if (status == 0) return 0;
    }
    if (status == toolNotConfined || status == toolWaited) {
        complain(call.program, std::string("the archive made could not be tested: ") +
                                   (existed ? "it is not changed" : "it is not made"));
        return status;
    }
    complain(call.program,
             "the archive made fails its test" +
                 (damaged.empty() ? std::string() : " (" + listed(damaged) + " stored damaged)") +
                 ": " + shown(call.archive) + (existed ? " is not changed" : " is not made"));
    return 1;
}

// arc asks on its terminal before it cuts a name longer than DOS allows, and cuts the
// archive's own name silently: the files go to it under DOS names of their own, from a
// private directory, and the archive is worked on under a private DOS name beside itself.
int addUnderDosNames(const Invocation& call, const std::string& archive,
                     const std::vector<std::string>& files, bool refused) {
    std::vector<std::string> dosNames, changes;
    // ARC keeps no folders: files of one name from two folders (a transfer's) get two names.
    for (const std::string& file : files) {
        const std::string base = lastPart(file);
        std::string name = base;
        bool taken = false;
        for (const std::string& earlier : dosNames) taken = taken || sameName(earlier, base);
        if (!isDosName(base) || taken) {
            std::vector<std::string> others = dosNames;
            for (const std::string& other : files) {
                if (other != file && isDosName(lastPart(other))) others.push_back(lastPart(other));
            }
            name = dosNameFor(base, others);
            changes.push_back(shown(file) + " as " + name);
        }
        dosNames.push_back(name);
    }
    const std::string here = currentDirectory();
    const std::string whole = absolute(archive);
    const std::string archiveDirectory = whole.substr(0, whole.rfind('/'));
    const std::string names = makePrivateDirectory(here, ".zorbel-add-");
    const std::string beside = makePrivateDirectory(archiveDirectory, ".zorbel-arc-");
    int status = 0;
    auto fail = [&](const std::string& why) {
        complain(call.program, why);
        status = 1;
    };
    const std::string work = beside + "/WORK" + extensionOf(call.program);
    const bool existed = exists(whole);
    if (names.empty() || beside.empty()) {
        fail("cannot make a work directory: the archive is not changed");
    } else if (existed && (!isRegularFile(whole) || !copyFile(whole, work))) {
        fail("cannot set " + shown(archive) + " aside to update it: it is not changed");
    }
    for (size_t i = 0; status == 0 && i < files.size(); ++i) {
        if (!linkOrCopy(files[i], names + "/" + dosNames[i]))
            fail("cannot read " + shown(files[i]) + ": the archive is not changed");
    }
    if (status == 0) {
        if (!changes.empty()) {
            std::string line = "stored under DOS names: ";
            for (size_t i = 0; i < changes.size(); ++i) line += (i ? ", " : "") + changes[i];
            complain(call.program, line);
        }
        std::vector<std::string> arguments = {"arc", "a", work};
        for (const std::string& name : dosNames) arguments.push_back(asOperand(name));
        ToolRun how;
        how.directory = names;
        status = runTool(call.program, arguments, how);
        std::vector<ArcEntry> members;
        size_t stored = 0;
        if (arcMembers(work, members)) {
            for (const std::string& name : dosNames) {
                for (const ArcEntry& member : members) {
                    if (sameName(member.name, name)) {
                        ++stored;
                        break;
                    }
                }
            }
        }
        if (stored < dosNames.size()) {
            complain(call.program, std::to_string(stored) + " of " +
                                       std::to_string(dosNames.size()) + " files added");
            if (status == 0) status = 1;
        }
        if (!existed && members.empty()) removeFile(work);  // no archive without a member
        const int verified =
            exists(work) ? verifyMadeArchive(call, work, dosNames, names, existed) : 0;
        if (verified != 0) {
            removeFile(work);
            if (status == 0) status = verified;
        }
    } else {
        removeFile(work);  // a copy, perhaps cut short: the archive itself is untouched
    }
    if (exists(work)) {
        // Never over a file that took the archive's name meanwhile.
        if ((!existed && exists(whole)) || !moveFile(work, whole)) {
            complain(call.program, "the archive is left as " + shown(work));
            status = status == 0 ? 1 : status;
        }
    } else if (existed && status == 0) {
        fail("the archive " + shown(archive) + " is not where it should be");
    }
    if (!names.empty()) removeTree(names);
    if (!beside.empty()) rmdir(beside.c_str());
    return status != 0 ? status : (refused ? 1 : 0);
}

int addToArc(const Invocation& call) {
    if (findTool("arc").empty()) return toolMissing(call.program, "arc", "arc");
    std::string archive = withExtension(call.archive, extensionOf(call.program));
    int unmatched = 0;
    std::vector<std::string> files = filesToAdd(call.program, call.names, archive, &unmatched);
    if (files.empty()) {
        complain(call.program, "nothing to add");
        return 1;
    }
    std::vector<std::string> here = currentDirectoryFiles();
    std::vector<std::string> taken;
    bool refused = false;
    for (const std::string& file : files) {
        // arc expands '*' and '?' in a file name itself: "a*b" would add "axb" too.
        bool takesOthers = false;
        for (size_t i = 0; hasWildcard(file) && i < here.size(); ++i)
            takesOthers = takesOthers || (here[i] != file && arcWildcardMatch(file, here[i]));
        if (takesOthers) {
            complain(call.program, "not adding " + shown(file) +
                                       ": arc takes its '*' or '?' as a wildcard and would add "
                                       "other files too");
            refused = true;
            continue;
        }
        taken.push_back(file);
    }
    if (taken.empty()) return 1;  // nothing left to add
    return addStatus(call.program, addUnderDosNames(call, archive, taken, refused), taken.size(),
                     unmatched);
}

int extractFromArc(const Invocation& call) {
    std::string archive = absolute(existingArchive(call));
    std::vector<ArcEntry> members;
    bool beyondArc = false;
    const bool listed = arcMembers(archive, members);
    if (listed) {
        for (const ArcEntry& member : members)
            beyondArc = beyondArc || member.method > lastArcMethod;
    }
    // nomarch reads the methods arc reads, member by member: where the first tool fails (unar
    // crashes on some archives, arc stops at the first member it cannot read), it lands the
    // members of those methods. No tool here but unar reads crushed or distilled ones.
    bool nomarchReadsSome = !beyondArc;
    for (const ArcEntry& member : members)
        nomarchReadsSome = nomarchReadsSome || member.method <= lastArcMethod;
    auto nomarch = [](const std::string& given) {
        FallbackTool tool{{"nomarch", "-U", given}, nomarchFailures};
        tool.runInStaging = true;
        tool.failure = "nomarch cannot read it either";
        return tool;
    };
    // The tool gets the chosen members alone: arc by patterns of the names the archive it is
    // given holds (a name held twice is renamed in that copy, so then it unpacks everything),
    // unar by their places in the archive, which the copy keeps (it cuts only a member the
    // archive ends inside, the last one).
    std::vector<std::string> patterns, places;
    if (listed && !call.names.empty() && !members.empty()) {
        const std::vector<std::string> names = namesOf(members);
        bool twice = false;
        for (size_t i = 0; i < names.size() && !twice; ++i) {
            for (size_t j = 0; j < i && !twice; ++j) twice = sameName(names[i], names[j]);
        }
        std::vector<std::string> unmatched;
        std::vector<Choice> chosen = chooseMembers(names, call.names, &unmatched);
        // An argument no stored name takes leaves the choice to the files the tool writes.
        if (!unmatched.empty()) chosen.clear();
        bool cutShort = false;
        for (const Choice& choice : chosen) cutShort = cutShort || members[choice.member].cutShort;
        for (size_t i = 0; chosen.size() < names.size() && i < chosen.size(); ++i) {
            const std::string& name = names[chosen[i].member];
            if (!twice) patterns.push_back(toolPattern(leadsOut(name) ? defusedName(name) : name));
            if (!cutShort) places.push_back(std::to_string(chosen[i].member));
        }
    }
    if (beyondArc) {
        if (findTool("unar").empty()) return toolMissing(call.program, "unar", "unar");
        return withNamesDefused(call.program, archive, members, [&](const std::string& given) {
            const FallbackTool second = nomarch(given);
            std::vector<std::string> arguments = {"unar", "-q", "-r", "-D", "-o", "{}"};
            if (!places.empty()) arguments.push_back("-i");
            arguments.push_back(given);
            arguments.insert(arguments.end(), places.begin(), places.end());
            return extractThroughStaging(call.program, arguments, false, call.names, 0,
                                         namesOf(members), {},
                                         nomarchReadsSome ? &second : nullptr);
        });
    }
    if (findTool("arc").empty()) return toolMissing(call.program, "arc", "arc");
    return withNamesDefused(call.program, archive, members, [&](const std::string& given) {
        const FallbackTool second = nomarch(given);
        std::vector<std::string> arguments = {"arc", "x", given};
        arguments.insert(arguments.end(), patterns.begin(), patterns.end());
        return extractThroughStaging(call.program, arguments, true, call.names, 0, namesOf(members),
                                     {}, &second);
    });
}

int deleteFromArc(const Invocation& call) {
    if (findTool("arc").empty()) return toolMissing(call.program, "arc", "arc");
    std::string archive = existingArchive(call);
    std::vector<ArcEntry> members;
    if (!arcMembers(archive, members)) {
        complain(call.program, "cannot read the archive " + shown(archive));
        return 1;
    }
    std::vector<std::string> names;
    for (const ArcEntry& member : members) names.push_back(member.name);
    std::vector<std::string> unmatched;
    std::vector<Choice> chosen = chooseMembers(names, call.names, &unmatched);
    bool someUnmatched = reportUnmatched(call.program, unmatched);
    if (chosen.empty()) return 1;
    // Marks all chosen members before any name is checked, so the result does not depend on their
    // order. With members "A*" and "AB", choosing both lets "A*" through, as "AB" goes anyway;
    // choosing "A*" alone is refused.
    std::vector<bool> isChosen(names.size(), false);
    for (const Choice& choice : chosen) isChosen[choice.member] = true;
    std::vector<std::string> arguments = {"arc", "d", asOperand(archive)};
    bool refused = false;
    for (const Choice& choice : chosen) {
        const std::string& name = names[choice.member];
        // arc has no way to take '*' or '?' literally: such a name could delete others too.
        bool takesOthers = false;
        for (size_t i = 0; hasWildcard(name) && i < names.size(); ++i)
            takesOthers = takesOthers || (!isChosen[i] && arcWildcardMatch(name, names[i]));
        if (takesOthers) {
            complain(call.program, "not deleting " + shown(name) +
                                       ": arc takes its '*' or '?' as a wildcard and would "
                                       "delete other members too");
            refused = true;
            continue;
        }
        arguments.push_back(asOperand(name));
    }
    if (arguments.size() == 3) return 1;  // nothing left to delete
    int status = runTool(arguments);
    // A status from arc comes first; otherwise 1 tells that part of the request was not carried
    // out, though the other members were handed to arc.
    return status != 0 ? status : (refused || someUnmatched ? 1 : 0);
}

}  // namespace

int arcFamily(const Invocation& call) {
    std::string letter = switchLetter(call.command);
    bool adds = call.program != "PKXARC";
    bool extracts = call.program != "PKARC";
    if (adds && letter == "A") return addToArc(call);
    if (adds && letter == "D") return deleteFromArc(call);
    if (extracts && (letter == "E" || letter == "X")) return extractFromArc(call);
    if (extracts && letter == "T")
        return testArchive(call, ArchiveFamily::arc, extensionOf(call.program));
    if (call.program == "PKARC") return usage(call.program, "-a|-d archive names...");
    if (call.program == "PKXARC") return usage(call.program, "-x|-t archive [names...]");
    return usage(call.program, "A|E|D|T archive names...");
}

}  // namespace archivers
