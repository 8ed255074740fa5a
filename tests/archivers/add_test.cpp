// What every add program takes from the current directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>

#include "tests/archivers/archiver_run.h"

namespace archivers_test {
namespace {

// "*.*" where the archive lives: every program leaves the archive out of itself.
TEST(ArchiverAdd, TheArchiveIsNeverAddedToItself) {
    struct Case {
        std::string program, command, archive;
        // Reads the member names back with a function chosen for the archive's format, so the
        // result does not rest on the program under test.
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
        // The first add makes the archive, so that the file exists and matches "*.*" in the second
        // one. B.TXT matches again too and must be replaced, not stored twice.
        ASSERT_EQ(archiver(c.program, {c.command, c.archive, "B.TXT"}, here).status, 0);
        writeFile(here + "/C.TXT", "c");
        Outcome r = archiver(c.program, {c.command, c.archive, "*.*"}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<std::string> members = c.names(here + "/" + c.archive);
        for (std::string& member : members) {
            // Only the set and order of names matter here, not their case. The cast to unsigned
            // char is needed because toupper is undefined for negative values.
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

// The three tools that end with success when they skip a file: zip and jlha warn and exit 0
// for a file that is gone, jlha (Java) for a name it cannot spell. The archive made is read
// back: each file it lacks is named and the add fails with the count. A wrapper in front of the
// real tool removes a file between the choice and the run, as a file that vanishes does.
TEST(ArchiverAdd, AFileTheToolSkippedIsNamedAndTheAddFails) {
    struct Program {
        std::string program, command, archive, tool;
        std::vector<std::string> (*names)(const std::string&);
        bool toolFailsItself;  // arj exits 1 on a file it cannot find
    } programs[] = {
        {"PKZIP", "-a", "NEW.ZIP", "zip", unzipNames, false},
        {"LHARC", "A", "NEW.LZH", "jlha", lhasaNames, false},
        {"ARJ", "a", "NEW.ARJ", "arj", nullptr, true},
    };
    const std::string badName = "B\xff.TXT";  // not UTF-8: jlha cannot open it
    struct Case {
        const char* what;
        std::vector<std::string> files;
        bool vanish;
        std::string notAdded;  // "" when every file lands
    } cases[] = {
        {"every file there", {"A.TXT", "KEEP.TXT", "-"}, false, ""},
        {"one vanished before the tool ran",
         {"A.TXT", "KEEP.TXT", "VANISH.TXT"},
         true,
         "VANISH.TXT"},
        {"one the tool cannot open by its name", {"A.TXT", "KEEP.TXT", badName}, false, badName},
    };
    for (const Program& p : programs) {
        if (!onPath(p.tool)) continue;
        for (const Case& c : cases) {
            // zip and arj take any bytes for a name.
            if (c.notAdded == badName && p.tool != "jlha") continue;
            SCOPED_TRACE(p.program + ": " + c.what);
            Sandbox box;
            const std::string here = box.directory("w");
            for (const std::string& file : c.files) writeFile(here + "/" + file, "bytes " + file);
            std::vector<Environment> environment;
            if (c.vanish) {
                const std::string bin = box.directory("bin");
                writeFile(bin + "/" + p.tool,
                          "#!/bin/sh\nrm -f VANISH.TXT\nPATH=\"${PATH#*:}\" exec " + p.tool +
                              " \"$@\"\n");
                chmod((bin + "/" + p.tool).c_str(), 0755);
                environment.push_back({"PATH", bin + ":" + std::getenv("PATH")});
            }
            std::vector<std::string> arguments = {p.command, p.archive};
            arguments.insert(arguments.end(), c.files.begin(), c.files.end());
            Outcome r = archiver(p.program, arguments, here, "", environment);
            if (c.notAdded.empty()) {
                EXPECT_EQ(r.status, 0) << r.output;
                EXPECT_EQ(r.output.find("not added"), std::string::npos) << r.output;
                // zip reads "-" after "--" as its standard input unless it is "./-".
                if (p.names == unzipNames) {
                    EXPECT_EQ(run({"unzip", "-p", p.archive, "-"}, here).output, "bytes -");
                }
                continue;
            }
            EXPECT_NE(r.status, 0) << r.output;
            if (!p.toolFailsItself) {
                EXPECT_NE(r.output.find(p.program + ": not added: " + c.notAdded),
                          std::string::npos)
                    << r.output;
                EXPECT_NE(r.output.find(p.program + ": 2 of 3 names asked for added"),
                          std::string::npos)
                    << r.output;
            }
            if (p.names != nullptr) {
                std::vector<std::string> members = p.names(here + "/" + p.archive);
                for (std::string& member : members) {
                    for (char& ch : member)
                        ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
                }
                EXPECT_EQ(members, (std::vector<std::string>{"A.TXT", "KEEP.TXT"})) << r.output;
            }
        }
    }
}

}  // namespace
}  // namespace archivers_test
