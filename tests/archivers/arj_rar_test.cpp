// ARJ with arj (add, extract, delete, list), RAR with unar and unrar-free (extract; nothing
// free writes RAR). Archives are read back with arj v and unrar-free's own extraction.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/archivers/archiver_run.h"

namespace archivers_test {
namespace {

// The stored names of "arj v", in archive order.
std::vector<std::string> arjNames(const std::string& archive, const std::string& directory) {
    // A line counts as a member only when it is, from end to end, three or more digits, ") " and a
    // name: "001) A.TXT" gives "A.TXT". Other lines are passed over. Only the output is read here,
    // so a listing that failed shows up as names that do not match.
    std::vector<std::string> names;
    std::istringstream lines(run({"arj", "v", archive}, directory).output);
    const std::regex row(R"(^\d{3,}\) (.*)$)");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, row)) names.push_back(m[1]);
    }
    return names;
}

TEST(Arj, AddDeleteAndExtract) {
    if (!onPath("arj")) GTEST_SKIP() << "arj is needed";
    Sandbox box;
    std::string here = box.directory("w");
    // Each file's text holds its own name, so the read-back after extraction tells one member from
    // another.
    for (const char* name : {"A.TXT", "B.DOC", "-x", "!list", "C.TXT"}) {
        writeFile(here + "/" + name, std::string("text of ") + name);
    }
    // A name arj would take for a switch or a list of names is still a file's name.
    Outcome added = archiver("ARJ", {"a", "NEW", "A.TXT", "B.DOC", "-x", "!list", "C.TXT"}, here);
    ASSERT_EQ(added.status, 0) << added.output;
    // The command said "NEW": the missing extension is filled in as ".ARJ".
    ASSERT_TRUE(exists(here + "/NEW.ARJ"));
    EXPECT_EQ(arjNames("NEW.ARJ", here),
              (std::vector<std::string>{"A.TXT", "B.DOC", "-x", "!list", "C.TXT"}));

    // The mask takes B.DOC and the plain name takes "-x", which must reach the archive as a
    // member's name here too.
    Outcome deleted = archiver("ARJ", {"d", "NEW.ARJ", "*.DOC", "-x"}, here);
    EXPECT_EQ(deleted.status, 0) << deleted.output;
    EXPECT_EQ(arjNames("NEW.ARJ", here), (std::vector<std::string>{"A.TXT", "!list", "C.TXT"}));
    // arj would read a list of names from a file of this name.
    Outcome refused = archiver("ARJ", {"d", "NEW.ARJ", "!list"}, here);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("not deleted"), std::string::npos) << refused.output;
    // The refusal must leave the archive as it was, so the listing is the same as after the first
    // delete.
    EXPECT_EQ(arjNames("NEW.ARJ", here), (std::vector<std::string>{"A.TXT", "!list", "C.TXT"}));

    // A directory apart from the sources, so that what is found in it can only have come out of
    // the archive.
    std::string out = box.directory("out");
    Outcome extracted = archiver("ARJ", {"e", here + "/NEW.ARJ", "*.TXT"}, out);
    EXPECT_EQ(extracted.status, 0) << extracted.output;
    // "!list" is still a member but does not match "*.TXT", so two of the three land.
    EXPECT_EQ(entries(out), (std::vector<std::string>{"A.TXT", "C.TXT"}));
    EXPECT_EQ(readFile(out + "/C.TXT"), "text of C.TXT");
    Outcome missing = archiver("ARJ", {"e", here + "/NEW.ARJ", "NONE.TXT"}, out);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("no member matches NONE.TXT"), std::string::npos)
        << missing.output;
}

// arj reads '[...]' as a class: "[br].txt" would store b.txt (twice with it), never itself.
TEST(Arj, ANameArjReadsAsAWildcardIsRefused) {
    if (!onPath("arj")) GTEST_SKIP() << "arj is needed";
    Sandbox box;
    std::string here = box.directory("w");
    // As a class, "[br].txt" matches b.txt, which is why that file has to exist: a wrongly
    // expanded name would have something to store.
    for (const char* name : {"[br].txt", "b.txt", "A.TXT"}) writeFile(here + "/" + name, name);
    Outcome added = archiver("ARJ", {"a", "NEW.ARJ", "[br].txt", "b.txt", "A.TXT"}, here);
    EXPECT_EQ(added.status, 1) << added.output;
    EXPECT_NE(added.output.find("[br].txt: arj takes its '*', '?' or '[' as a wildcard; not added"),
              std::string::npos)
        << added.output;
    // The status is 1, yet the other two names are still added, and b.txt stands in the list once.
    EXPECT_EQ(arjNames("NEW.ARJ", here), (std::vector<std::string>{"b.txt", "A.TXT"}));
}

// Members of one name in two directories of a real fixture land by the one named.
TEST(Arj, ExtractsAFixtureMemberWithItsPath) {
    const std::string archive =
        std::string(ZORBEL_SHARED_FIXTURES) + "/arj-rar/arj/sharpcompress-venompie_ARJM3.ARJ";
    if (!exists(archive) || !onPath("arj")) GTEST_SKIP() << "arj and the shared fixtures needed";
    Sandbox box;
    std::string out = box.directory("out");
    Outcome r = archiver("ARJ", {"e", archive, "EXE/TEST.EXE"}, out);
    EXPECT_EQ(r.status, 0) << r.output;
    // The path picks the member but is not recreated: the file lands flat, without an EXE
    // directory.
    EXPECT_EQ(entries(out), std::vector<std::string>{"TEST.EXE"});
    EXPECT_EQ(readFile(out + "/TEST.EXE").size(), 45056u);
}

TEST(Rar, ExtractsBothFormats) {
    if (!onPath("unrar-free") || !onPath("unar")) GTEST_SKIP() << "unrar-free and unar needed";
    const std::string fixtures = std::string(ZORBEL_SHARED_FIXTURES) + "/arj-rar/rar/";
    for (const char* name : {"sharpcompress_Rar2.rar", "sharpcompress_Rar5.solid.rar"}) {
        SCOPED_TRACE(name);
        // The skip returns from the whole test, so a missing first fixture also leaves the second
        // format untried.
        if (!exists(fixtures + name)) GTEST_SKIP() << "no shared fixtures";
        Sandbox box;
        std::string out = box.directory("out");
        // One member is asked for by its path and one by a mask in capitals, which still has to
        // find test.jpg.
        Outcome r = archiver("RAR", {"e", fixtures + name, "exe/test.exe", "*.JPG"}, out);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(entries(out), (std::vector<std::string>{"test.exe", "test.jpg"}));
        EXPECT_EQ(readFile(out + "/test.exe").size(), 45056u);
    }
}

TEST(Rar, AddAndDeleteSayNoFreeToolWritesRar) {
    const std::string fixture =
        std::string(ZORBEL_SHARED_FIXTURES) + "/arj-rar/rar/sharpcompress_Rar2.rar";
    if (!exists(fixture)) GTEST_SKIP() << "no shared fixtures";
    for (const char* command : {"a", "d"}) {
        SCOPED_TRACE(command);
        Sandbox box;
        std::string here = box.directory("w");
        const std::string bytes = readFile(fixture);
        writeFile(here + "/OLD.RAR", bytes);
        writeFile(here + "/A.TXT", "a");
        Outcome r = archiver("RAR", {command, "OLD.RAR", "A.TXT"}, here);
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.output.find("no free tool writes RAR"), std::string::npos) << r.output;
        // The first line end must be the last character, so the message is one line. On empty
        // output both sides would be npos and agree; the check before this one rules that out.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_EQ(readFile(here + "/OLD.RAR"), bytes);
        // No temporary file or half-made archive may stay beside the two files put there.
        EXPECT_EQ(entries(here), (std::vector<std::string>{"A.TXT", "OLD.RAR"}));
    }
}

}  // namespace
}  // namespace archivers_test
