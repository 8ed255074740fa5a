// What terminfo says about a terminal type, read without sending anything to the terminal.
// Private to platform/kit.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/kit/cursor_motion.h"

namespace kit::detail {

struct TerminalFacts {
    bool found = false;            // terminfo has the type
    bool known = false;            // ... and it can address the cursor
    int colourCount = 0;           // 0 for a terminal without colours
    bool metaKey = false;          // Alt may set the 8th bit
    bool mouse = false;            // reports the mouse (kmous)
    bool lastCellSafe = true;      // writing the bottom-right cell does not scroll
    bool backColourErase = false;  // erased cells take the current background (bce)
    bool namesMargins = false;     // terminfo names left/right margins (smglr); ask before use
    std::vector<std::pair<std::string, int>> keys;  // key sequences with their DOS key codes
    // Output capabilities ("" when the terminal lacks one).
    Capability cup, setaf, setab, ech;
    std::string sgr0, bold, blink, rev, smul, civis, cnorm, smcup, rmcup, clear, bel, el;
    // Scrolling a region of rows: set the region, scroll it (by n, or by one at its edge).
    Capability csr, indn, rin;
    std::string ind, ri;
    MotionCaps motion;
};

TerminalFacts probeTerminal(const char* termName, int fd);
}  // namespace kit::detail
