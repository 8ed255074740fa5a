// GENERIC.CTL: one line per directory that was not skipped, its path, one space and its
// description with every space written as '_'. Read back, a line's first word is the path and
// its second word, '_' turned into spaces, the description.
#pragma once

#include <string>

#include "tovlin/directory_list.h"

namespace tovlin {

inline constexpr size_t pathCapacity = 80;         // characters of DirectoryNode::path
inline constexpr size_t descriptionCapacity = 69;  // characters typed for a description
inline constexpr const char* genericCtlName = "GENERIC.CTL";

enum class PathProblem {
    none,
    tooLong,         // more than pathCapacity characters
    readsBackOther,  // white space or Ctrl-Z: the reader would see another path
};

// Whether the path can be written as a line's first word and read back as itself.
PathProblem checkPath(const std::string& path);

// The line of a node without its line end: "%s %s" of path and description, spaces of the
// description as '_'.
std::string genericCtlLine(const DirectoryNode& node);

// Writes GENERIC.CTL in the current directory as a DOS text file, replacing one of that name,
// with the lines of every node whose path is not empty. False when it cannot be written.
bool writeGenericCtl(const DirectoryList& list);

}  // namespace tovlin
