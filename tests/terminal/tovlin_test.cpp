// tovlin run whole in a pseudo-terminal on a sandboxed drive: the scan order, the prompting
// screen, GENERIC.CTL and what stays on the terminal at the end.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"

namespace {

// One entry of the prompting screen: the path it must show and what the sysop types there.
struct Entry {
    std::string path;
    std::string keys;  // "N", "S", "Q", or "D" followed by the description and "\r"
};

struct Scenario {
    const char* what;
    std::vector<term::TreeItem> tree;
    std::vector<std::string> arguments;
    std::vector<Entry> entries;          // in the order they must be offered
    std::string saveKey;                 // "" when no save question may come
    std::optional<std::string> oldFile;  // GENERIC.CTL before the run
    std::optional<std::string> newFile;  // GENERIC.CTL after it; nullopt: there is none
    std::vector<std::string> endTexts;   // also left on the terminal at the end
};

std::string entryRow(int number, int total) {
    char text[40];
    std::snprintf(text, sizeof text, "    Entry %4d of %5d", number, total);
    return text;
}

// Row 7 of an entry: the path behind "Path: ", cut visibly at the 80th column.
std::string pathRow(const std::string& path) {
    std::string row = "    Path: " + path;
    if (row.size() > 80) row = row.substr(0, 79) + "~";
    return row;
}

// Waits for the whole prompt of an entry, so that nothing of the one before is read.
testing::AssertionResult waitForEntry(term::Session& s, int number, int total,
                                      const std::string& path) {
    if (auto r = s.waitForRow(4, entryRow(number, total)); !r) return r;
    if (auto r = s.waitForRow(6, pathRow(path)); !r) return r;
    if (auto r = s.waitForRow(7, "    Desc:"); !r) return r;
    return s.waitForRow(14, "    S)kip, N)ext, D)escription, Q)uit ?");
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts tovlin with the sandbox's drives and W: on `work`, its working directory, where it
// writes GENERIC.CTL.
bool startTovlin(term::Session& s, const term::Sandbox& box, const std::string& work,
                 const std::vector<std::string>& arguments) {
    term::Options o;
    o.program = term::tovlinBinary();
    o.arguments = arguments;
    o.drives = box.dosDrives() + ";W=" + work;
    o.workingDirectory = work;
    return s.start(o);
}

void play(const Scenario& run) {
    SCOPED_TRACE(run.what);
    term::Sandbox box;
    const std::string root = box.drive('C');
    ASSERT_TRUE(term::makeTree(root, run.tree));
    const std::string work = box.directory("work");
    const std::string ctl = work + "/GENERIC.CTL";
    if (run.oldFile) std::ofstream(ctl, std::ios::binary) << *run.oldFile;

    term::Session s;
    ASSERT_TRUE(startTovlin(s, box, work, run.arguments)) << s.error();

    const int total = static_cast<int>(run.entries.size());
    for (int i = 0; i < total; ++i) {
        const Entry& entry = run.entries[static_cast<size_t>(i)];
        ASSERT_TRUE(waitForEntry(s, i + 1, total, entry.path));
        s.type(entry.keys.substr(0, 1));
        if (entry.keys[0] == 'D' || entry.keys[0] == 'd') {
            ASSERT_TRUE(s.waitForRow(14, "    Enter Description..."));
            // A lone Esc must be seen before the next key, or the two read as one Alt key.
            std::string rest = entry.keys.substr(1);
            for (size_t esc; (esc = rest.find('\x1b')) != std::string::npos;) {
                s.type(rest.substr(0, esc));
                ASSERT_TRUE(s.waitForRow(7, "    Desc: " + rest.substr(0, esc)));
                s.press(term::Key::Esc);
                ASSERT_TRUE(s.waitForRow(7, "    Desc:"));
                rest.erase(0, esc + 1);
            }
            s.type(rest);
        }
        if (entry.keys[0] == 'Q' || entry.keys[0] == 'q') break;
    }
    if (!run.saveKey.empty()) {
        ASSERT_TRUE(s.waitForRow(14, "    S)ave or A)bandon ?"));
        s.type(run.saveKey);
    }
    EXPECT_EQ(s.waitForExit(), 0);
    const std::string screen = s.screenText();
    EXPECT_EQ(screen.find("S)ave or A)bandon ?"), std::string::npos);
    EXPECT_NE(screen.find("\nAll done...\n"), std::string::npos) << s.dump();
    for (const std::string& text : run.endTexts) {
        EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << s.dump();
    }
    if (run.saveKey.empty()) {
        EXPECT_EQ(s.rawOutput().find("S)ave or A)bandon ?"), std::string::npos);
        EXPECT_EQ(s.rawOutput().find("Enter Descriptions"), std::string::npos);
    }
    EXPECT_EQ(readFile(ctl), run.newFile);
}

term::TreeItem file(std::string path) {
    term::TreeItem item;
    item.path = std::move(path);
    item.content = "x";
    return item;
}

TEST(Tovlin, ScansPromptsAndWritesGenericCtl) {
    using term::dir;
    const std::vector<Scenario> runs = {
        {"subdirectories come before their parent",
         {dir("A/B"), dir("C")},
         {"C:"},
         {{"C:\\A\\B", "N"}, {"C:\\A", "N"}, {"C:\\C", "N"}},
         "S",
         std::nullopt,
         "C:\\A\\B \r\nC:\\A \r\nC:\\C \r\n",
         {}},
        {"a directory with an extension and all below it are missing",
         {dir("OLD.DIR/SUB"), dir("NEW"), file("NEW/README")},
         {"C:"},
         {{"C:\\NEW", "N"}},
         "S",
         std::nullopt,
         "C:\\NEW \r\n",
         {}},
        {"a lower-case argument gives upper-case paths",
         {dir("BBS/FILES")},
         {"c:\\bbs"},
         {{"C:\\BBS\\FILES", "N"}},
         "s",
         std::nullopt,
         "C:\\BBS\\FILES \r\n",
         {}},
        {"Q at the first entry keeps every directory without a description",
         {dir("A"), dir("B"), dir("C")},
         {"C:"},
         {{"C:\\A", "q"}, {"C:\\B", ""}, {"C:\\C", ""}},
         "S",
         "C:\\OLD Old\r\n",
         "C:\\A \r\nC:\\B \r\nC:\\C \r\n",
         {}},
        {"a description of several words, a skip, a lower-case d",
         {dir("A"), dir("B"), dir("C")},
         {"C:"},
         {{"C:\\A", "DNew uploads this week\r"}, {"C:\\B", "S"}, {"C:\\C", "dOld\r"}},
         "S",
         std::nullopt,
         "C:\\A New_uploads_this_week\r\nC:\\C Old\r\n",
         {}},
        {"the description line: Backspace and Esc edit, 69 characters at most",
         {dir("A"), dir("B")},
         {"C:"},
         {{"C:\\A",
           "DNwx\x7f\x7f"
           "ext one\r"},
          {"C:\\B", "Dgone\x1bkept " + std::string(70, 'x') + "\r"}},
         "S",
         std::nullopt,
         "C:\\A Next_one\r\nC:\\B kept_" + std::string(64, 'x') + "\r\n",
         {}},
        {"A leaves the old file as it was",
         {dir("A")},
         {"C:"},
         {{"C:\\A", "N"}},
         "A",
         "C:\\KEEP Me\r\n",
         "C:\\KEEP Me\r\n",
         {}},
        {"a drive without directories asks nothing and writes nothing",
         {file("README"), file("FILE.TXT")},
         {"C:"},
         {},
         "",
         std::nullopt,
         std::nullopt,
         {}},
        {"several arguments in their order, one naming nothing",
         {dir("X/Y"), dir("P")},
         {"C:\\X", "C:\\NONE", "C:\\P"},
         {{"C:\\X\\Y", "N"}},
         "S",
         std::nullopt,
         "C:\\X\\Y \r\n",
         {}},
    };
    for (const Scenario& run : runs) play(run);
}

// A GENERIC.CTL that cannot be made is told on a cleared screen and ends with exit status 1.
TEST(Tovlin, FileThatCannotBeCreatedIsAnError) {
    term::Sandbox box;
    ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir("A")}));
    const std::string work = box.directory("work");
    ASSERT_TRUE(term::makeTree(work, {term::dir("GENERIC.CTL")}));
    term::Session s;
    ASSERT_TRUE(startTovlin(s, box, work, {"C:"})) << s.error();
    ASSERT_TRUE(waitForEntry(s, 1, 1, "C:\\A"));
    s.type("N");
    ASSERT_TRUE(s.waitForRow(14, "    S)ave or A)bandon ?"));
    s.type("S");
    EXPECT_EQ(s.waitForExit(), 1);
    EXPECT_EQ(s.screenText().find_first_not_of('\n', 28), std::string::npos) << s.dump();
    EXPECT_EQ(s.screenText().substr(0, 28), "\nError: File open failure...");
    EXPECT_TRUE(std::filesystem::is_directory(work + "/GENERIC.CTL"));
}

// Ctrl-C at a prompt ends tovlin as the signal says, and writes nothing.
TEST(Tovlin, CtrlCEndsWithoutWriting) {
    term::Sandbox box;
    ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir("A")}));
    const std::string work = box.directory("work");
    term::Session s;
    ASSERT_TRUE(startTovlin(s, box, work, {"C:"})) << s.error();
    ASSERT_TRUE(waitForEntry(s, 1, 1, "C:\\A"));
    s.ctrl('c');
    EXPECT_EQ(s.waitForExit(), 128 + SIGINT);
    EXPECT_FALSE(std::filesystem::exists(work + "/GENERIC.CTL"));
}

// With input from a file or a pipe, its end answers Q at the entries and A at the question:
// GENERIC.CTL is only replaced on an S that was really given.
TEST(Tovlin, EndOfInputSavesNothing) {
    struct Case {
        const char* keys;
        std::optional<std::string> file;
    };
    const std::vector<Case> cases = {
        {"", "C:\\OLD \r\n"},
        {"N", "C:\\OLD \r\n"},
        {"NNA", "C:\\OLD \r\n"},
        {"QS", "C:\\A \r\nC:\\B \r\n"},
        {"Dfirst one\rQs", "C:\\A first_one\r\nC:\\B \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        term::Sandbox box;
        ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir("A"), term::dir("B")}));
        const std::string work = box.directory("work");
        std::ofstream(work + "/GENERIC.CTL", std::ios::binary) << "C:\\OLD \r\n";
        std::ofstream(work + "/keys", std::ios::binary) << c.keys;
        const std::string command = "cd '" + work + "' && DOS_DRIVES='" + box.dosDrives() +
                                    ";W=" + work + "' '" + term::tovlinBinary() +
                                    "' C: < keys > out";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(readFile(work + "/GENERIC.CTL"), c.file);
        std::string out = readFile(work + "/out").value_or("");
        EXPECT_EQ(out.substr(out.size() - 13), "\nAll done...\n");
    }
}

// The four usage texts on standard output and exit status 1; nothing else is drawn.
TEST(Tovlin, WithoutArgumentShowsUsage) {
    term::Sandbox box;
    term::Session s;
    term::Options o;
    o.program = term::tovlinBinary();
    o.drives = box.dosDrives();
    ASSERT_TRUE(s.start(o)) << s.error();
    EXPECT_EQ(s.waitForExit(), 1);
    EXPECT_EQ(s.rawOutput(),
              "\r\n\aTovlin -- Make GENERIC.CTL file for use with Zorbel 1.51 and up\r\n"
              "\r\nTovlin scans the designated drive(s) for all directories, then"
              "\r\nprompts the Sysop for descriptions for each directory to be included\r\n"
              "\r\nUsage:  tovlin drive1: [drive2: drive3: ...]\r\n");
}

// Trees that Linux allows and a DOS drive never had: none of them may hang the scan or end up
// in GENERIC.CTL as a line that reads back as another path, and the sysop is told of each.
TEST(Tovlin, LeavesOutWhatCannotBeReadOrWrittenAndSaysSo) {
    const bool root = geteuid() == 0;
    term::Sandbox box;
    const std::string drive = box.drive('C');
    const std::string longName(77, 'L');  // C:\ and 77 characters: 80, the most a path holds
    const std::string tooLong(78, 'T');
    ASSERT_TRUE(
        term::makeTree(drive, {term::dir("A/B"), term::dir("MY AREA/SUB"), term::dir(longName),
                               term::dir(tooLong + "/X"), term::dir("LOCKED/IN")}));
    std::filesystem::create_directory_symlink(drive + "/A", drive + "/A/B/LOOP");
    std::filesystem::permissions(drive + "/LOCKED", std::filesystem::perms::none);
    struct Unlock {
        std::string path;
        ~Unlock() { std::filesystem::permissions(path, std::filesystem::perms::owner_all); }
    } unlock{drive + "/LOCKED"};
    const std::string work = box.directory("work");

    term::Session s;
    ASSERT_TRUE(startTovlin(s, box, work, {"C:"})) << s.error();

    // Root reads every directory, so LOCKED is an area like the others then.
    std::vector<std::string> listed = {"C:\\A\\B", "C:\\A", "C:\\" + longName};
    if (root) listed.insert(listed.end(), {"C:\\LOCKED\\IN", "C:\\LOCKED"});
    const int total = static_cast<int>(listed.size());
    for (int i = 0; i < total; ++i) {
        // The 80-character path is cut at the screen's edge and leaves "Desc:" below intact.
        ASSERT_TRUE(waitForEntry(s, i + 1, total, listed[static_cast<size_t>(i)]));
        s.type("N");
    }
    ASSERT_TRUE(s.waitForRow(14, "    S)ave or A)bandon ?"));
    s.type("S");
    EXPECT_EQ(s.waitForExit(), 0);

    std::string expected;
    for (const std::string& path : listed) expected += path + " \r\n";
    EXPECT_EQ(readFile(work + "/GENERIC.CTL"), expected);

    // Long lines wrap on the screen; the words are read from what was written.
    const std::string& out = s.rawOutput();
    const size_t end = out.rfind("\x1b[2J");
    ASSERT_NE(end, std::string::npos);
    const std::string left = out.substr(end);
    std::vector<std::string> told = {
        "\r\nNot in the list:\r\n",
        "  C:\\A\\B\\LOOP -- a link back to a directory above it\r\n",
        "  C:\\MY AREA -- would read back as another path (blank, backslash or control "
        "character)\r\n",
        "  C:\\" + tooLong + " -- longer than 80 characters\r\n",
    };
    if (!root) told.push_back("  C:\\LOCKED -- cannot be read\r\n");
    for (const std::string& text : told) {
        EXPECT_NE(left.find(text), std::string::npos) << text << "\n" << left;
    }
    EXPECT_NE(left.find("\r\nAll done...\r\n"), std::string::npos) << left;
}

}  // namespace

namespace {

// The console is as wide as the terminal: a long path shows whole where the terminal has the
// room and is cut at its right edge where it has not, never wrapping onto the rows below; a
// description longer than its field shows its end; a resize draws the screen anew at the new
// width, keeping what was typed.
TEST(Tovlin, TheScreenFollowsTheTerminalsWidth) {
    const std::string name(70, 'L');
    const std::string path = "C:\\" + name;  // 73 characters
    const std::string typed = "abcdefghij0123456789ABCDEFGHIJklmnopqrstKLMNOPQRST";  // 50
    struct Case {
        const char* what;
        int columns;
        int resizeTo;  // 0: no resize
    };
    const std::vector<Case> cases = {
        {"80 columns as before", 80, 0},
        {"a wide terminal shows the path whole", 120, 0},
        {"a narrow one cuts it at its edge", 60, 0},
        {"narrow, then wide while typing", 60, 120},
        {"wide, then narrow while typing", 120, 60},
    };
    // Row 7 at a width: the path behind "Path: ", cut with '~' in the last column.
    const auto pathAt = [&](int columns) {
        std::string row = "    Path: " + path;
        if (static_cast<int>(row.size()) > columns)
            row = row.substr(0, static_cast<size_t>(columns) - 1) + "~";
        return row;
    };
    // Row 8 with `text` typed: its end when longer than the room to the edge.
    const auto descAt = [&](int columns, const std::string& text) {
        const size_t room = static_cast<size_t>(columns - 10);
        return "    Desc: " + (text.size() < room ? text : text.substr(text.size() - (room - 1)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        term::Sandbox box;
        ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir(name)}));
        const std::string work = box.directory("work");
        term::Session s;
        term::Options o;
        o.program = term::tovlinBinary();
        o.arguments = {"C:"};
        o.drives = box.dosDrives() + ";W=" + work;
        o.workingDirectory = work;
        o.columns = c.columns;
        ASSERT_TRUE(s.start(o)) << s.error();
        ASSERT_TRUE(s.waitForRow(6, pathAt(c.columns)));
        ASSERT_TRUE(s.waitForRow(7, "    Desc:"));
        ASSERT_TRUE(s.waitForRow(14, "    S)kip, N)ext, D)escription, Q)uit ?"));
        s.type("D");
        ASSERT_TRUE(s.waitForRow(14, "    Enter Description..."));
        int columns = c.columns;
        std::string sent = typed.substr(0, 20);
        s.type(sent);
        ASSERT_TRUE(s.waitForRow(7, descAt(columns, sent)));
        if (c.resizeTo != 0) {
            s.resize(term::kRows, c.resizeTo);
            columns = c.resizeTo;
            ASSERT_TRUE(s.waitForRow(6, pathAt(columns)));
            ASSERT_TRUE(s.waitForRow(7, descAt(columns, sent)));
            ASSERT_TRUE(s.waitForRow(14, "    Enter Description..."));
        }
        s.type(typed.substr(20));
        ASSERT_TRUE(s.waitForRow(7, descAt(columns, typed)));
        EXPECT_TRUE(s.waitForRow(8, ""));
        s.type("\x7f\x7f");
        const std::string kept = typed.substr(0, typed.size() - 2);
        ASSERT_TRUE(s.waitForRow(7, descAt(columns, kept)));
        s.type("\r");
        ASSERT_TRUE(s.waitForRow(14, "    S)ave or A)bandon ?"));
        s.type("S");
        EXPECT_EQ(s.waitForExit(), 0);
        EXPECT_EQ(readFile(work + "/GENERIC.CTL"), path + " " + kept + "\r\n");
    }
}

// Fewer than the fifteen rows the prompting screen takes: one line says so, keys typed then
// act on nothing, and the screen comes back whole, with what was being typed, when the
// terminal grows again.
TEST(Tovlin, ATerminalTooShortWaitsUntilItGrows) {
    const std::string tooSmall = "The terminal is too small: make it at least 15 rows high.";
    struct Case {
        const char* what;
        std::string before;                // typed before the terminal shrinks
        std::string after;                 // typed once it has grown, to the end
        std::string question, desc;        // rows 15 and 8 when the screen comes back
        std::optional<std::string> saved;  // GENERIC.CTL at the end
    };
    const std::vector<Case> cases = {
        {"between keys", "", "NA", "    S)kip, N)ext, D)escription, Q)uit ?",
         "    Desc:", std::nullopt},
        {"while typing a description", "Dabc", "de\rS", "    Enter Description...", "    Desc: abc",
         std::string("C:\\ONE abcde\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        term::Sandbox box;
        ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir("ONE")}));
        const std::string work = box.directory("work");
        term::Session s;
        term::Options o;
        o.program = term::tovlinBinary();
        o.arguments = {"C:"};
        o.drives = box.dosDrives() + ";W=" + work;
        o.workingDirectory = work;
        ASSERT_TRUE(s.start(o)) << s.error();
        ASSERT_TRUE(s.waitForRow(14, "    S)kip, N)ext, D)escription, Q)uit ?"));
        s.type(c.before);
        ASSERT_TRUE(s.waitForRow(14, c.question));
        // What was typed is shown (read, not waiting in the input) before the terminal shrinks.
        ASSERT_TRUE(s.waitForRow(7, c.desc));
        s.resize(12, 80);
        ASSERT_TRUE(s.waitForRow(0, tooSmall));
        s.type("Q");  // dropped: it would have quit
        s.resize(14, 100);
        ASSERT_TRUE(s.waitForRow(0, tooSmall));
        EXPECT_TRUE(s.waitForRow(1, ""));
        s.resize(term::kRows, 80);
        ASSERT_TRUE(s.waitForRow(14, c.question));
        EXPECT_TRUE(s.waitForRow(6, "    Path: C:\\ONE"));
        EXPECT_TRUE(s.waitForRow(7, c.desc));
        EXPECT_EQ(s.screenText().find(tooSmall), std::string::npos);
        s.type(c.after);
        EXPECT_EQ(s.waitForExit(), 0);
        EXPECT_EQ(readFile(work + "/GENERIC.CTL"), c.saved);
    }
}

}  // namespace
