// How a FILES.BBS lays out its descriptions: the column where they begin and the form of the
// lines that carry one on. An entry made here follows it, so the list does not turn ragged.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "bbs/bbs.h"

namespace sysop {

// Where a list with no descriptions of its own gets them: after a DOS name's 12 characters
// and a blank.
inline constexpr size_t defaultDescriptionColumn = 13;

struct ListLayout {
    // Counted from 0; 0 for a list that puts one blank after every name.
    size_t descriptionColumn = defaultDescriptionColumn;
    // What comes before the text of a continuation line (blanks, tabs, "| ", "+ "); empty
    // when the list has none: blanks then lead to the entry's description column.
    std::string continuationPrefix;
};

// What the entries read from a list show, counted as they are given.
struct LayoutCount {
    std::map<size_t, int> columns;
    std::map<std::string, int> prefixes;
    std::vector<std::string> prefixOrder;  // first seen first: it wins a tie
    std::vector<size_t> columnOrder;
    bool aligned = false;  // some description begins after blanks
};

// One entry as read: its name, its description (with the blanks that align it) and its
// continuation lines.
void countEntry(LayoutCount& count, const std::string& name, const std::string& description,
                const std::vector<std::string>& continuation);
// The most common column and continuation form; the defaults where nothing was counted.
ListLayout layoutOf(const LayoutCount& count);

// The blanks that put a description begun at no blank at the layout's column, after `name`
// and its one separating blank; none when the name reaches that far.
std::string alignmentBlanks(const ListLayout& layout, const std::string& name);

// The lines of a description (the first, then those that carry it on) as an entry of the
// list: its description for the entry line (no leading blanks: the writer aligns it) and its
// continuation lines in the list's form.
struct MadeEntry {
    std::string description;
    std::vector<std::string> continuation;
};
MadeEntry entryFromLines(const ListLayout& layout, const std::string& name,
                         const std::vector<std::string>& lines);

}  // namespace sysop
