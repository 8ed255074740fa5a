// ARC, PAK, PKARC and PKXARC with arc (add, extract, delete), and unar for the PAK
// methods arc (and nomarch) cannot unpack.
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

// PAK's crushed (10) and distilled (11) members are beyond arc.
constexpr int lastArcMethod = 9;

std::string extensionOf(const std::string& program) {
    return program == "PAK" ? ".PAK" : ".ARC";
}

std::string existingArchive(const Invocation& call) {
    if (exists(call.archive)) return call.archive;
    std::string extended = withExtension(call.archive, extensionOf(call.program));
    return exists(extended) ? extended : call.archive;
}

int addToArc(const Invocation& call) {
    if (findTool("arc").empty()) return toolMissing(call.program, "arc", "arc");
    std::vector<std::string> files = filesToAdd(call.program, call.names);
    if (files.empty()) {
        complain(call.program, "nothing to add");
        return 1;
    }
    std::vector<std::string> arguments = {
        "arc", "a", asOperand(withExtension(call.archive, extensionOf(call.program)))};
    for (const std::string& file : files) arguments.push_back(asOperand(file));
    return runTool(arguments);
}

int extractFromArc(const Invocation& call) {
    std::string archive = absolute(existingArchive(call));
    std::vector<ArcEntry> members;
    bool beyondArc = false;
    if (arcMembers(archive, members)) {
        for (const ArcEntry& member : members)
            beyondArc = beyondArc || member.method > lastArcMethod;
    }
    if (beyondArc) {
        if (findTool("unar").empty()) return toolMissing(call.program, "unar", "unar");
        return extractThroughStaging(call.program, {"unar", "-q", "-f", "-D", "-o", "{}", archive},
                                     false, call.names);
    }
    if (findTool("arc").empty()) return toolMissing(call.program, "arc", "arc");
    return extractThroughStaging(call.program, {"arc", "x", archive}, true, call.names);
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
    std::vector<Choice> chosen = chooseMembers(names, call.names);
    if (chosen.empty()) {
        complain(call.program, "no member matches the names given");
        return 1;
    }
    std::vector<std::string> arguments = {"arc", "d", asOperand(archive)};
    for (const Choice& choice : chosen) arguments.push_back(asOperand(names[choice.member]));
    return runTool(arguments);
}

}  // namespace

int arcFamily(const Invocation& call) {
    std::string letter = switchLetter(call.command);
    bool adds = call.program != "PKXARC";
    bool extracts = call.program != "PKARC";
    if (adds && letter == "A") return addToArc(call);
    if (adds && letter == "D") return deleteFromArc(call);
    if (extracts && (letter == "E" || letter == "X")) return extractFromArc(call);
    if (call.program == "PKARC") return usage(call.program, "-a|-d archive names...");
    if (call.program == "PKXARC") return usage(call.program, "-x archive [names...]");
    return usage(call.program, "A|E|D archive names...");
}

}  // namespace archivers
