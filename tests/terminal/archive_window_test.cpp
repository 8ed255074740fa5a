// The archive contents window in a real terminal with the real archivers: an archive made at
// test time by zip, jlha or arc, V on it, Enter on a member, and the viewer started on the
// extracted file inside the work directory, which is gone afterwards.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/recording_viewer.h"
#include "tests/fixtures/archive_fixtures.h"
#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace fs = std::filesystem;

namespace {

// Renames a member inside an archive by replacing its name bytes (same length) wherever they
// stand: the local header and the central directory of a ZIP. The data and its CRC stay.
void renameStored(const std::string& archive, const std::string& from, const std::string& to) {
    std::string bytes = term::hostFileText(archive);
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
        bytes.replace(at, from.size(), to);
    term::writeHostFile(archive, bytes);
}

std::vector<std::string> entriesOf(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// zorbel on a sandbox whose window 0 starts at C:\DATA, with the viewer "show": it copies the
// file it is given to the log directory and hands over to the recording viewer.
class ViewRun {
  public:
    testing::AssertionResult start(const std::string& tempPath = "",
                                   const std::string& rightPath = "") {
        data = box.drive('C') + "/DATA";
        fs::create_directories(data);
        term::ZorbelSetup setup;
        setup.defaults[0] = "show";
        setup.defaults[1] = tempPath;
        setup.defaults[2] = "C:\\DATA";
        setup.defaults[3] = rightPath;
        term::Options o = term::zorbelOptions(box, setup);
        std::string program = box.drive('C') + "/ZORBEL";
        log = box.directory("log");
        recorder.emplace(program + "/rec", log + "/calls");
        term::writeHostFile(program + "/show",
                            "#!/bin/sh\ncp -- \"$1\" " + log + "/seen\nexec rec \"$@\"\n");
        fs::permissions(program + "/show", fs::perms::owner_all);
        if (!s.start(o)) return testing::AssertionFailure() << s.error();
        return term::passOpeningBox(s);
    }
    // V (or Enter, which runs V on a file) on the last entry of window 0 (the archive, after
    // "." and ".."), then Enter on member m.
    testing::AssertionResult viewMember(int m, bool arcFamily, bool enter) {
        s.press(term::Key::End);
        if (enter)
            s.press(term::Key::Enter);
        else
            s.type("v");
        testing::AssertionResult listed =
            s.waitForText(23, "<Enter> selects file, <Esc> exits without selection");
        if (!listed) return listed;
        for (int i = 0; i < m; ++i) s.press(term::Key::Down);
        s.press(term::Key::Enter);
        if (arcFamily) {
            testing::AssertionResult menu = s.waitForText(" PK(X)ARC ");
            if (!menu) return menu;
            s.press(term::Key::Down);  // ARC
            s.press(term::Key::Enter);
        }
        testing::AssertionResult viewed = s.waitUntil(
            [](const term::Session& t) {
                return t.screenText().find("Press any key to continue...") != std::string::npos &&
                       t.rowText(0).find("[ Zorbel ]") == std::string::npos;
            },
            "the viewer's key wait");
        if (!viewed) return viewed;
        for (int tries = 0; tries < 20; ++tries) {
            s.type(" ");
            if (s.waitForText(23, "Enter command, F1 for help", term::Millis(500)))
                return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "no main screen after the viewer" << s.dump();
    }

    term::Sandbox box;
    term::Session s;
    std::string data, log;
    std::optional<coretest::RecordingViewer> recorder;
};

struct ArchiverCase {
    const char* what;
    std::vector<std::string> make;  // the real archiver's command, run in C:\DATA
    const char* archive;
    bool arcFamily;
    bool enter;            // Enter on the archive instead of V
    const char* tempPath;  // the setting; its directory is made on drive D
};

TEST(ArchiveWindowTerminal, ViewAMemberOfARealArchive) {
    const std::vector<ArchiverCase> cases = {
        {"zip", {"zip", "-q", "T.ZIP", "FIRST.TXT", "README.TXT"}, "T.ZIP", false, false, ""},
        {"jlha", {"jlha", "a", "T.LZH", "FIRST.TXT", "README.TXT"}, "T.LZH", false, true, ""},
        {"arc", {"arc", "a", "T.ARC", "FIRST.TXT", "README.TXT"}, "T.ARC", true, false, ""},
        {"zip, work directory on drive D",
         {"zip", "-q", "T.ZIP", "FIRST.TXT", "README.TXT"},
         "T.ZIP",
         false,
         false,
         "D:\\TMP\\"},
    };
    for (const ArchiverCase& c : cases) {
        SCOPED_TRACE(c.what);
        ViewRun r;
        fs::create_directories(r.box.drive('C') + "/DATA");
        const std::string data = r.box.drive('C') + "/DATA";
        term::writeHostFile(data + "/FIRST.TXT", "first\n");
        term::writeHostFile(data + "/README.TXT", "read me, " + std::string(c.what) + "\n");
        ASSERT_TRUE(term::makeWith(c.make, data));
        fs::remove(data + "/FIRST.TXT");
        fs::remove(data + "/README.TXT");
        const std::string temp = r.box.drive('D') + "/TMP";
        fs::create_directories(temp);
        ASSERT_TRUE(r.start(c.tempPath));
        ASSERT_TRUE(r.viewMember(1, c.arcFamily, c.enter));

        std::vector<coretest::ViewerCall> calls = r.recorder->calls();
        ASSERT_EQ(calls.size(), 1u);
        const std::string work = *c.tempPath ? temp : data;
        EXPECT_EQ(calls[0].directory, fs::canonical(work).string() + "/$TMPDIR$");
        EXPECT_TRUE(fs::is_empty(temp));
        EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"README.TXT"});
        EXPECT_EQ(term::hostFileText(r.log + "/seen"), "read me, " + std::string(c.what) + "\n");
        // The work directory is gone; the window's directory holds the archive alone.
        EXPECT_EQ(entriesOf(data), std::vector<std::string>{c.archive});
        EXPECT_NE(r.s.rowText(12).find("C:\\DATA"), std::string::npos) << r.s.dump();
        // The listing went with the view: the view area is empty.
        for (int row = 14; row <= 21; ++row)
            for (int col = 1; col <= 78; ++col)
                ASSERT_EQ(r.s.cp437At(row, col), ' ') << row << "," << col << r.s.dump();
    }
}

// Stored names from outside: one that climbs out of the work directory and one with a
// terminal control sequence. Nothing lands outside the work directory, the name shows as
// glyphs, and the viewer gets the file under the name's last part.
TEST(ArchiveWindowTerminal, HostileMemberNamesStayInsideTheWorkDirectory) {
    struct Case {
        const char* what;
        const char* made;    // the name zip stores
        const char* stored;  // the same number of bytes, put in its place
        const char* viewed;  // what the viewer is given
        const char* shown;   // on the list row (CP437 glyphs as UTF-8)
    };
    const std::vector<Case> cases = {
        {"a parent part", "ab_x", "../x", "x", "x"},
        {"escape bytes", "EE[2J.TXT", "E\x1B[2J.TXT", "E\x1B[2J.TXT", "E\u2190[2J.TXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewRun r;
        const std::string data = r.box.drive('C') + "/DATA";
        fs::create_directories(data);
        term::writeHostFile(data + "/" + c.made, "payload\n");
        ASSERT_TRUE(term::makeWith({"zip", "-q", "T.ZIP", c.made}, data));
        fs::remove(data + "/" + c.made);
        renameStored(data + "/T.ZIP", c.made, c.stored);
        ASSERT_TRUE(r.start());

        r.s.press(term::Key::End);
        r.s.type("c");
        ASSERT_TRUE(r.s.waitForText(23, "<Enter> selects file, <Esc> exits without selection"));
        // The frame's glyph takes three bytes, column 2 the tag: the name starts at byte 5.
        const std::string shown = c.shown;
        EXPECT_TRUE(r.s.waitUntil(
            [&shown](const term::Session& t) {
                const std::string row = t.rowText(17);
                return row.size() >= 5 && row.substr(5, shown.size()) == shown;
            },
            "the member's name on the list row"));
        EXPECT_EQ(r.s.rawOutput().find("\x1B[2J.TXT"), std::string::npos);
        r.s.press(term::Key::Enter);
        ASSERT_TRUE(r.s.waitForText(23, "Enter command, F1 for help"));
        r.s.type("v");  // the chosen member is viewed at once
        ASSERT_TRUE(r.s.waitUntil(
            [](const term::Session& t) {
                return t.rowText(0).find("[ Zorbel ]") == std::string::npos;
            },
            "the viewer's screen"));
        for (int tries = 0; tries < 20; ++tries) {
            r.s.type(" ");
            if (r.s.waitForText(23, "Enter command, F1 for help", term::Millis(500))) break;
        }
        ASSERT_TRUE(r.s.waitForText(23, "Enter command, F1 for help"));

        std::vector<coretest::ViewerCall> calls = r.recorder->calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].directory, fs::canonical(data).string() + "/$TMPDIR$");
        EXPECT_EQ(calls[0].arguments, std::vector<std::string>{c.viewed});
        EXPECT_EQ(term::hostFileText(r.log + "/seen"), "payload\n");
        EXPECT_EQ(entriesOf(data), std::vector<std::string>{"T.ZIP"});
        EXPECT_EQ(entriesOf(r.box.drive('C')), (std::vector<std::string>{"DATA", "ZORBEL"}));
    }
}

// A ZIP of 5,000 members made by zip: every member is listed, End reaches the last one and
// Enter views it.
TEST(ArchiveWindowTerminal, EveryMemberOfALargeZipIsListedAndTheLastViewed) {
    ViewRun r;
    const std::string data = r.box.drive('C') + "/DATA";
    fs::create_directories(data);
    std::vector<std::string> make = {"zip", "-q", "T.ZIP"};
    for (int i = 0; i < 5000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "M%04d.TXT", i);
        term::writeHostFile(data + "/" + name, i == 4999 ? "the last member\n" : "a member\n");
        make.push_back(name);
    }
    ASSERT_TRUE(term::makeWith(make, data));
    for (size_t i = 3; i < make.size(); ++i) fs::remove(data + "/" + make[i]);
    ASSERT_TRUE(r.start());
    r.s.press(term::Key::End);
    r.s.type("v");
    ASSERT_TRUE(r.s.waitForText(23, "<Enter> selects file, <Esc> exits without selection"))
        << r.s.dump();
    EXPECT_EQ(r.s.screenText().find("Too many archive members"), std::string::npos);
    r.s.press(term::Key::End);
    // The last of the five rows holds the last member, highlighted.
    ASSERT_TRUE(r.s.waitUntil(
        [](const term::Session& t) { return t.rowText(21).find("M4999.TXT") != std::string::npos; },
        "the last member on the bottom row"))
        << r.s.dump();
    EXPECT_NE(r.s.rowText(17).find("M4995.TXT"), std::string::npos) << r.s.dump();
    r.s.press(term::Key::Enter);
    ASSERT_TRUE(r.s.waitUntil(
        [](const term::Session& t) {
            return t.screenText().find("Press any key to continue...") != std::string::npos &&
                   t.rowText(0).find("[ Zorbel ]") == std::string::npos;
        },
        "the viewer's key wait"))
        << r.s.dump();
    for (int tries = 0; tries < 20; ++tries) {
        r.s.type(" ");
        if (r.s.waitForText(23, "Enter command, F1 for help", term::Millis(500))) break;
    }
    std::vector<coretest::ViewerCall> calls = r.recorder->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"M4999.TXT"});
    EXPECT_EQ(term::hostFileText(r.log + "/seen"), "the last member\n");
    EXPECT_EQ(entriesOf(data), std::vector<std::string>{"T.ZIP"});
}

// Every regular file of the sandbox with its bytes (a link by its target), but those below the
// directories skipped.
std::vector<std::string> sandboxFiles(const std::string& root,
                                      const std::vector<std::string>& skipped) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = entry.path().string();
        bool skip = false;
        for (const std::string& s : skipped) skip = skip || path.rfind(s, 0) == 0;
        if (skip) continue;
        if (entry.is_symlink())
            found.push_back(path + ":" + term::linkState(path));
        else if (entry.is_regular_file())
            found.push_back(path + ":" + term::hostFileText(path));
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The hostile ZOO (a long name climbing out of the work directory, a directory field of
// "..\\" parts) and the hostile ARC (a member named with a window-title sequence), each
// holding a harmless README.TXT as its second member.
struct HostileArchives {
    fixtures::Bytes zoo, arc;
};
HostileArchives hostileArchives() {
    auto stored = [](const std::string& name, const std::string& data) {
        fixtures::ZooMember m;
        m.name = name;
        m.date = 0x5021;
        m.data = data;
        m.compressedSize = m.uncompressedSize = static_cast<uint32_t>(data.size());
        m.fileCrc = fixtures::crc16Of(fixtures::Bytes(data.begin(), data.end()));
        return m;
    };
    // From the tool's directory (C:\DATA\$TMPDIR$\.zorbel-extract-X) up to the sandbox.
    term::Sandbox layout;
    const std::string below =
        fs::relative(layout.drive('C') + "/DATA/$TMPDIR$/.zorbel-extract-X", layout.root());
    std::string climb;
    for (const auto& part : fs::path(below)) {
        (void)part;
        climb += "..\\";
    }
    fixtures::ZooMember climber = stored("VICTIM.TXT", "PWNED\n");
    climber.longName = climb + "victim.txt";
    // unar takes '\' in the directory field for a separator too.
    fixtures::ZooMember viaDirectory = stored("VICTIM2.TXT", "PWNED\n");
    for (int level = 0; level < 4; ++level) viaDirectory.directory += level == 0 ? ".." : "\\..";
    const fixtures::Bytes zoo =
        fixtures::zooArchive({climber, stored("README.TXT", "read me, zoo\n"), viaDirectory});
    fixtures::ArcMember title;
    title.method = 2;
    title.name = "\x1b]2;PWN\x07";
    title.date = 0x5021;
    title.compressedSize = title.uncompressedSize = 4;
    title.crc = fixtures::crc16Of(fixtures::Bytes(4, 0x55));  // the fixtures' filler
    fixtures::ArcMember readme = title;
    readme.name = "README.TXT";
    const fixtures::Bytes arc = fixtures::arcArchive({title, readme});
    return {zoo, arc};
}

// Hostile archives as an uploader makes them: a ZOO whose long name climbs out to a file of the
// sandbox, and an ARC member named with a window-title sequence. Viewing the harmless member
// overwrites nothing, the list shows the name extraction would use, and the title sequence never
// reaches the terminal.
TEST(ArchiveWindowTerminal, HostileArchivesViewedWriteNothingOutside) {
    const HostileArchives hostile = hostileArchives();
    const fixtures::Bytes& zoo = hostile.zoo;
    const fixtures::Bytes& arc = hostile.arc;
    struct Case {
        const char* what;
        const char* archive;
        const fixtures::Bytes* bytes;
        bool arcFamily;
        std::string firstRow;  // the first member's row, from the name on
    };
    const std::vector<Case> cases = {
        {"zoo", "T.ZOO", &zoo, false, "victim.txt"},
        {"arc", "T.ARC", &arc, true, "\u2190]2;PWN\u2022"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewRun r;
        const std::string data = r.box.drive('C') + "/DATA";
        fs::create_directories(data);
        term::writeHostFile(data + "/" + c.archive, std::string(c.bytes->begin(), c.bytes->end()));
        const std::string victim = r.box.root() + "/victim.txt";
        term::writeHostFile(victim, "precious\n");
        // Every file of the sandbox but those the run itself writes (the log, the home).
        auto files = [&r, &data]() {
            return sandboxFiles(r.box.root(), {data, r.log, r.box.home()});
        };
        ASSERT_TRUE(r.start());
        const std::vector<std::string> before = files();
        r.s.press(term::Key::End);
        r.s.type("c");
        ASSERT_TRUE(r.s.waitForText(23, "<Enter> selects file, <Esc> exits without selection"));
        const std::string first = c.firstRow;
        EXPECT_TRUE(r.s.waitUntil(
            [&first](const term::Session& t) {
                const std::string row = t.rowText(17);
                return row.size() >= 5 && row.substr(5, first.size()) == first;
            },
            "the first member's name on the list row"))
            << r.s.dump();
        r.s.press(term::Key::Esc);
        ASSERT_TRUE(r.s.waitForText(23, "Enter command, F1 for help"));
        ASSERT_TRUE(r.viewMember(1, c.arcFamily, false));
        std::vector<coretest::ViewerCall> calls = r.recorder->calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].arguments, std::vector<std::string>{"README.TXT"});
        EXPECT_EQ(term::hostFileText(victim), "precious\n");
        EXPECT_EQ(files(), before);
        EXPECT_EQ(entriesOf(data), std::vector<std::string>{c.archive});
        EXPECT_EQ(r.s.rawOutput().find("\x1b]2;PWN"), std::string::npos);
    }
}

// zorbel with window 0 at C:\DATA holding a hostile archive and window 1 at C:\OUT\SUB (as deep
// below the drive as the viewer's work directory, so a climb aims at the same victim file).
struct HostileRun {
    testing::AssertionResult start(const std::string& archive, const fixtures::Bytes& bytes) {
        fs::create_directories(r.box.drive('C') + "/DATA");
        fs::create_directories(out);
        term::writeHostFile(r.box.drive('C') + "/DATA/" + archive,
                            std::string(bytes.begin(), bytes.end()));
        term::writeHostFile(victim, "precious\n");
        return r.start("", "C:\\OUT\\SUB");
    }
    // Every file of the sandbox but the destination's and those the run itself writes.
    std::vector<std::string> files() {
        return sandboxFiles(r.box.root(), {out, r.log, r.box.home()});
    }
    // At the member selection: every member tagged, then Enter.
    testing::AssertionResult chooseAll(int members) {
        testing::AssertionResult listed =
            r.s.waitForText(23, "<Enter> selects file, <Esc> exits without selection");
        if (!listed) return listed << r.s.dump();
        for (int i = 0; i < members; ++i) r.s.press(term::Key::Ins);
        r.s.press(term::Key::Enter);
        return testing::AssertionSuccess();
    }

    ViewRun r;
    std::string out = r.box.drive('C') + "/OUT/SUB";
    std::string victim = r.box.root() + "/victim.txt";
};

// F2 of every member of the hostile archives into the other window's directory (as deep below
// the drive as the viewer's work directory, so the climb aims at the same victim): the members
// land there under their last parts (a name of control bytes is a name like any other there),
// nothing else of the sandbox changes and no name reaches the terminal raw.
TEST(ArchiveWindowTerminal, HostileArchivesExtractedWriteNothingOutside) {
    const HostileArchives hostile = hostileArchives();
    struct Case {
        const char* what;
        const char* archive;
        const fixtures::Bytes* bytes;
        int members;
        bool arcFamily;
        std::vector<std::string> landed;
    };
    const std::vector<Case> cases = {
        {"zoo", "T.ZOO", &hostile.zoo, 3, false, {"README.TXT", "VICTIM2.TXT", "victim.txt"}},
        {"arc", "T.ARC", &hostile.arc, 2, true, {"\x1b]2;PWN\x07", "README.TXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostileRun h;
        ViewRun& r = h.r;
        const std::string& out = h.out;
        const std::string& victim = h.victim;
        ASSERT_TRUE(h.start(c.archive, *c.bytes));
        auto files = [&h]() { return h.files(); };
        const std::vector<std::string> before = files();
        r.s.press(term::Key::End);  // window 0 on the archive
        r.s.press(term::Key::Tab);  // window 1 active: members come here
        ASSERT_TRUE(r.s.waitForText(23, "Enter command, F1 for help"));
        r.s.press(term::Key::F2);
        ASSERT_TRUE(h.chooseAll(c.members));
        if (c.arcFamily) {
            ASSERT_TRUE(r.s.waitForText(" PK(X)ARC ")) << r.s.dump();
            r.s.press(term::Key::Down);  // ARC
            r.s.press(term::Key::Enter);
        }
        ASSERT_TRUE(r.s.waitUntil(
            [](const term::Session& t) {
                return t.screenText().find("Press any key") != std::string::npos &&
                       t.rowText(0).find("[ Zorbel ]") == std::string::npos;
            },
            "the archiver's key wait"))
            << r.s.dump();
        for (int tries = 0; tries < 20; ++tries) {
            r.s.type(" ");
            if (r.s.waitForText(23, "Enter command, F1 for help", term::Millis(500))) break;
        }
        ASSERT_TRUE(r.s.waitForText(23, "Enter command, F1 for help")) << r.s.dump();
        EXPECT_EQ(term::hostFileText(victim), "precious\n");
        EXPECT_EQ(files(), before);
        EXPECT_EQ(entriesOf(out), c.landed);
        EXPECT_EQ(term::hostFileText(out + "/README.TXT"),
                  c.arcFamily ? std::string(4, 'U') : "read me, zoo\n");
        for (const auto& entry : fs::directory_iterator(out)) {
            const fs::perms mode = fs::status(entry.path()).permissions();
            EXPECT_EQ(mode & (fs::perms::set_uid | fs::perms::set_gid | fs::perms::sticky_bit),
                      fs::perms::none)
                << entry.path();
        }
        EXPECT_EQ(r.s.rawOutput().find("\x1b]2;PWN"), std::string::npos);
    }
}

// F5 of every member of the hostile archives into a new ZIP in the other window's directory:
// the new archive holds every member under its last part, nothing else of the sandbox changes.
TEST(ArchiveWindowTerminal, HostileArchivesTransferredWriteNothingOutside) {
    const HostileArchives hostile = hostileArchives();
    struct Case {
        const char* what;
        const char* archive;
        const fixtures::Bytes* bytes;
        int members;
        bool arcFamily;
        std::string landed;  // unzip -Z1 of the new archive
    };
    const std::vector<Case> cases = {
        {"zoo", "T.ZOO", &hostile.zoo, 3, false, "README.TXT\nVICTIM2.TXT\nvictim.txt\n"},
        // unzip shows control bytes as ^[ and ^G
        {"arc", "T.ARC", &hostile.arc, 2, true, "README.TXT\n^[]2;PWN^G\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostileRun h;
        ViewRun& r = h.r;
        const std::string& out = h.out;
        const std::string& victim = h.victim;
        ASSERT_TRUE(h.start(c.archive, *c.bytes));
        auto files = [&h]() { return h.files(); };
        const std::vector<std::string> before = files();
        r.s.press(term::Key::End);  // window 0 on the archive, active
        ASSERT_TRUE(r.s.waitForText(23, "Enter command, F1 for help"));
        r.s.press(term::Key::F5);
        ASSERT_TRUE(h.chooseAll(c.members));
        ASSERT_TRUE(r.s.waitForText(19, "Create a new file ? (Y/n): ")) << r.s.dump();
        r.s.type("\r");
        ASSERT_TRUE(r.s.waitForText(19, "Enter destination file name: ")) << r.s.dump();
        r.s.type("NEW\r");
        ASSERT_TRUE(r.s.waitForText("    ZIP    ")) << r.s.dump();
        for (int i = 0; i < 2; ++i) r.s.press(term::Key::Down);
        r.s.press(term::Key::Enter);
        if (c.arcFamily) {
            ASSERT_TRUE(r.s.waitForText(" PK(X)ARC ")) << r.s.dump();
            r.s.press(term::Key::Down);  // ARC
            r.s.press(term::Key::Enter);
        }
        ASSERT_TRUE(r.s.waitForText(23, "Enter command, F1 for help")) << r.s.dump();
        EXPECT_EQ(term::hostFileText(victim), "precious\n");
        EXPECT_EQ(files(), before);
        EXPECT_EQ(entriesOf(out), std::vector<std::string>{"NEW.ZIP"});
        std::string listed = term::runTool({"unzip", "-Z1", "NEW.ZIP"}, out);
        std::vector<std::string> names;
        for (size_t at = 0, end; (end = listed.find('\n', at)) != std::string::npos; at = end + 1)
            names.push_back(listed.substr(at, end - at));
        std::sort(names.begin(), names.end());
        std::string sortedNames;
        for (const std::string& n : names) sortedNames += n + "\n";
        EXPECT_EQ(sortedNames, c.landed);
        EXPECT_EQ(r.s.rawOutput().find("\x1b]2;PWN"), std::string::npos);
    }
}

}  // namespace
