// Hostile archives built here, run through the real tools: nothing is written outside the
// extraction directory, no mode beyond the umask lands, no control byte reaches the output,
// and no tool is left asking a question.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "archivers/adapter.h"
#include "tests/archivers/archiver_run.h"
#include "tests/fixtures/archive_fixtures.h"

namespace archivers_test {
namespace {

namespace fs = std::filesystem;

// Every name below `root` (links not followed) with its mode and bytes; `skip` left out.
std::map<std::string, std::string> snapshot(const std::string& root, const std::string& skip) {
    // The map is keyed by full path, so two snapshots are equal only if no entry was added,
    // removed, changed in mode or, for a regular file, changed in content. Tests take one before
    // and one after a run and compare them.
    std::map<std::string, std::string> seen;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        // The "/" added to `skip` keeps the match to whole path parts: with ".../w" skipped,
        // ".../w/A" is left out but a sibling ".../w2" is still recorded.
        if (path == skip || path.rfind(skip + "/", 0) == 0) {
            // Passing over the directory itself would not keep the iterator from going into it.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) continue;
        // The full mode includes the file type, so a file replaced by a directory or a link shows
        // as a change. For anything but a regular file the mode is all that is recorded; a link's
        // target is not.
        std::string state = std::to_string(info.st_mode);
        if (S_ISREG(info.st_mode)) state += ":" + readFile(path);
        seen[path] = state;
    }
    return seen;
}

fixtures::Bytes bytesOf(const std::string& text) {
    return fixtures::Bytes(text.begin(), text.end());
}

// A member whose packed and unpacked sizes are both the data's own length, with a matching CRC, so
// that the only odd thing about it is the name or directory a test sets afterwards.
fixtures::ZooMember zooStored(const std::string& name, const std::string& data) {
    fixtures::ZooMember m;
    m.name = name;
    m.date = 0x5021;
    m.data = data;
    m.compressedSize = m.uncompressedSize = static_cast<uint32_t>(data.size());
    m.fileCrc = fixtures::crc16Of(bytesOf(data));
    return m;
}

// Keeps the set-user, set-group and sticky bits beside the permissions. A path that is not there
// gives 0, which no caller expects, so a missing file fails the comparison.
mode_t modeOf(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The sandbox with a file to protect at its top and the extraction directory four levels down.
struct Scene {
    // `box` has to stay the first member: the two paths below are initialised from it in order of
    // declaration, and it is destroyed after them.
    Sandbox box;
    // The depth matches the hostile names: from deep/a/b/w, four parent parts lead to the
    // sandbox's top, where victim.txt lies.
    std::string here = box.directory("deep/a/b/w");
    std::string victim = box.root() + "/victim.txt";
    Scene() { writeFile(victim, "precious"); }
};

TEST(Hostile, ZooParentPartsInLongNamesAndDirectoriesStayInside) {
    if (!onPath("unar")) GTEST_SKIP() << "unar is not installed";
    fixtures::ZooMember readme = zooStored("README.TXT", "a harmless readme\r\n");
    // The long name, not the short one, carries the parent parts. Followed literally from the
    // extraction directory, it would overwrite the scene's victim.txt.
    fixtures::ZooMember longName = zooStored("VICTIM.TXT", "PWNED1");
    longName.longName = "..\\..\\..\\..\\victim.txt";
    fixtures::ZooMember slashDirectory = zooStored("VICTIM2.TXT", "PWNED2");
    // Here the way out is in the directory field and the name is harmless; joined, they would make
    // VICTIM2.TXT at the sandbox's top. The next member does the same with backslashes.
    slashDirectory.directory = "../../../..";
    fixtures::ZooMember backslashDirectory = zooStored("VICTIM3.TXT", "PWNED3");
    backslashDirectory.directory = "..\\..\\..\\..";
    fixtures::ZooMember absolute = zooStored("ABS.TXT", "PWNED4");
    absolute.longName = "\\tmp\\zorbel-hostile-abs.txt";
    const fixtures::Bytes archive =
        fixtures::zooArchive({readme, longName, slashDirectory, backslashDirectory, absolute});
    // An empty `names` asks for the whole archive. `landed` is in the sorted order that entries()
    // is compared in, capitals before small letters.
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> landed;
    };
    // Unpacked whole, each member lands by the last part of its path: "..\..\..\..\victim.txt"
    // becomes victim.txt inside the extraction directory. The last case asks for that member by
    // the archive's own spelling, parent parts included.
    const std::vector<Case> cases = {
        {{"README.TXT"}, {"README.TXT"}},
        {{}, {"README.TXT", "VICTIM2.TXT", "VICTIM3.TXT", "victim.txt", "zorbel-hostile-abs.txt"}},
        {{"..\\..\\..\\..\\victim.txt"}, {"victim.txt"}},
    };
    for (const Case& c : cases) {
        Scene scene;
        // The archive lies outside the extraction directory and is written before the first
        // snapshot, so it is in both snapshots and any change to it would show as well.
        const std::string zoo = scene.box.directory("src") + "/HOSTILE.ZOO";
        writeFile(zoo, std::string(archive.begin(), archive.end()));
        const auto before = snapshot(scene.box.root(), scene.here);
        std::vector<std::string> arguments = {"e", zoo};
        arguments.insert(arguments.end(), c.names.begin(), c.names.end());
        Outcome r = archiver("ZOO", arguments, scene.here);
        SCOPED_TRACE(c.names.empty() ? "all" : c.names.front());
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(entries(scene.here), c.landed) << r.output;
        // The last case does not ask for README.TXT, so there the file is absent and the read is
        // expected to give an empty string.
        EXPECT_EQ(readFile(scene.here + "/README.TXT"),
                  c.landed.front() == "README.TXT" ? "a harmless readme\r\n" : "");
        EXPECT_EQ(snapshot(scene.box.root(), scene.here), before) << r.output;
        // /tmp is outside the sandbox, where the snapshots do not look, so the absolute name needs
        // a check of its own.
        EXPECT_FALSE(exists("/tmp/zorbel-hostile-abs.txt"));
    }
}

// A crushed member makes PAK use unar, which takes '\' as a separator in ARC names too.
TEST(Hostile, PakParentPartsBesideACrushedMemberStayInside) {
    if (!std::filesystem::is_directory(ZORBEL_SHARED_FIXTURES))
        GTEST_SKIP() << "no shared fixtures";
    if (!onPath("unar")) GTEST_SKIP() << "unar is not installed";
    const std::string fixture =
        std::string(ZORBEL_SHARED_FIXTURES) + "/archives/pak/softpanorama_ANADK201.PAK";
    std::string bytes = readFile(fixture);
    std::vector<archivers::ArcEntry> members;
    ASSERT_TRUE(archivers::arcMembers(fixture, members));
    bool crushed = false;
    // The test means something only if the fixture holds a member with a method of 10 or more,
    // since that is what sends PAK to unar. The assertion below also guarantees that `members` is
    // not empty before back() is used.
    for (const archivers::ArcEntry& member : members) crushed = crushed || member.method >= 10;
    ASSERT_TRUE(crushed);
    // The last member's name field becomes a path three levels up.
    const archivers::NameField field = members.back().nameFields.front();
    const std::string hostile = "..\\..\\..\\P.T";
    // Thirteen bytes replace thirteen, so everything after the field keeps its offset. The path is
    // 12 characters long (three times "..\" and "P.T"), which leaves one NUL to end it.
    bytes.replace(field.at, 13, hostile + std::string(13 - hostile.size(), '\0'));
    Scene scene;
    const std::string pak = scene.box.directory("src") + "/HOSTILE.PAK";
    writeFile(pak, bytes);
    const auto before = snapshot(scene.box.root(), scene.here);
    Outcome r = archiver("PAK", {"e", pak}, scene.here);
    EXPECT_EQ(snapshot(scene.box.root(), scene.here), before) << r.output;
    EXPECT_TRUE(exists(scene.here + "/P.T")) << r.output;
    // Counting the files shows that the changed name cost no other member its place and that no
    // two landed on one name.
    EXPECT_EQ(entries(scene.here).size(), members.size()) << r.output;
    EXPECT_EQ(r.output.find("nothing extracted"), std::string::npos) << r.output;
}

// unar crashes on this archive in about two runs of three, as its addresses fall.
TEST(Hostile, ACrashingToolIsRunAgainUntilEveryMemberLands) {
    if (!std::filesystem::is_directory(ZORBEL_SHARED_FIXTURES))
        GTEST_SKIP() << "no shared fixtures";
    if (!onPath("unar")) GTEST_SKIP() << "unar is not installed";
    const std::string pak =
        std::string(ZORBEL_SHARED_FIXTURES) + "/archives/pak/softpanorama_ANADK201.PAK";
    // With a crash in two runs of three, a program that ran unar just once would get through
    // twenty rounds about once in 3^20 tries, some 3.5 billion. A pass therefore shows that
    // crashes are made good.
    for (int run = 0; run < 20; ++run) {
        // A fresh directory each round keeps files of an earlier round from being counted as
        // landed.
        Sandbox box;
        const std::string here = box.directory("w");
        Outcome r = archiver("PAK", {"e", pak}, here);
        ASSERT_EQ(r.status, 0) << "run " << run << "\n" << r.output;
        ASSERT_EQ(entries(here).size(), 7u) << "run " << run << "\n" << r.output;
    }
}

// The archive's Unix modes are not the user's: 0666 less the umask, execute bits kept.
TEST(Hostile, LzhUnixModesLandAsTheUsersOwn) {
    if (!onPath("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    struct Case {
        const char* name;
        int mode;
        mode_t landed;
    };
    // With a umask of 022 there are two outcomes: 0666 becomes 0644, and 0755 where the archive's
    // mode has execute bits. So 04755 loses its set-user bit and lands as 0755, and 0640 and 0
    // both land as 0644. The last entry has the mode of a symbolic link; a link made from it would
    // show 0777 on Linux, so 0755 also tells that a file was written.
    const std::vector<Case> cases = {
        {"SUID.SH", 0104755, 0755},     {"SGID.SH", 0102755, 0755},  {"STICKY.TXT", 0101777, 0755},
        {"WORLD.TXT", 0100666, 0644},   {"NONE.TXT", 0100000, 0644}, {"PLAIN.TXT", 0100640, 0644},
        {"name|target", 0120777, 0755},
    };
    // The mask is inherited by the programs started below, so fixing it makes the expected modes
    // independent of the user running the tests.
    const mode_t oldMask = umask(022);
    for (int level : {1, 2}) {
        std::vector<fixtures::LzhMember> members;
        for (const Case& c : cases) {
            fixtures::LzhMember m;
            m.level = level;
            m.name = c.name;
            m.data = std::string("data of ") + c.name;
            m.compressedSize = m.uncompressedSize = static_cast<uint32_t>(m.data.size());
            // The CRC has to fit the data, or the member would count as damaged and its mode would
            // not be what is tested.
            m.crc16 = fixtures::crc16Of(bytesOf(m.data));
            m.date = 0x5021;
            m.unixTime = 1000000000;
            m.unixMode = c.mode;
            members.push_back(m);
        }
        Scene scene;
        const fixtures::Bytes archive = fixtures::lzhArchive(members);
        const std::string lzh = scene.box.directory("src") + "/MODES.LZH";
        writeFile(lzh, std::string(archive.begin(), archive.end()));
        Outcome r = archiver("LHARC", {"x", lzh}, scene.here);
        EXPECT_EQ(r.status, 0) << "level " << level << "\n" << r.output;
        for (const Case& c : cases) {
            const std::string path = scene.here + "/" + c.name;
            // lhasa spells level-1 names in lower case.
            std::string lower = c.name;
            for (char& ch : lower) ch = static_cast<char>(std::tolower(ch));
            // The name is tried as stored first and in lower case next. If neither is there,
            // modeOf gives 0 and the comparison fails.
            const std::string landed = exists(path) ? path : scene.here + "/" + lower;
            EXPECT_EQ(modeOf(landed), c.landed) << "level " << level << " " << c.name << "\n"
                                                << r.output;
        }
    }
    // The umask belongs to the whole process. The loop uses EXPECT and not ASSERT, so a failed
    // check does not return before it is put back.
    umask(oldMask);
}

// lhasa stops at a member without a name and says nothing of the members after it.
TEST(Hostile, AnLzhMemberWithoutANameStopsNoOther) {
    if (!onPath("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    // The nameless member stands second, with one member before it and two after, so stopping
    // there would lose B.TXT and C.TXT.
    for (int level : {0, 1, 2}) {
        Scene scene;
        const fixtures::Bytes archive =
            fixtures::lzhArchive({fixtures::storedLzhMember(level, "A.TXT", "first"),
                                  fixtures::storedLzhMember(level, "", "nameless"),
                                  fixtures::storedLzhMember(level, "B.TXT", "second"),
                                  fixtures::storedLzhMember(level, "C.TXT", "third")});
        const std::string lzh = scene.box.directory("src") + "/EMPTY.LZH";
        writeFile(lzh, std::string(archive.begin(), archive.end()));
        Outcome r = archiver("LHARC", {"x", lzh}, scene.here);
        SCOPED_TRACE("level " + std::to_string(level));
        // The run reports the fault through its status although the three named members all land.
        EXPECT_EQ(r.status, 1) << r.output;
        // Members are counted from 1, the nameless one included.
        EXPECT_NE(r.output.find("member 2 of the archive has no name"), std::string::npos)
            << r.output;
        // The names are compared in capitals because lhasa may have written them in small letters.
        std::vector<std::string> landed = entries(scene.here);
        for (std::string& name : landed)
            for (char& c : name) c = static_cast<char>(std::toupper(c));
        EXPECT_EQ(landed, (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"})) << r.output;
        // Members named one by one are not troubled by it.
        Scene named;
        writeFile(named.box.directory("src") + "/EMPTY.LZH",
                  std::string(archive.begin(), archive.end()));
        // C.TXT lies behind the nameless member, so it has to be reached past it. It lands in the
        // spelling asked for at each level.
        r = archiver("LHARC", {"x", named.box.root() + "/src/EMPTY.LZH", "C.TXT"}, named.here);
        EXPECT_EQ(entries(named.here), std::vector<std::string>{"C.TXT"}) << r.output;
        EXPECT_EQ(readFile(named.here + "/C.TXT"), "third");
    }
}

// lhasa writes a level-2 "../../Y.TXT" as ".._.._Y.TXT": it lands as Y.TXT, by a mask too.
TEST(Hostile, LzhPathsThatLeadOutLandByTheirLastPart) {
    if (!onPath("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    for (int level : {0, 1, 2}) {
        Scene scene;
        const fixtures::Bytes archive =
            fixtures::lzhArchive({fixtures::storedLzhMember(level, "../../Y.TXT", "y"),
                                  fixtures::storedLzhMember(level, "..\\..\\X.TXT", "x"),
                                  fixtures::storedLzhMember(level, "/tmp/ABS.TXT", "abs")});
        const std::string lzh = scene.box.directory("src") + "/OUT.LZH";
        writeFile(lzh, std::string(archive.begin(), archive.end()));
        const auto before = snapshot(scene.box.root(), scene.here);
        Outcome r = archiver("LHARC", {"x", lzh, "*.*"}, scene.here);
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<std::string> landed = entries(scene.here);
        for (std::string& name : landed)
            for (char& c : name) c = static_cast<char>(std::toupper(c));
        // The paths are cut to their last part whether they climb with "/", climb with "\" or
        // start at the root. The mask has to match the members in spite of those paths.
        EXPECT_EQ(landed, (std::vector<std::string>{"ABS.TXT", "X.TXT", "Y.TXT"})) << r.output;
        EXPECT_EQ(snapshot(scene.box.root(), scene.here), before);
    }
}

// Three members of 99: lhasa unpacks those three alone, and they get the user's modes (lhasa
// gives files of archives without Unix permissions 0600).
TEST(Hostile, LharcHandsLhasaOnlyTheMembersAskedFor) {
    if (!onPath("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    const mode_t oldMask = umask(022);
    for (int level : {0, 2}) {
        std::vector<fixtures::LzhMember> members;
        // Names run from M1.TXT to M99.TXT, and the data repeats the name, so a wrongly picked
        // member is known by its text.
        for (int i = 1; i <= 99; ++i) {
            std::string name = "M" + std::to_string(i) + ".TXT";
            members.push_back(fixtures::storedLzhMember(level, name, "member " + name));
        }
        // lhasa itself, and the program unpacking them without it.
        for (bool toolsOnly : {true, false}) {
            Scene scene;
            const fixtures::Bytes archive = fixtures::lzhArchive(members);
            const std::string lzh = scene.box.directory("src") + "/MANY.LZH";
            writeFile(lzh, std::string(archive.begin(), archive.end()));
            // The middle name is typed in small letters: it must find M50.TXT, and the file takes
            // the spelling typed.
            Outcome r = archiver("LHARC", {"x", lzh, "M1.TXT", "m50.txt", "M99.TXT"}, scene.here,
                                 "", {{"ZORBEL_ARCHIVER_TOOLS_ONLY", "1", !toolsOnly}});
            SCOPED_TRACE("level " + std::to_string(level) + (toolsOnly ? ", lhasa" : ""));
            EXPECT_EQ(r.status, 0) << r.output;
            // "Melted" is lhasa's own word for each member it unpacks. Three shows it was not
            // handed the other 96, and none shows that it did not run.
            EXPECT_EQ(occurrences(r.output, "Melted"), toolsOnly ? 3u : 0u) << r.output;
            EXPECT_EQ(occurrences(r.output, "extracted:"), 3u) << r.output;
            EXPECT_EQ(entries(scene.here),
                      (std::vector<std::string>{"M1.TXT", "M99.TXT", "m50.txt"}));
            // The file's name follows the request, but its text is that of the stored M50.TXT.
            EXPECT_EQ(readFile(scene.here + "/m50.txt"), "member M50.TXT");
            for (const std::string& name : entries(scene.here))
                EXPECT_EQ(modeOf(scene.here + "/" + name), mode_t{0644}) << name;
        }
    }
    umask(oldMask);
}

fixtures::ArcMember arcStored(const std::string& name, size_t size) {
    // Takes a size in place of data; the tests give each member a different size, so the size of a
    // landed file tells which member it was.
    fixtures::ArcMember m;
    m.method = 2;
    m.name = name;
    m.date = 0x5021;
    m.compressedSize = m.uncompressedSize = static_cast<uint32_t>(size);
    m.crc = fixtures::crc16Of(fixtures::Bytes(size, 0x55));  // the fixtures' filler bytes
    return m;
}

// arc names each member it unpacks, raw, and asks before it replaces one of the same name.
TEST(Hostile, ArcEscapeNamesAndADuplicateNeitherReachTheTerminalNorHang) {
    if (!onPath("arc")) GTEST_SKIP() << "arc is not installed";
    // An escape sequence that sets a terminal's window title, closed by BEL. The next name begins
    // with the one that clears the screen.
    const std::string title = "\x1b]2;PWN\x07";
    const std::string clear = "\x1b[2J.TXT";
    const fixtures::Bytes archive =
        fixtures::arcArchive({arcStored(title, 3), arcStored(clear, 4), arcStored("DUP.TXT", 5),
                              arcStored("DUP.TXT", 6), arcStored("AFTER.TXT", 7)});
    struct Case {
        std::vector<std::string> names;
        std::vector<std::pair<std::string, size_t>> landed;  // name and size
    };
    // Of two members with one name, the first keeps it and the second lands as DUP~1.TXT, which
    // the sizes 5 and 6 confirm. Asked for by name, just the first lands. The control bytes stay
    // in the names on disk; it is the output that must be free of them.
    const std::vector<Case> cases = {
        {{}, {{"AFTER.TXT", 7}, {"DUP.TXT", 5}, {"DUP~1.TXT", 6}, {clear, 4}, {title, 3}}},
        {{"DUP.TXT"}, {{"DUP.TXT", 5}}},
        {{title, "AFTER.TXT"}, {{"AFTER.TXT", 7}, {title, 3}}},
    };
    for (const Case& c : cases) {
        Scene scene;
        const std::string arc = scene.box.directory("src") + "/HOSTILE.ARC";
        writeFile(arc, std::string(archive.begin(), archive.end()));
        std::vector<std::string> arguments = {"e", arc};
        arguments.insert(arguments.end(), c.names.begin(), c.names.end());
        Outcome r = archiver("ARC", arguments, scene.here);
        SCOPED_TRACE(c.names.empty() ? "all" : c.names.front());
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find_first_of("\x1b\x07"), std::string::npos) << r.output;
        std::vector<std::string> expected;
        for (const auto& [name, size] : c.landed) {
            expected.push_back(name);
            EXPECT_EQ(readFile(scene.here + "/" + name).size(), size) << name;
        }
        // entries() gives sorted names, and the control bytes sort before the letters, unlike the
        // order in which the cases are written.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entries(scene.here), expected) << r.output;
    }
}

// The tools run with their writes kept below their own directory, by either confiner.
TEST(Confinement, WritesOutsideTheDirectoryFail) {
    Sandbox box;
    const std::string inside = box.directory("inside");
    const std::string outside = box.root() + "/outside.txt";
    writeFile(outside, "kept");
    for (archivers::Confiner confiner :
         {archivers::Confiner::landlock, archivers::Confiner::bubblewrap}) {
        // bubblewrap is a program that may not be installed, so its round is left out then, while
        // the Landlock round is always run.
        if (confiner == archivers::Confiner::bubblewrap && !onPath("bwrap")) continue;
        archivers::ToolRun how;
        how.directory = inside;
        how.confinedTo = inside;
        how.confiner = confiner;
        std::string out;
        how.output = &out;
        const std::string script =
            "echo new > made.txt && mkdir sub && echo deeper > sub/x && echo ok; "
            "echo bad > ../outside.txt || echo refused; echo bad > ../new.txt || echo refused; "
            "ln -s /etc/passwd link && echo linked; rm -f ../outside.txt || echo refused";
        // The script prints "ok" if writing inside works, "refused" for overwriting and for
        // creating a file one level up, "linked" because a link made inside is allowed wherever it
        // points, and "refused" for the deletion. Its last command is an echo in either case,
        // hence status 0.
        int status = archivers::runTool("TEST", {"sh", "-c", script}, how);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out, "ok\nrefused\nrefused\nlinked\nrefused\n");
        EXPECT_EQ(readFile(outside), "kept");
        EXPECT_FALSE(exists(box.root() + "/new.txt"));
        EXPECT_EQ(readFile(inside + "/sub/x"), "deeper\n");
        // The next confiner runs the same script in the same directory: a leftover `sub` would
        // make mkdir fail and "ok" would not be printed. Removing `link` takes away the link, not
        // the file it points to.
        fs::remove_all(inside + "/sub");
        fs::remove(inside + "/made.txt");
        fs::remove(inside + "/link");
    }
}

// Without a way to confine it, the tool does not run at all.
TEST(Confinement, NoConfinerMeansNoRun) {
    Sandbox box;
    // The PATH will hold this directory alone. The shell can be found in it and bwrap cannot, so
    // the run fails for want of a confiner and not for want of the tool.
    const std::string bin = box.directory("bin");
    fs::create_symlink("/bin/sh", bin + "/sh");
    const std::string inside = box.directory("inside");
    // Copied into a string, because the pointer getenv returns need not outlive the setenv that
    // follows.
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", bin.c_str(), 1);
    archivers::ToolRun how;
    how.confinedTo = inside;
    how.confiner = archivers::Confiner::bubblewrap;
    int status = archivers::runTool("TEST", {"sh", "-c", "echo ran > ran.txt"}, how);
    // Restored before the checks, since the PATH is shared by every later test in the process.
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(status, archivers::toolNotConfined);
    EXPECT_FALSE(exists(inside + "/ran.txt"));
}

// A tool that still asks is ended, and says so; one that works quietly is left alone.
TEST(Confinement, AToolWaitingForAnAnswerIsEnded) {
    Sandbox box;
    archivers::ToolRun how;
    how.answerWaitSeconds = 1;
    std::string out;
    how.output = &out;
    struct Case {
        const char* script;
        int status;
        std::string output;
    };
    // What counts is waiting for input, not silence. The first script stops at `read` after a
    // prompt without a line end, which must still be in the output. The second is silent for
    // longer than the one second allowed and is left to finish. The third asks nothing but reads
    // its input, so it is ended as well.
    const std::vector<Case> cases = {
        {"printf 'Overwrite it (y/n)? '; read answer; echo answered", archivers::toolWaited,
         "Overwrite it (y/n)? "},
        {"sleep 2; echo slept", 0, "slept\n"},
        {"cat; echo read-to-the-end", archivers::toolWaited, ""},
    };
    for (const Case& c : cases) {
        // `how` keeps pointing at this one string, so it is emptied before each run.
        out.clear();
        EXPECT_EQ(archivers::runTool("TEST", {"sh", "-c", c.script}, how), c.status) << c.script;
        EXPECT_EQ(out, c.output) << c.script;
    }
}

TEST(Confinement, ToolOutputIsInert) {
    struct Case {
        std::string in, out;
    };
    // Control bytes, DEL among them, become '?', while tabs and line ends stay. Both "\r\n" and a
    // lone '\r' come out as one '\n', so "b\r\nc\rd" gives three lines. Without its escape byte,
    // "[2J" is plain text.
    const std::vector<Case> cases = {
        {"Extracting file: \x1b]2;PWN\x07\n", "Extracting file: ?]2;PWN?\n"},
        {"a\tb\r\nc\rd\x7f\n", "a\tb\nc\nd?\n"},
        {"\x1b[2J", "?[2J"},
    };
    for (const Case& c : cases) {
        bool pending = false;
        std::string text = archivers::inertText(c.in, pending);
        // `pending` carries a line end not yet written from one piece to the next. Whoever has the
        // last piece must write it.
        if (pending) text += "\n";
        EXPECT_EQ(text, c.out);
    }
    // A line end split between two pieces stays one.
    bool pending = false;
    std::string text =
        archivers::inertText("one\r", pending) + archivers::inertText("\ntwo", pending);
    EXPECT_EQ(text, "one\ntwo");
}

}  // namespace
}  // namespace archivers_test
