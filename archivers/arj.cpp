// ARJ with Debian's arj: add, extract, delete and list.
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archivers/adapter.h"

namespace archivers {

namespace {

std::string existingArchive(const std::string& archive) {
    if (exists(archive)) return archive;
    std::string extended = withExtension(archive, ".ARJ");
    return exists(extended) ? extended : archive;
}

int arjMissing(const std::string& program) {
    return toolMissing(program, "arj", "arj");
}

// arj takes '*', '?' and '[...]' in a name as a wildcard, over the directory (add) or the
// members (delete), and a name starting with '!' as a file listing names; such a name cannot
// be taken literally when it would take others ("[br].txt" takes b.txt, never itself).
bool refusedLiterally(const std::string& program, const std::string& name, bool deleting) {
    if (hasWildcard(name) || name.find('[') != std::string::npos) {
        complain(program, shown(name) + ": arj takes its '*', '?' or '[' as a wildcard; not " +
                              (deleting ? "deleted" : "added"));
        return true;
    }
    if (deleting && !name.empty() && name[0] == '!') {
        complain(program, shown(name) +
                              ": arj takes a name starting with '!' for a list of "
                              "names; not deleted");
        return true;
    }
    return false;
}

int addToArj(const Invocation& call) {
    if (findTool("arj").empty()) return arjMissing(call.program);
    std::string archive = withExtension(call.archive, ".ARJ");
    int unmatched = 0;
    std::vector<std::string> files = filesToAdd(call.program, call.names, archive, &unmatched);
    std::vector<std::string> arguments = {"arj", "a", "-y", "-i", asOperand(archive), "--"};
    std::vector<std::string> taken;
    bool refused = false;
    for (const std::string& file : files) {
        if (refusedLiterally(call.program, file, false)) {
            refused = true;
            continue;
        }
        // arj drops a leading "./", which keeps '-' and '!' names from being switches or lists.
        arguments.push_back("./" + file);
        taken.push_back(file);
    }
    if (taken.empty()) {
        complain(call.program, "nothing to add");
        return 1;
    }
    int status = checkedAdd(
        call.program, runTool(arguments), taken, unmatched,
        [&](std::vector<std::string>& stored) { return arjMemberNames(archive, stored); });
    return status != 0 ? status : (refused ? 1 : 0);
}

int deleteFromArj(const Invocation& call) {
    if (findTool("arj").empty()) return arjMissing(call.program);
    std::string archive = existingArchive(call.archive);
    std::vector<std::string> members;
    if (!arjMemberNames(archive, members)) {
        complain(call.program, "cannot read the archive " + shown(archive));
        return 1;
    }
    std::vector<std::string> unmatched;
    std::vector<Choice> chosen = chooseMembers(members, call.names, &unmatched);
    bool someUnmatched = reportUnmatched(call.program, unmatched);
    // -p: a name is matched with its path, so SUB/A.TXT takes that member only.
    std::vector<std::string> arguments = {"arj", "d", "-y", "-i", "-p", asOperand(archive), "--"};
    for (const Choice& choice : chosen) {
        const std::string& stored = members[choice.member];
        if (refusedLiterally(call.program, stored, true)) {
            someUnmatched = true;
            continue;
        }
        arguments.push_back(stored);
    }
    if (arguments.size() == 7) return 1;
    int status = runTool(arguments);
    return status != 0 ? status : (someUnmatched ? 1 : 0);
}

int extractFromArj(const Invocation& call) {
    if (findTool("arj").empty()) return arjMissing(call.program);
    std::string archive = absolute(existingArchive(call.archive));
    // Unpacked with paths, so that members of one name in two directories do not meet. arj
    // gets the chosen members alone, as patterns after "--" (it reads switches anywhere).
    std::vector<std::string> stored;
    bool whole = false;
    std::vector<std::string> arguments = {"arj", "x", "-y", "-i", asOperand(archive)};
    if (listedMemberNames(archive, archive::ArchiveType::Arj, stored, &whole) && whole) {
        bool withPaths = false;
        const std::vector<std::string> patterns = arjPatterns(stored, call.names, withPaths);
        if (!patterns.empty()) {
            if (withPaths) arguments.insert(arguments.begin() + 4, "-p");
            arguments.push_back("--");
        }
        arguments.insert(arguments.end(), patterns.begin(), patterns.end());
    }
    return extractThroughStaging(call.program, arguments, true, call.names);
}

}  // namespace

bool arjMemberNames(const std::string& path, std::vector<std::string>& names) {
    return listedMemberNames(path, archive::ArchiveType::Arj, names);
}

bool listedMemberNames(const std::string& path, archive::ArchiveType type,
                       std::vector<std::string>& names, bool* whole) {
    if (whole != nullptr) *whole = false;
    int fd = -1;
    archive::ByteSource source;
    if (!openArchiveReader(path, fd, source)) return false;
    const FileCloser closer{fd};
    archive::ArchiveListing listing;
    archive::ReadResult result;
    if (archive::listArchive(listing, source, path, &result) != type) return false;
    names = listing.memberNames;
    if (whole != nullptr) *whole = result.stopReason.empty() && !listing.moreMembers;
    return true;
}

int arj(const Invocation& call) {
    std::string letter = switchLetter(call.command);
    if (letter == "A") return addToArj(call);
    if (letter == "E" || letter == "X") return extractFromArj(call);
    if (letter == "D") return deleteFromArj(call);
    if (letter == "T") return testArchive(call, ArchiveFamily::arj, ".ARJ");
    if (letter == "L" || letter == "V") {
        if (findTool("arj").empty()) return arjMissing(call.program);
        return runTool({"arj", "l", asOperand(existingArchive(call.archive))});
    }
    return usage(call.program, "a|e|d|l|t archive names...");
}

}  // namespace archivers
