/*
 * Decides whether a path survives the blank-separated format of GENERIC.CTL, and turns the
 * directory list into the lines of that file. Writing does not check paths again: the scan calls
 * checkPath before a path enters the list.
 */
#include "tovlin/generic_ctl.h"

#include <vector>

#include "platform/dos/dos.h"

namespace tovlin {
namespace {

// The characters the reader splits words at, and Ctrl-Z, which ends a DOS text file.
bool breaksPath(char c) {
    switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
        case '\x1a':
            return true;
        default:
            return false;
    }
}

}  // namespace

PathProblem checkPath(const std::string& path) {
    if (path.size() > pathCapacity) return PathProblem::tooLong;
    for (char c : path) {
        if (breaksPath(c)) return PathProblem::readsBackOther;
    }
    return PathProblem::none;
}

std::string genericCtlLine(const DirectoryNode& node) {
    std::string line = node.path + ' ';
    // An underscore that was typed stays one and so reads back as a space: "my_files here" becomes
    // "my_files_here". An empty description leaves just the path and its space.
    for (char c : node.description) line += c == ' ' ? '_' : c;
    return line;
}

bool writeGenericCtl(const DirectoryList& list) {
    std::vector<std::string> lines;
    forEachDirectory(list, [&](const DirectoryNode& node) {
        if (!node.path.empty()) lines.push_back(genericCtlLine(node));
    });
    return dos::writeTextLines(genericCtlName, lines);
}

}  // namespace tovlin
