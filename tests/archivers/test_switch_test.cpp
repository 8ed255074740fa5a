// The archiver programs' test switch (PKUNZIP -t, LHARC T, ARC T, PAK T, ZOO -test, ARJ t,
// RAR t) against archives made by the real tools and the shared fixtures: a sound archive
// passes, a damaged one fails with the tool's report, and nothing is written anywhere.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/archivers/archiver_run.h"

namespace archivers_test {
namespace {

namespace fs = std::filesystem;

std::string bigText() {
    std::string text;
    for (int i = 1; i <= 3000; ++i) text += std::to_string(i * 7919 % 10007) + "\r\n";
    return text;
}

// Two bytes flipped a third of the way in: inside the first member's data.
void damage(const std::string& path) {
    std::string bytes = readFile(path);
    bytes[bytes.size() / 3] = static_cast<char>(bytes[bytes.size() / 3] ^ 0xFF);
    bytes[bytes.size() / 3 + 1] = static_cast<char>(bytes[bytes.size() / 3 + 1] ^ 0x55);
    writeFile(path, bytes);
}

size_t testDirectoriesIn(const std::string& directory) {
    size_t count = 0;
    for (const std::string& name : entries(directory))
        if (name.rfind("zorbel-test-", 0) == 0) ++count;
    return count;
}

TEST(TestSwitch, SoundArchivesPassAndDamagedOnesFail) {
    struct Case {
        const char* program;
        const char* testSwitch;
        std::vector<std::string> make;  // then the archive's name and the files
        const char* archive;
    };
    const Case cases[] = {
        {"PKUNZIP", "-t", {"zip", "-q"}, "T.ZIP"}, {"LHARC", "T", {"jlha", "a"}, "T.LZH"},
        {"ARC", "T", {"arc", "a"}, "T.ARC"},       {"PAK", "t", {"arc", "a"}, "T.ARC"},
        {"ARJ", "t", {"arj", "a", "-y"}, "T.ARJ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        if (!onPath(c.make[0])) GTEST_SKIP() << c.make[0] << " is not installed";
        Sandbox box;
        const std::string here = box.directory("area");
        const std::string temporary = box.directory("tmp");
        writeFile(here + "/BIG.TXT", bigText());
        writeFile(here + "/SMALL.TXT", "small\n");
        std::vector<std::string> make = c.make;
        make.insert(make.end(), {c.archive, "BIG.TXT", "SMALL.TXT"});
        ASSERT_EQ(run(make, here).status, 0);
        fs::remove(here + "/BIG.TXT");
        fs::remove(here + "/SMALL.TXT");
        for (const std::string& name : entries(here))
            if (name != c.archive) fs::remove(here + "/" + name);  // arj's and arc's backups
        const std::vector<Environment> env = {{"TMPDIR", temporary}};

        Outcome sound = archiver(c.program, {c.testSwitch, c.archive}, here, "", env);
        EXPECT_EQ(sound.status, 0) << sound.output;
        EXPECT_NE(sound.output.find(std::string(c.program) + ": every member of " + c.archive +
                                    " tested OK"),
                  std::string::npos)
            << sound.output;
        std::string report = sound.output;
        for (char& ch : report)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(report.find("small.txt"), std::string::npos) << "the tool's report";

        damage(here + "/" + c.archive);
        const std::string damaged = readFile(here + "/" + c.archive);
        Outcome bad = archiver(c.program, {c.testSwitch, c.archive}, here, "", env);
        EXPECT_EQ(bad.status, 1) << bad.output;
        EXPECT_NE(bad.output.find("not every member of " + std::string(c.archive) + " tested OK"),
                  std::string::npos)
            << bad.output;
        // Nothing written: the area holds the archive alone, as it was, and the tool's
        // private directory is gone.
        EXPECT_EQ(entries(here), std::vector<std::string>{c.archive});
        EXPECT_EQ(readFile(here + "/" + c.archive), damaged);
        EXPECT_EQ(testDirectoriesIn(temporary), 0u);
    }
}

// The kinds tested by the tools of unar (ZOO, crushed PAK members that arc cannot read, RAR),
// and unrar-free's unpacking for RAR 5, on the shared fixtures.
TEST(TestSwitch, FixturesOfTheOtherKindsPass) {
    const fs::path fixtures = ZORBEL_SHARED_FIXTURES;
    if (!fs::exists(fixtures)) GTEST_SKIP() << "no shared fixtures";
    struct Case {
        const char* program;
        const char* testSwitch;
        std::string archive;
        int status;
    };
    const Case cases[] = {
        {"ZOO", "-test", (fixtures / "archives/zoo/patool_t.zoo").string(), 0},
        {"PAK", "T", (fixtures / "archives/pak/unarc-rs_license_crushed.pak").string(), 0},
        {"RAR", "t", (fixtures / "arj-rar/rar/sharpcompress_Rar2.rar").string(), 0},
        {"RAR", "t", (fixtures / "arj-rar/rar/sharpcompress_Rar5.solid.rar").string(), 0},
        {"RAR", "t", (fixtures / "arj-rar/rar/sharpcompress_Rar.malformed_512byte.rar").string(),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        if (!fs::exists(c.archive)) continue;
        Sandbox box;
        const std::string here = box.directory("area");
        Outcome r = archiver(c.program, {c.testSwitch, c.archive}, here);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_TRUE(entries(here).empty()) << "nothing written where it ran";
    }
}

TEST(TestSwitch, AMissingArchiveIsSaid) {
    Sandbox box;
    const std::string here = box.directory("area");
    Outcome r = archiver("PKUNZIP", {"-t", "NONE.ZIP"}, here);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("no such archive: NONE.ZIP"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace archivers_test
