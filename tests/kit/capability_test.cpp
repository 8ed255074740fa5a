// Capabilities that take numbers, filled without terminfo for the common forms: the same text
// as terminfo's own tparm on every terminal type the renderer may meet, whatever the form.
#include "platform/kit/capability.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/kit/terminfo_probe.h"

namespace {

using kit::detail::Capability;

// Numbers a renderer asks for: rows and columns of screens up to 200x60 and beyond, colours,
// counts, and each twice (a kept result must be the same).
std::vector<std::pair<int, int>> numbers() {
    std::vector<std::pair<int, int>> out;
    for (int a : {0, 1, 2, 7, 8, 9, 10, 15, 16, 23, 24, 59, 99, 100, 199, 255, 256, 999, 1000})
        for (int b : {0, 1, 9, 10, 79, 80, 199, 200, 255, 999, 4095})
            for (int twice = 0; twice < 2; ++twice) out.emplace_back(a, b);
    return out;
}

void expectAsTerminfo(const Capability& cap, const std::string& what) {
    for (const auto& [a, b] : numbers())
        ASSERT_EQ(cap.filled(a, b), Capability::byTerminfo(cap.text(), a, b))
            << what << " (" << a << ", " << b << ")";
}

TEST(Capability, EveryFormFillsAsTerminfoDoes) {
    const std::vector<std::string> forms = {
        "\x1b[%i%p1%d;%p2%dH",          // xterm's cup
        "\x1b[%p1%dC",                  // a count
        "\x1b[%i%p1%dG",                // a column from 1
        "\x1b[%i%p1%d;%p2%dr",          // a region
        "\x1b[%p2%d;%p1%dX",            // numbers the other way round
        "%p1%d%%%p2%d",                 // a percent sign between them
        "\x1b[%p1%d;%i%p2%dH",          // %i after the first number
        "\x1bY%p1%' '%+%c%p2%' '%+%c",  // vt52: characters from sums
        "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",  // setaf, 256
        "\x1b[%p1%02dm",                                                      // a width
        "\x1b[%p1%{1}%+%dH",                                                  // arithmetic
        "\x1b[%d",                                                            // nothing pushed
        "plain text",                                                         // no number at all
        "\x1b[%p1%d",  // a number at the very end
        "%",           // a lone percent sign
    };
    for (const std::string& form : forms) expectAsTerminfo(Capability(form), form);
    EXPECT_EQ(Capability("\x1b[%i%p1%d;%p2%dH").filled(4, 10), "\x1b[5;11H");
    EXPECT_EQ(Capability().filled(1, 2), "");
    std::string out = "kept:";
    Capability("\x1b[%p1%dC").fillInto(out, 12);
    EXPECT_EQ(out, "kept:\x1b[12C");
}

// Each capability the renderer fills, as terminfo has it for the terminal types installed.
TEST(Capability, TerminalTypesFillAsTerminfoDoes) {
    const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    int probed = 0;
    for (const char* type : {"xterm-256color",
                             "xterm",
                             "xterm-mono",
                             "vt100",
                             "vt220",
                             "vt52",
                             "screen",
                             "screen-256color",
                             "tmux-256color",
                             "linux",
                             "rxvt-unicode-256color",
                             "rxvt",
                             "ansi",
                             "Eterm",
                             "cons25",
                             "sun",
                             "pcansi",
                             "mach-color",
                             "cygwin",
                             "wsvt25"}) {
        const kit::detail::TerminalFacts facts = kit::detail::probeTerminal(type, fd);
        if (!facts.found) continue;  // not installed here
        ++probed;
        const kit::detail::MotionCaps& m = facts.motion;
        const std::pair<const char*, const Capability*> caps[] = {
            {"cup", &facts.cup}, {"setaf", &facts.setaf}, {"setab", &facts.setab},
            {"ech", &facts.ech}, {"csr", &facts.csr},     {"indn", &facts.indn},
            {"rin", &facts.rin}, {"cuf", &m.cuf},         {"cub", &m.cub},
            {"cuu", &m.cuu},     {"cud", &m.cud},         {"hpa", &m.hpa},
            {"vpa", &m.vpa},     {"motion cup", &m.cup},
        };
        for (const auto& [name, cap] : caps) expectAsTerminfo(*cap, std::string(type) + " " + name);
    }
    close(fd);
    EXPECT_GT(probed, 3);
}

}  // namespace
