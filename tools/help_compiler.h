// The help compiler: turns the readable help source into ZORBEL.HLP.
//
// Source format, line by line:
//   @topic <number> <name>   starts a category (number 1..32767, name up to 29 characters)
//   @rem ...                 a comment
//   @@...                    a text line that begins with "@"
//   *P                       a page break
//   anything else            a text line; ^name^ is a link to the category of that name,
//                            ^^ shows one caret
// Blank lines at the end of a page are dropped. Every page must fit the help window
// (17 lines of 62 characters as shown), and every link must name a category.
#pragma once

#include <string>
#include <vector>

namespace helpc {

// Returns true with the file's bytes in `output`; otherwise false with one message per fault,
// each "<sourceName>:<line>: <text>".
bool compileHelp(const std::string& source, const std::string& sourceName, std::string& output,
                 std::vector<std::string>& errors);

}  // namespace helpc
