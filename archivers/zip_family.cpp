// PKZIP, PKUNZIP and ZIP2EXE with Info-ZIP's zip, unzip and unzipsfx.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

// An existing archive by the name given, or by that name with the extension DOS added.
std::string existingArchive(const std::string& archive, const std::string& extension) {
    if (exists(archive)) return archive;
    std::string extended = withExtension(archive, extension);
    return exists(extended) ? extended : archive;
}

int addToZip(const Invocation& call) {
    if (findTool("zip").empty()) return toolMissing(call.program, "zip", "zip");
    std::string archive = withExtension(call.archive, ".ZIP");
    int unmatched = 0;
    std::vector<std::string> folders;
    std::vector<std::string> files =
        filesToAdd(call.program, call.names, archive, &unmatched, &folders);
    if (files.empty() && folders.empty()) {
        complain(call.program, "nothing to add");
        return 1;
    }
    // A transfer's folder entries stay folder entries ("sub/"; without -r zip takes the
    // folder alone).
    for (const std::string& folder : folders) files.push_back(folder + "/");
    // -nw: '*', '?' and '[' in a name are that name's own characters. Even after "--" zip
    // reads "-" as its standard input: "./-" (zip drops the "./").
    std::vector<std::string> arguments = {"zip", "-nw", asOperand(archive), "--"};
    for (const std::string& file : files) arguments.push_back(asOperand(file));
    return checkedAdd(
        call.program, runTool(arguments), files, unmatched,
        [&](std::vector<std::string>& stored) { return zipMemberNames(archive, stored); });
}

int deleteFromZip(const Invocation& call) {
    if (findTool("zip").empty()) return toolMissing(call.program, "zip", "zip");
    std::string archive = asOperand(existingArchive(call.archive, ".ZIP"));
    std::vector<std::string> members;
    if (!zipMemberNames(archive, members)) {
        complain(call.program, "cannot read the archive " + shown(archive));
        return 1;
    }
    std::vector<std::string> unmatched;
    std::vector<Choice> chosen = chooseMembers(members, call.names, &unmatched);
    bool someUnmatched = reportUnmatched(call.program, unmatched);
    if (chosen.empty()) return 1;
    std::vector<std::string> arguments = {"zip", "-nw", "-d", archive, "--"};
    for (const Choice& choice : chosen) arguments.push_back(members[choice.member]);
    int status = runTool(arguments);
    return status != 0 ? status : (someUnmatched ? 1 : 0);
}

}  // namespace

int pkzip(const Invocation& call) {
    std::string letter = switchLetter(call.command);
    if (letter == "A") return addToZip(call);
    if (letter == "D") return deleteFromZip(call);
    return usage(call.program, "-a|-d archive names...");
}

int pkunzip(const Invocation& call) {
    std::string letter = switchLetter(call.command);
    if (letter == "T") return testArchive(call, ArchiveFamily::zip, ".ZIP");
    if (letter != "X" && letter != "E") return usage(call.program, "-x|-t archive [names...]");
    if (findTool("unzip").empty()) return toolMissing(call.program, "unzip", "unzip");
    std::string archive = absolute(existingArchive(call.archive, ".ZIP"));
    std::vector<std::string> stored, spellings;
    std::vector<bool> utf8;
    const bool listed = zipMemberNames(archive, stored, &utf8);
    if (listed) {
        // unzip writes the CP437 names of DOS archives in Latin-1; it lists them as it writes.
        bool converted = false;
        for (size_t i = 0; i < stored.size() && !converted; ++i) {
            for (char c : stored[i]) converted = converted || (!utf8[i] && (c & 0x80) != 0);
        }
        std::string listing;
        if (converted && runTool({"unzip", "-Z1", archive}, "", &listing) == 0) {
            std::istringstream lines(listing);
            std::string line;
            while (std::getline(lines, line)) spellings.push_back(line);
            if (spellings.size() != stored.size()) spellings.clear();
        }
        reportDuplicates(call.program, stored, call.names, "the later one is extracted");
    }
    // Ctrl-C stops the unpacking, not the program while it names what came out whole.
    const int status =
        ignoringInterrupts([&] { return unzipInProcess(call.program, archive, call.names); });
    if (status != toolWay) return status;
    // unzip gets the chosen members alone, each as a pattern that takes it (and perhaps
    // others, which stay in the private directory).
    std::vector<std::string> arguments = {"unzip", "-q", "-o", "-d", "{}", archive};
    // An argument the stored names do not take (one spelled as unzip writes it) leaves the
    // choice to the files unzip writes: then it unpacks everything.
    if (listed && !call.names.empty() && !stored.empty()) {
        std::vector<std::string> unmatched;
        std::vector<Choice> chosen = chooseMembers(stored, call.names, &unmatched);
        if (unmatched.empty() && chosen.size() < stored.size()) {
            for (const Choice& choice : chosen) {
                const std::string pattern = toolPattern(stored[choice.member]);
                if (std::find(arguments.begin() + 6, arguments.end(), pattern) == arguments.end())
                    arguments.push_back(pattern);
            }
        }
    }
    // unar reads ZIPs without a central directory and the reduced methods unzip refuses.
    FallbackTool unar{{"unar", "-D", "-r", "-o", "{}", archive}, unarFailures};
    return extractThroughStaging(call.program, arguments, false, call.names, 1, stored, spellings,
                                 &unar);
}

int zip2exe(const Invocation& call) {
    if (call.archive.empty()) return usage(call.program, "archive");
    std::string stub = findTool("unzipsfx");
    if (stub.empty()) return toolMissing(call.program, "unzipsfx", "unzip");
    if (findTool("zip").empty()) return toolMissing(call.program, "zip", "zip");
    std::string archive = existingArchive(call.archive, ".ZIP");
    size_t slash = archive.rfind('/');
    size_t dot = archive.rfind('.');
    std::string program = (dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? archive.substr(0, dot)
                               : archive) +
                          ".EXE";
    bool stubRead = false, archiveRead = false;
    std::string stubBytes = readWholeFile(stub, stubRead);
    std::string archiveBytes = readWholeFile(archive, archiveRead);
    if (!stubRead || !archiveRead) {
        complain(call.program, "cannot read " + shown(stubRead ? archive : stub));
        return 1;
    }
    if (exists(program) && !askYes("Overwrite " + shown(program) + " (y/N)? ")) return 1;
    {
        std::ofstream out(program, std::ios::binary | std::ios::trunc);
        out << stubBytes << archiveBytes;
        out.close();
        if (!out) {
            complain(call.program, "cannot write " + shown(program));
            return 1;
        }
    }
    makeExecutable(program);
    // The member offsets are the archive's own; zip -A moves them past the stub.
    int status = runTool({"zip", "-A", asOperand(program)});
    if (status != 0) {
        // Not a ZIP archive: a program that cannot unpack anything is no result to keep.
        removeFile(program);
        complain(call.program, "no self-extracting program made of " + shown(archive));
    }
    return status;
}

}  // namespace archivers
