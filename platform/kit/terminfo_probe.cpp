#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "platform/kit/keys.h"
#include "platform/kit/terminfo_probe.h"

namespace kit::detail {

namespace {

bool present(const char* s) {
    return s != nullptr && s != reinterpret_cast<char*>(-1) && *s != 0;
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
    if (termName == nullptr || *termName == 0) return facts;
    int error = 0;
    if (setupterm(termName, fd, &error) != OK) return facts;
    char cup[] = "cup", colors[] = "colors", km[] = "km", kmous[] = "kmous", hc[] = "hc";
    facts.known = present(tigetstr(cup)) && tigetflag(hc) <= 0;
    facts.colourCount = tigetnum(colors);
    facts.colours = facts.colourCount >= 8;
    facts.metaKey = tigetflag(km) > 0;
    facts.mouse = present(tigetstr(kmous));
    for (const KeyCap& cap : keyCaps) {
        std::string name(cap.name);
        const char* seq = tigetstr(name.data());
        if (present(seq) && seq[0] == 0x1B && seq[1] != 0) facts.keys.emplace_back(seq, cap.key);
    }
    del_curterm(cur_term);
    return facts;
}

}  // namespace kit::detail
