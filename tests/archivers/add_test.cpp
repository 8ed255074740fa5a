// What every add program takes from the current directory.
#include <gtest/gtest.h>

#include <cctype>

#include "tests/archivers/archiver_run.h"

namespace archivers_test {
namespace {

// "*.*" where the archive lives: every program leaves the archive out of itself.
TEST(ArchiverAdd, TheArchiveIsNeverAddedToItself) {
    struct Case {
        std::string program, command, archive;
        std::vector<std::string> (*names)(const std::string&);
    } cases[] = {
        {"PKZIP", "-a", "OLD.ZIP", unzipNames},
        {"LHARC", "A", "OLD.LZH", lhasaNames},
        {"ARC", "A", "OLD.ARC", arcNames},
        {"PAK", "A", "OLD.PAK", arcNames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Sandbox box;
        std::string here = box.directory("w");
        writeFile(here + "/B.TXT", "b");
        ASSERT_EQ(archiver(c.program, {c.command, c.archive, "B.TXT"}, here).status, 0);
        writeFile(here + "/C.TXT", "c");
        Outcome r = archiver(c.program, {c.command, c.archive, "*.*"}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<std::string> members = c.names(here + "/" + c.archive);
        for (std::string& member : members) {
            for (char& ch : member) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(members, (std::vector<std::string>{"B.TXT", "C.TXT"})) << r.output;
    }
}

// A mask leaves hidden files out and says which (a transfer lands a member named ".X" so);
// named, such a file is added.
TEST(ArchiverAdd, HiddenFilesAMaskLeavesOutAreNamed) {
    struct Case {
        std::string program, command, archive;
        std::vector<std::string> (*names)(const std::string&);
    } cases[] = {
        {"PKZIP", "-a", "NEW.ZIP", unzipNames},
        {"LHARC", "A", "NEW.LZH", lhasaNames},
        {"ARC", "A", "NEW.ARC", arcNames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Sandbox box;
        std::string here = box.directory("w");
        writeFile(here + "/A.TXT", "a");
        writeFile(here + "/.HIDDEN.TXT", "h");
        Outcome r = archiver(c.program, {c.command, c.archive, "*.*"}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("not added, a hidden name (give it by name): .HIDDEN.TXT"),
                  std::string::npos)
            << r.output;
        std::vector<std::string> members = c.names(here + "/" + c.archive);
        for (std::string& member : members) {
            for (char& ch : member) ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(members, std::vector<std::string>{"A.TXT"}) << r.output;
        if (c.program == "ARC") continue;  // arc cuts names to DOS form
        r = archiver(c.program, {c.command, c.archive, ".HIDDEN.TXT"}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(c.names(here + "/" + c.archive).size(), 2u) << r.output;
    }
}

}  // namespace
}  // namespace archivers_test
