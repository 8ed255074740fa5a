// Command lines through the interpreter: names as data, the user's command text as shell
// text, the length limit and what counts as started.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/core.h"
#include "tests/core/core_fixture.h"
#include "tests/core/recording_viewer.h"

namespace fs = std::filesystem;

namespace {

using coretest::CoreTest;

// Sets or unsets COMSPEC for one test and puts the old value back.
class Comspec {
  public:
    // The old value is copied into a string before the change, because the pointer from getenv may
    // not survive setenv. If the variable was not set, old_ stays empty.
    explicit Comspec(const std::optional<std::string>& value) {
        if (const char* old = getenv("COMSPEC")) old_ = old;
        if (value)
            setenv("COMSPEC", value->c_str(), 1);
        else
            unsetenv("COMSPEC");
    }
    // An unset variable is unset again and not set to an empty text, which would be a different
    // state. Objects can be nested: an inner one gives back the value the outer one had set.
    ~Comspec() {
        if (old_)
            setenv("COMSPEC", old_->c_str(), 1);
        else
            unsetenv("COMSPEC");
    }

  private:
    std::optional<std::string> old_;
};

class CommandRunnerTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        tree.dir('C', "WORK");
        mount("C=" + tree.drive('C'), tree.drive('C') + "/WORK");
        // Resolved to its real path, so that it can be compared as text with the directory the
        // started program reports. This has to wait until WORK exists.
        work = fs::canonical(tree.drive('C') + "/WORK").string();
    }
    std::string work;
    // Uses tree, which belongs to the base class and is therefore built before this member.
    coretest::RecordingViewer viewer{tree.drive('C') + "/rec", tree.drive('C') + "/calls"};
    // COMSPEC is unset for each test, so a value from the user's environment cannot choose the
    // interpreter.
    Comspec comspec{std::nullopt};
};

TEST_F(CommandRunnerTest, ANameReachesTheProgramAsOneArgumentUnchanged) {
    // Names that a shell would split, expand or run, names that look like options, DOS paths or
    // the NUL device, and one whose bytes are not valid UTF-8. Each must arrive byte for byte.
    const std::vector<std::string> names = {
        "READ ME.TXT",
        "two  blanks",
        "x;touch PWNED",
        "$(touch PWNED)",
        "`touch PWNED`",
        "it's \"q\"",
        "-n",
        "--help",
        "caf\xC3\xA9.txt",
        "\x81\xE9.ARC",
        "C:ROOT.TXT",
        "\\ROOT.TXT",
        "a\\b",
        "*",
        "$HOME",
        "a|b&c",
        "x >NUL",
        "NUL",
        " lead",
        "trail ",
        "./dotted",
        "${1}",
        "tab\there",
        "!x",
        "#hash",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The count is taken before the run, so that one more call proves the name started neither
        // a second command nor none.
        int before = static_cast<int>(viewer.calls().size());
        EXPECT_EQ(core::runCommandLine(p, core::CommandLine{}.command(viewer.program()).name(name)),
                  0);
        std::vector<coretest::ViewerCall> calls = viewer.calls();
        ASSERT_EQ(static_cast<int>(calls.size()), before + 1);
        // Comparing the whole list catches a name split in two as well as one that was altered.
        EXPECT_EQ(calls.back().arguments, std::vector<std::string>{name});
        EXPECT_EQ(calls.back().directory, work);
    }
    // Three of the names would create this file if the shell ran them, in the working directory
    // or, if that were wrong, perhaps in the root of the drive.
    EXPECT_FALSE(fs::exists(work + "/PWNED"));
    EXPECT_FALSE(fs::exists(tree.drive('C') + "/PWNED"));
}

TEST_F(CommandRunnerTest, CommandTextKeepsTheInterpretersFeatures) {
    // Words split, quotes and variables work, >NUL goes nowhere, a pipe runs.
    core::CommandLine line;
    // The pieces are joined by a blank. The shell takes the quotes off 'a b' and replaces "$0" by
    // its own name, so the program gets "-x", "a b", "sh" and then F.TXT. That $0 is "sh" also
    // shows that the name is not passed in its place.
    line.command(viewer.program() + " -x 'a b' \"$0\"").name("F.TXT").command(">NUL | cat >NUL");
    EXPECT_EQ(core::runCommandLine(p, line), 0);
    std::vector<coretest::ViewerCall> calls = viewer.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"-x", "a b", "sh", "F.TXT"}));
    EXPECT_FALSE(fs::exists(work + "/NUL"));
    // The text for display has the name plain and "$0" unexpanded. The function is found without
    // core:: because its argument is a type from that namespace.
    EXPECT_EQ(shownCommandLine(line), viewer.program() + " -x 'a b' \"$0\" F.TXT >NUL | cat >NUL");
}

TEST_F(CommandRunnerTest, ADosPathReachesTheProgramAsTheHostPath) {
    tree.file('C', "ARC/A.ZIP");
    core::CommandLine line;
    // path turns the DOS name into the host's, while name passes its text on as it is, blank
    // included.
    line.command(viewer.program()).path(core::buildFullName("C:", "ARC", "A.ZIP")).name("M 1.TXT");
    EXPECT_EQ(core::runCommandLine(p, line), 0);
    std::vector<coretest::ViewerCall> calls = viewer.calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].arguments.size(), 2u);
    // Both sides are resolved, since the same file may be spelled in different ways.
    EXPECT_EQ(fs::canonical(calls[0].arguments[0]), fs::canonical(tree.drive('C') + "/ARC/A.ZIP"));
    EXPECT_EQ(calls[0].arguments[1], "M 1.TXT");
}

TEST_F(CommandRunnerTest, TheLimitCountsTheCommandTextNotTheNames) {
    // A name is a parameter of its own, so any length reaches the program; the command text
    // is what a DOS command line holds. The shell text around them does not count.
    const int room = core::commandTextRoom;
    const int programLength = static_cast<int>(viewer.program().size());
    struct Case {
        int nameLength;
        int commandPadding;  // blanks after the program in the command text
        int result;
        size_t calls;
    };
    // The call numbers are running totals. The first two rows have a name that just fits the room
    // with the program and one that goes past it, and both run. The last two test the command
    // text: with a room of 100 and a program path of 30, 70 blanks make exactly 100 and run, while
    // 71 make 101, return -1 and leave the total at 4.
    const Case cases[] = {
        {room - programLength - 1, 0, 0, 1},
        {room, 0, 0, 2},
        {255, 0, 0, 3},  // the longest name a Linux directory holds
        {1, room - programLength, 0, 4},
        {1, room - programLength + 1, -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nameLength << " " << c.commandPadding);
        std::string name(static_cast<size_t>(c.nameLength), 'N');
        // Trailing blanks lengthen the text without adding a word, so the arguments stay the same.
        std::string command =
            viewer.program() + std::string(static_cast<size_t>(c.commandPadding), ' ');
        EXPECT_EQ(core::runCommandLine(p, core::CommandLine{}.command(command).name(name)),
                  c.result);
        EXPECT_EQ(viewer.calls().size(), c.calls);
        // After a refused line the last recorded call still belongs to the case before, so its
        // arguments say nothing about this one.
        if (c.result == 0) {
            EXPECT_EQ(viewer.calls().back().arguments, std::vector<std::string>{name});
        }
    }
}

TEST_F(CommandRunnerTest, StartedMeansTheInterpreterRanWhateverTheCommandDid) {
    // An ordinary file that cannot be run as a program. Creating it also makes the BIN directory
    // that the copy below needs.
    tree.file('C', "BIN/dummy");
    fs::copy_file("/bin/sh", tree.drive('C') + "/BIN/mysh");
    struct Case {
        std::optional<std::string> comspec;
        const char* text;
        int result;
    };
    // The result tells whether the interpreter could be run, not how the command ended: both "exit
    // 7" and an unknown program give 0. MYSH finds the file mysh, since DOS names are matched
    // without regard to case. An interpreter that is missing or cannot be executed gives -1.
    const Case cases[] = {
        {std::nullopt, "exit 7", 0},
        {std::nullopt, "no-such-program-here", 0},
        {"/bin/sh", "true", 0},
        {"C:\\BIN\\MYSH", "true", 0},  // a DOS path on a mapped drive
        {"/no/such/command.com", "true", -1},
        {"no-such-interpreter", "true", -1},
        {"C:\\BIN\\dummy", "true", -1},  // there, but not a program
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comspec.value_or("(unset)") + " " + c.text);
        // Lives for one pass, so the variable is unset again, as the fixture left it, before the
        // next case begins.
        Comspec set(c.comspec);
        EXPECT_EQ(core::runCommandLine(p, c.text), c.result);
    }
}

}  // namespace
