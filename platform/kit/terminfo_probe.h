// What terminfo says about a terminal type, read without sending anything to the terminal.
// Private to platform/kit.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kit::detail {

struct TerminalFacts {
    bool known = false;    // terminfo has the type and it can address the cursor
    bool colours = false;  // at least 8 colours
    int colourCount = 0;
    bool metaKey = false;                           // Alt may set the 8th bit
    bool mouse = false;                             // reports the mouse (kmous)
    std::vector<std::pair<std::string, int>> keys;  // key sequences with their DOS key codes
};

TerminalFacts probeTerminal(const char* termName, int fd);

}  // namespace kit::detail
