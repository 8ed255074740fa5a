// ZOO, RAR and ARJ extraction hand the tool only the members chosen. Each archive holds members
// that fail their check: a tool that touched one would fail the whole extraction, so a clean
// run shows what the tool was given. Names that arj reads as switches, lists or wildcards are
// among the chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/archivers/archiver_run.h"
#include "tests/fixtures/archive_fixtures.h"

namespace archivers_test {
namespace {

using Names = std::vector<std::string>;

// Flips bytes of `bytes` at `at` onwards: the member whose data holds them fails its check.
void spoil(std::string& bytes, size_t at, size_t count = 8) {
    ASSERT_LE(at + count, bytes.size());
    for (size_t i = at; i < at + count; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
}

TEST(OnlyChosen, ArjGetsTheChosenMembersAndNoNameBecomesAnOption) {
    if (!onPath("arj")) GTEST_SKIP() << "arj is needed";
    Sandbox box;
    const std::string made = box.directory("made");
    // Stored (-m0), so that each member's bytes can be found and spoiled.
    const Names all = {"-x",      "!list",    "b.txt", "A.TXT", "sub/A.TXT", "st*r.txt",
                       "q?m.txt", "stXr.txt", "-i",    "C.TXT", "D.TXT",     "E.TXT"};
    box.directory("made/sub");
    Names add = {"arj", "a", "-y", "-m0", "../MANY.ARJ", "--"};
    for (const std::string& name : all) {
        writeFile(made + "/" + name, "the bytes of member " + name + ".");
        add.push_back("./" + name);
    }
    ASSERT_EQ(run(add, made).status, 0);
    const std::string sound = readFile(box.root() + "/MANY.ARJ");
    std::string bytes = sound;
    // "A.TXT" without its folder would take sub/A.TXT along.
    for (const char* name : {"sub/A.TXT", "b.txt", "C.TXT", "D.TXT", "E.TXT"})
        spoil(bytes, bytes.find(std::string("the bytes of member ") + name + "."));
    const std::string archive = box.root() + "/SPOILED.ARJ";
    writeFile(archive, bytes);

    struct Case {
        Names asked, lands;
    } cases[] = {
        {{"-x", "!list", "A.TXT"}, {"!list", "-x", "A.TXT"}},
        {{"q?m.txt", "-i", "st*r.txt"}, {"-i", "q?m.txt", "st*r.txt"}},
        {{"sub/A.TXT"}, {}},  // spoiled: arj fails, nothing lands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.front());
        const std::string out = box.directory("out-" + c.asked.front());
        Names arguments = {"e", archive};
        arguments.insert(arguments.end(), c.asked.begin(), c.asked.end());
        Outcome r = archiver("ARJ", arguments, out);
        EXPECT_EQ(r.status == 0, !c.lands.empty()) << r.output;
        EXPECT_EQ(entries(out), c.lands) << r.output;
        for (const std::string& name : c.lands)
            EXPECT_EQ(readFile(out + "/" + name), "the bytes of member " + name + ".");
    }
    // Everything asked for: arj meets the spoiled members and nothing lands.
    const std::string out = box.directory("out-all");
    Outcome r = archiver("ARJ", {"e", archive, "*.*"}, out);
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_TRUE(entries(out).empty()) << r.output;
}

TEST(OnlyChosen, ZooGetsTheChosenPlaces) {
    if (!onPath("unar")) GTEST_SKIP() << "unar is needed";
    std::vector<fixtures::ZooMember> members;
    const Names names = {"ONE.TXT", "-TWO.TXT", "THREE.TXT", "FOUR.TXT", "FIVE.TXT", "SIX.TXT"};
    for (size_t i = 0; i < names.size(); ++i) {
        fixtures::ZooMember m;
        m.name = names[i];
        m.data = "member " + names[i];
        m.compressedSize = m.uncompressedSize = static_cast<uint32_t>(m.data.size());
        m.date = 0x5021;
        // unar checks each member's CRC: the odd places carry a wrong one.
        const fixtures::Bytes data(m.data.begin(), m.data.end());
        m.fileCrc = static_cast<uint16_t>(fixtures::crc16Of(data) ^ (i % 2 == 1 ? 0x1234 : 0));
        members.push_back(m);
    }
    // One under a long name in a folder: its place counts as any other's.
    members[4].longName = "fifth member.text";
    members[4].directory = "deep";
    Sandbox box;
    const fixtures::Bytes bytes = fixtures::zooArchive(members);
    const std::string archive = box.root() + "/MANY.ZOO";
    writeFile(archive, std::string(bytes.begin(), bytes.end()));

    std::string here = box.directory("w");
    Outcome r =
        archiver("ZOO", {"e", archive, "ONE.TXT", "THREE.TXT", "deep/fifth member.text"}, here);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(entries(here), (Names{"ONE.TXT", "THREE.TXT", "fifth member.text"})) << r.output;
    EXPECT_EQ(readFile(here + "/fifth member.text"), "member FIVE.TXT");
    // A mask takes the spoiled ones too: unar fails and nothing lands.
    here = box.directory("all");
    r = archiver("ZOO", {"e", archive, "*.TXT"}, here);
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_TRUE(entries(here).empty()) << r.output;
}

// unar (RAR 1.5 to 4) by places, unrar-free (RAR 5) by names: a member after the chosen one
// is spoiled, which the tool only meets when it unpacks everything.
TEST(OnlyChosen, RarToolsGetTheChosenMembers) {
    struct Case {
        const char* fixture;
        const char* spoiledName;  // as the member header stores it
        const char* tool;
    } cases[] = {
        {"sharpcompress_Rar2.rar", "jpg\\test.jpg", "unar"},
        {"sharpcompress_Rar5.solid.rar", "jpg/test.jpg", "unrar-free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string fixture =
            std::string(ZORBEL_SHARED_FIXTURES) + "/arj-rar/rar/" + c.fixture;
        if (!exists(fixture)) GTEST_SKIP() << "no shared fixtures";
        if (!onPath(c.tool)) GTEST_SKIP() << c.tool << " is needed";
        Sandbox box;
        std::string bytes = readFile(fixture);
        // Well inside the member's data, past its header.
        spoil(bytes, bytes.find(c.spoiledName) + 1000, 64);
        const std::string archive = box.root() + "/SPOILED.RAR";
        writeFile(archive, bytes);
        std::string here = box.directory("one");
        Outcome r = archiver("RAR", {"e", archive, "exe/test.exe"}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(entries(here), Names{"test.exe"}) << r.output;
        EXPECT_EQ(readFile(here + "/test.exe").size(), 45056u);
        here = box.directory("all");
        r = archiver("RAR", {"e", archive, "*.*"}, here);
        EXPECT_NE(r.status, 0) << r.output;
        EXPECT_TRUE(entries(here).empty()) << r.output;
    }
}

}  // namespace
}  // namespace archivers_test
