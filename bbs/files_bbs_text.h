// The text of a FILES.BBS: its lines into entries and back. Every line an edit did not touch
// is written back as it was read, in its place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bbs/bbs.h"

namespace sysop {

struct ListedEntry {
    std::string name;
    std::string description;
    EntryLines lines;
};

struct ListText {
    std::vector<ListedEntry> entries;
    std::vector<std::string> trailing;
};

ListText parseFilesBbs(const std::vector<std::string>& lines);
// The name and description of an entry line that begins with a name.
void splitEntryLine(const std::string& line, std::string& name, std::string& description);
// The line an entry is written as: as read while its name and description are unchanged;
// else the name, a blank, and the description, which `alignment` (blanks) puts at the column
// of the list's other descriptions unless it begins with blanks of its own.
std::string entryLine(const std::string& name, const std::string& description,
                      const EntryLines& lines, const std::string& alignment = "");
// Every byte is part of a well-formed UTF-8 sequence.
bool isUtf8(std::string_view bytes);

}  // namespace sysop
