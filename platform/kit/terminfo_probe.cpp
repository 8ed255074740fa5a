// Looks up a terminal type in terminfo and turns the answers into a TerminalFacts. Strings pass
// through one helper that maps absent capabilities to "" and strips padding, so later steps can
// test for support with empty(). probeTerminal loads the entry, derives the facts, builds the key
// table from the key capability names and then releases the entry. An unusable name returns the
// defaults, with found still false.
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <algorithm>
#include <cctype>

#include "platform/kit/keys.h"
#include "platform/kit/terminfo_probe.h"

namespace kit::detail {

namespace {

bool present(const char* s) {
    // tigetstr gives null for an absent capability and (char*)-1 for a name that is not a string
    // capability; neither may be read as text.
    return s != nullptr && s != reinterpret_cast<char*>(-1) && *s != 0;
}

// Without the padding delays ($<5>, $<2*/>): tputs would turn them into waits or pad bytes;
// written as they stand they would show as text. Terminals of today need no padding.
std::string withoutPadding(std::string s) {
    for (size_t at = s.find("$<"); at != std::string::npos; at = s.find("$<", at)) {
        size_t end = at + 2;
        while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) ||
                                  s[end] == '.' || s[end] == '*' || s[end] == '/'))
            ++end;
        // The marker needs at least one character between the brackets, so "$<5>" goes but "$<>"
        // stays. After an erase the search resumes at the same place, which catches adjacent
        // markers; otherwise it steps over "$<" so that the loop advances.
        if (end < s.size() && s[end] == '>' && end > at + 2)
            s.erase(at, end + 1 - at);
        else
            at += 2;
    }
    return s;
}

std::string capability(const char* name) {
    // Some curses builds declare these lookups with a non-const char*, hence the writable copy.
    std::string n(name);
    const char* s = tigetstr(n.data());
    return present(s) ? withoutPadding(s) : std::string();
}

bool flag(const char* name) {
    std::string n(name);
    // tigetflag returns 0 for an absent flag and -1 for a name that is not a flag; both count as
    // false.
    return tigetflag(n.data()) > 0;
}

struct KeyCap {
    const char* name;
    int key;
};

constexpr KeyCap keyCaps[] = {
    {"kf1", keyF1},        {"kf2", keyF2},       {"kf3", keyF3},     {"kf4", keyF4},
    {"kf5", keyF5},        {"kf6", keyF6},       {"kf7", keyF7},     {"kf8", keyF8},
    {"kf9", keyF9},        {"kf10", keyF10},     {"kf11", keyF11},   {"kf12", keyF12},
    {"kf13", 0x5400},      {"kf14", 0x5500},     {"kf15", 0x5600},   {"kf16", 0x5700},
    {"kf17", 0x5800},      {"kf18", keyShiftF6}, {"kf19", 0x5A00},   {"kf20", 0x5B00},
    {"kf21", 0x5C00},      {"kf22", 0x5D00},     {"kcuu1", keyUp},   {"kcud1", keyDown},
    {"kcub1", keyLeft},    {"kcuf1", keyRight},  {"khome", keyHome}, {"kend", keyEnd},
    {"kpp", keyPgUp},      {"knp", keyPgDn},     {"kich1", keyIns},  {"kdch1", keyDel},
    {"kcbt", keyShiftTab}, {"kent", keyEnter},
};

}  // namespace

TerminalFacts probeTerminal(const char* termName, int fd) {
    TerminalFacts facts;
    // With a null name setupterm would fall back to the TERM variable and describe another type
    // than the one asked for.
    if (termName == nullptr || *termName == 0) return facts;
    int error = 0;
    // Passing an error pointer makes setupterm return on failure; with null it would print a
    // message and exit the process.
    if (setupterm(termName, fd, &error) != OK) return facts;
    facts.found = true;
    facts.cup = capability("cup");
    facts.known = !facts.cup.empty() && !flag("hc");
    char colors[] = "colors";
    // tigetnum reports a missing number as a negative value, which is clamped to 0.
    facts.colourCount = std::max(0, tigetnum(colors));
    facts.metaKey = flag("km");
    facts.mouse = !capability("kmous").empty();
    // Automatic margins (am) wrap after the last column and so scroll at the bottom row, unless
    // the terminal delays the wrap (xenl).
    facts.lastCellSafe = !flag("am") || flag("xenl");
    facts.sgr0 = capability("sgr0");
    facts.setaf = capability("setaf");
    facts.setab = capability("setab");
    // A colour count is of no use unless both foreground and background can be set.
    if (facts.setaf.empty() || facts.setab.empty()) facts.colourCount = 0;
    facts.bold = capability("bold");
    facts.blink = capability("blink");
    facts.rev = capability("rev");
    facts.smul = capability("smul");
    facts.civis = capability("civis");
    facts.cnorm = capability("cnorm");
    facts.smcup = capability("smcup");
    facts.rmcup = capability("rmcup");
    facts.clear = capability("clear");
    facts.bel = capability("bel");
    facts.el = capability("el");
    facts.ech = capability("ech");
    facts.backColourErase = flag("bce");
    facts.namesMargins = !capability("smglr").empty();
    facts.csr = capability("csr");
    facts.indn = capability("indn");
    facts.rin = capability("rin");
    facts.ind = capability("ind");
    facts.ri = capability("ri");
    MotionCaps& m = facts.motion;
    m.cup = facts.cup;
    m.cuf = capability("cuf");
    m.cub = capability("cub");
    m.cuu = capability("cuu");
    m.cud = capability("cud");
    m.cuf1 = capability("cuf1");
    m.cub1 = capability("cub1");
    m.cuu1 = capability("cuu1");
    m.cud1 = capability("cud1");
    m.hpa = capability("hpa");
    m.vpa = capability("vpa");
    m.cr = capability("cr");
    for (const KeyCap& cap : keyCaps) {
        const std::string seq = capability(cap.name);
        // Only sequences that start with ESC and go on are kept. A key that sends one byte, such
        // as a kent of "\r", gets no entry here.
        if (seq.size() > 1 && seq[0] == 0x1B) facts.keys.emplace_back(seq, cap.key);
    }
    del_curterm(cur_term);  // everything needed is copied out
    return facts;
}

}  // namespace kit::detail
