// The lines that carry an entry's description on under it: the form in front of their text
// (blanks, tabs, "| ", "+ ") and the text itself.
#pragma once

#include <string>
#include <vector>

namespace sysop {

// The leading part of a continuation line: its blanks, and a '|' or '+' with the blanks after
// it. A line with no text after that is all form.
std::string continuationPrefix(const std::string& line);
// What the line says, after its form.
std::string continuationText(const std::string& line);
// A line of `text` in the form `prefix`. A line with no text still reads as a continuation:
// the form without its trailing blanks, or one blank where the form is only blanks.
std::string continuationLine(const std::string& prefix, const std::string& text);
// An entry's description as it is shown: its own line's text, then each continuation line's.
std::vector<std::string> shownDescriptionLines(const std::string& description,
                                               const std::vector<std::string>& continuation);

}  // namespace sysop
