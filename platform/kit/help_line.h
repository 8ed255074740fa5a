// Lines of ZORBEL.HLP: the limits of the format and the caret links inside a text line.
// Shared by the help facility and the help compiler, so it depends on nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

inline constexpr int helpLineMax = 79;     // characters read before a line end
inline constexpr int helpRecordSize = 36;  // one index record
inline constexpr int helpNameField = 30;   // category name, NUL-terminated
inline constexpr int helpNameMax = 29;
inline constexpr uint32_t helpIndexEnd = 0xFFFFFFFFu;
inline constexpr int helpPageRows = 17;  // inside of the help window
inline constexpr int helpPageColumns = 62;

struct HelpLink {
    int line = 0;    // line within the page
    int column = 0;  // characters shown before it on that line
    std::string text;
};

// "*P" / "*E" at the start of a line, either case.
bool isHelpPageBreak(const std::string& line);
bool isHelpTextEnd(const std::string& line);

// The text a line shows: a caret pair encloses a link (its text is shown and recorded in
// `links`), "^^" shows one caret. A caret left unclosed at the line end is shown as it is.
std::string splitHelpLine(const std::string& line, int lineNumber, std::vector<HelpLink>& links);

}  // namespace kit
