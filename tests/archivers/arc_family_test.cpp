// ARC, PAK, PKARC and PKXARC against arc, with nomarch for PAK's own methods.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>

#include "archivers/adapter.h"
#include "tests/archivers/archiver_run.h"
#include "tests/fixtures/archive_fixtures.h"

namespace archivers_test {
namespace {

// An ARC made by arc in `directory` from files of those names (contents: the name).
std::string arcOf(const std::string& directory, const std::vector<std::string>& names,
                  const std::string& archive = "MADE.ARC") {
    std::vector<std::string> arguments = {"arc", "a", archive};
    for (const std::string& name : names) {
        writeFile(directory + "/" + name, name);
        arguments.push_back(name);
    }
    // Runs inside the directory so that the members get bare names without a path.
    run(arguments, directory);
    // The sources are removed so that a file found later must have come out of the archive. As
    // each file held its own name, its contents also show which member it was.
    for (const std::string& name : names) unlink((directory + "/" + name).c_str());
    return directory + "/" + archive;
}

TEST(ArcFamily, AddGivesTheArchiveTheProgramsExtension) {
    struct Case {
        std::string program, command, archive, made;
    } cases[] = {
        {"ARC", "A", "NEW", "NEW.ARC"},        {"ARC", "a", "NEW.ARC", "NEW.ARC"},
        {"PAK", "A", "NEW", "NEW.PAK"},        {"PKARC", "-a", "NEW", "NEW.ARC"},
        {"PKARC", "-A", "old.arc", "old.arc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.command + " " + c.archive);
        Sandbox box;
        std::string here = box.directory("w");
        // The file named -x checks that an argument with a leading dash is taken as a file name
        // once the command and archive have been read. B.DOC matches neither argument and must
        // stay out.
        for (const char* file : {"-x", "A.TXT", "B.DOC"}) writeFile(here + "/" + file, file);
        Outcome r = archiver(c.program, {c.command, c.archive, "-x", "*.TXT"}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        // An extension is added only where none was given: NEW becomes NEW.PAK for PAK and NEW.ARC
        // for the others, while old.arc keeps its name and its case.
        EXPECT_EQ(arcNames(here + "/" + c.made), (std::vector<std::string>{"-x", "A.TXT"}))
            << r.output;
    }
}

// arc asks on its terminal before it cuts a long name (and asks for ever at the end of its
// input); the files go in under DOS names instead, and the line says which.
TEST(ArcFamily, NamesBeyondDosGoInUnderDosNames) {
    struct Case {
        std::string program;
        std::vector<std::string> files;
        std::vector<std::string> members;  // as arc l lists them
        std::string said;
    } cases[] = {
        {"ARC",
         {"verylongname.txt", "verylongname2.txt", "long name.txt", "ok.txt"},
         {"LONGNAME.TXT", "VERYLONG.TXT", "VERYLO~1.TXT", "ok.txt"},
         "stored under DOS names: long name.txt as LONGNAME.TXT, verylongname.txt as "
         "VERYLONG.TXT, verylongname2.txt as VERYLO~1.TXT"},
        {"PAK", {"a.b.c", "README.md"}, {"AB.C", "README.md"}, "a.b.c as AB.C"},
        {"PKARC", {"ABCDEFGHI"}, {"ABCDEFGH"}, "ABCDEFGHI as ABCDEFGH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.files.front());
        Sandbox box;
        std::string here = box.directory("w");
        for (const std::string& file : c.files) writeFile(here + "/" + file, file);
        Outcome r = archiver(c.program, {c.program == "PKARC" ? "-a" : "a", "NEW", "*.*"}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        std::string made = here + (c.program == "PAK" ? "/NEW.PAK" : "/NEW.ARC");
        std::vector<std::string> members = arcNames(made);
        std::sort(members.begin(), members.end());
        EXPECT_EQ(members, c.members) << r.output;
        // Only the archive and the files stay: no work directory, no link.
        std::vector<std::string> left = c.files;
        left.push_back(made.substr(made.rfind('/') + 1));
        std::sort(left.begin(), left.end());
        EXPECT_EQ(entries(here), left);
    }
}

// arc cuts an archive's own name to 8.3: two archives of long names would be one.
TEST(ArcFamily, AnArchiveKeepsTheNameAskedFor) {
    Sandbox box;
    std::string here = box.directory("w");
    std::string there = box.directory("elsewhere");
    writeFile(here + "/A.TXT", "a");
    writeFile(here + "/B.TXT", "b");
    struct Step {
        std::string program, archive, file;
        std::vector<std::string> members;
    } steps[] = {
        {"ARC", "verylongname.arc", "A.TXT", {"A.TXT"}},
        {"ARC", there + "/verylongname2.arc", "B.TXT", {"B.TXT"}},
        {"PAK", "Upload-2024-01.PAK", "A.TXT", {"A.TXT"}},
        {"ARC", "verylongname.arc", "B.TXT", {"A.TXT", "B.TXT"}},  // an update
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.archive + " " + step.file);
        Outcome r = archiver(step.program, {"a", step.archive, step.file}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        std::string path = step.archive[0] == '/' ? step.archive : here + "/" + step.archive;
        EXPECT_EQ(arcNames(path), step.members) << r.output;
    }
    EXPECT_EQ(entries(here), (std::vector<std::string>{"A.TXT", "B.TXT", "Upload-2024-01.PAK",
                                                       "verylongname.arc"}));
    EXPECT_EQ(entries(there), std::vector<std::string>{"verylongname2.arc"});
}

TEST(ArcFamily, DeleteTakesMembersByNameOrDosMask) {
    struct Case {
        std::string program, command;
        std::vector<std::string> arguments, left;
    } cases[] = {
        {"ARC", "D", {"-x"}, {"A.TXT", "B.TXT", "C.DOC"}},
        {"PAK", "d", {"*.TXT"}, {"-x", "C.DOC"}},
        {"PKARC", "-d", {"b.txt", "C.DOC"}, {"-x", "A.TXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments.front());
        Sandbox box;
        std::string here = box.directory("w");
        arcOf(here, {"-x", "A.TXT", "B.TXT", "C.DOC"});
        std::vector<std::string> arguments = {c.command, "MADE.ARC"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver(c.program, arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(arcNames(here + "/MADE.ARC"), c.left) << r.output;
    }
}

TEST(ArcFamily, AWildcardInAMemberNameNeverDeletesOtherMembers) {
    struct Case {
        std::vector<std::string> members, left;
        int status;
    } cases[] = {
        // arc keeps its members sorted by name.
        {{"a*b", "axb", "ab"}, {"a*b", "ab", "axb"}, 1},  // arc would take all three
        {{"a*b", "a?b"}, {"a*b", "a?b"}, 1},
        {{"a*b", "C.TXT"}, {"C.TXT"}, 0},
        {{"a*b", "abc.txt", "C.TXT"}, {"C.TXT", "abc.txt"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members.back());
        Sandbox box;
        std::string here = box.directory("w");
        arcOf(here, c.members);
        Outcome r = archiver("ARC", {"D", "MADE.ARC", "a*b"}, here);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_EQ(arcNames(here + "/MADE.ARC"), c.left) << r.output;
    }
}

TEST(ArcFamily, AWildcardInAFileNameNeverAddsOtherFiles) {
    struct Case {
        std::vector<std::string> files, members;
        int status;
    } cases[] = {
        {{"a*b", "axb", "C.TXT"}, {"C.TXT"}, 1},  // arc would add axb with a*b
        {{"a*b", "C.TXT"}, {"C.TXT", "a*b"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        Sandbox box;
        std::string here = box.directory("w");
        for (const std::string& file : c.files) writeFile(here + "/" + file, file);
        Outcome r = archiver("ARC", {"A", "NEW.ARC", "a*b", "C.TXT"}, here);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_EQ(arcNames(here + "/NEW.ARC"), c.members) << r.output;
    }
}

TEST(ArcFamily, ExtractsTheChosenMembers) {
    struct Case {
        std::string program, command;
        std::vector<std::string> arguments, landed;
    } cases[] = {
        {"ARC", "E", {"A.TXT"}, {"A.TXT"}},
        {"PAK", "E", {"*.*"}, {"-x", "A.TXT", "B.DOC"}},
        {"PKXARC", "-x", {"-x", "b.doc"}, {"-x", "b.doc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments.front());
        Sandbox box;
        std::string archive = arcOf(box.directory("src"), {"-x", "A.TXT", "B.DOC"});
        // The archive lies in src and the program runs in w, so the entries of w are exactly what
        // was extracted.
        std::string here = box.directory("w");
        std::vector<std::string> arguments = {c.command, archive};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver(c.program, arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(entries(here), c.landed) << r.output;
        // The extracted file takes the name as typed, while its contents are the stored name:
        // asking for b.doc gives a file b.doc that holds B.DOC.
        EXPECT_EQ(readFile(here + "/" + c.landed.front()),
                  c.landed.front() == "b.doc" ? "B.DOC" : c.landed.front());
    }
}

// Extract programs leave the archive alone: PKXARC has no add or delete.
TEST(ArcFamily, EachProgramTakesOnlyItsOwnSwitches) {
    Sandbox box;
    std::string here = box.directory("w");
    arcOf(here, {"A.TXT"});
    for (const auto& [program, command] : std::vector<std::pair<std::string, std::string>>{
             {"PKXARC", "-d"}, {"PKXARC", "-a"}, {"PKARC", "-x"}, {"ARC", "Q"}}) {
        Outcome r = archiver(program, {command, "MADE.ARC", "A.TXT"}, here);
        // A switch that belongs to another program of the family counts as a usage error: status 2
        // and a usage text naming the program that was called. The check after the loop shows that
        // none of these calls changed the archive.
        EXPECT_EQ(r.status, 2) << program << " " << command;
        EXPECT_NE(r.output.find("usage: " + program), std::string::npos) << r.output;
    }
    EXPECT_EQ(arcNames(here + "/MADE.ARC"), std::vector<std::string>{"A.TXT"});
}

TEST(ArcFamily, StoredPathsLandByTheirLastPartOnly) {
    const std::vector<uint8_t> data(5, 0x55);
    std::vector<fixtures::ArcMember> members;
    for (const char* name : {"../../UP", "/TMP/ABS", "C:\\DRIVE", "SUB\\BACK"}) {
        fixtures::ArcMember m;
        m.name = name;
        m.date = 0x5021;
        m.crc = fixtures::crc16Of(data);
        m.compressedSize = m.uncompressedSize = 5;
        members.push_back(m);
    }
    Sandbox box;
    std::string archive = box.directory("src") + "/HOSTILE.ARC";
    fixtures::Bytes bytes = fixtures::arcArchive(members);
    writeFile(archive, std::string(bytes.begin(), bytes.end()));
    std::string here = box.directory("a/b/w");
    Outcome r = archiver("ARC", {"E", archive, "*.*"}, here);
    // Names that lead out reach arc flattened; every member lands by its last part.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(entries(here), (std::vector<std::string>{"ABS", "BACK", "DRIVE", "UP"})) << r.output;
    EXPECT_EQ(entries(box.root() + "/a/b"), std::vector<std::string>{"w"});
    EXPECT_EQ(entries(box.root() + "/a"), std::vector<std::string>{"b"});
    EXPECT_FALSE(exists("/TMP/ABS"));
}

TEST(ArcFamily, PakMembersAreExtractedByTheToolThatReadsTheirMethod) {
    const std::string fixtures = std::string(ZORBEL_SHARED_FIXTURES) + "/archives/pak";
    struct Case {
        const char* name;
        // The reference tool unpacks the same archive in a directory of its own, and PAK's result
        // must match it in both file name and contents.
        std::vector<std::string> reference;  // the tool that made the expected files
    } cases[] = {
        {"unarc-rs_license_crunched.pak", {"arc", "x"}},         // method 8: arc
        {"unarc-rs_license_squashed.pak", {"arc", "x"}},         // method 9: arc
        {"unarc-rs_license_crushed.pak", {"unar", "-q", "-D"}},  // method 10: unar
    };
    for (const Case& c : cases) {
        std::string archive = fixtures + "/" + c.name;
        if (!exists(archive)) GTEST_SKIP() << "no shared fixtures at " << fixtures;
        SCOPED_TRACE(c.name);
        Sandbox box;
        std::string expected = box.directory("reference");
        std::vector<std::string> reference = c.reference;
        reference.push_back(archive);
        run(reference, expected);
        // Must be fatal, as the comparison below takes the front of this list. An empty reference
        // would also agree with a PAK run that extracted nothing.
        ASSERT_EQ(entries(expected).size(), 1u);
        std::string here = box.directory("w");
        Outcome r = archiver("PAK", {"E", archive, "*.*"}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        ASSERT_EQ(entries(here), entries(expected)) << r.output;
        EXPECT_EQ(readFile(here + "/" + entries(here).front()),
                  readFile(expected + "/" + entries(expected).front()));
    }
}

// Distilled members (method 11) unar reads with a wrong checksum: nothing half-right lands.
TEST(ArcFamily, AFailedUnpackingLandsNothing) {
    std::string archive =
        std::string(ZORBEL_SHARED_FIXTURES) + "/archives/pak/unarc-rs_license.pak";
    if (!exists(archive)) GTEST_SKIP() << "no shared fixtures for " << archive;
    Sandbox box;
    std::string here = box.directory("w");
    Outcome r = archiver("PAK", {"E", archive, "LICENSE"}, here);
    // The case depends on the installed unar failing. One that succeeds leaves no failure to
    // observe, so the test is skipped rather than failed.
    if (r.status == 0) GTEST_SKIP() << "this unar reads distilled members";
    EXPECT_NE(r.output.find("PAK: nothing extracted: unar failed"), std::string::npos) << r.output;
    // The message alone is not enough: output that was unpacked before the checksum error must not
    // be left in the directory either.
    EXPECT_TRUE(entries(here).empty());
}

// The first member record of a fixture, renamed; data byte `flip` (from the data's start)
// inverted when it is not negative.
std::string memberRecord(const std::string& fixture, const std::string& name, int flip = -1) {
    std::vector<archivers::ArcEntry> members;
    if (!archivers::arcMembers(fixture, members) || members.empty()) return "";
    std::string bytes = readFile(fixture);
    const size_t header = members[0].method == 1 ? 25 : 29;
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(bytes[15 + i]);
    std::string record = bytes.substr(0, header + size);
    record.replace(2, 13, name + std::string(13 - name.size(), '\0'));
    if (flip >= 0) record[header + static_cast<size_t>(flip)] ^= '\xff';
    return record;
}

// Where the first tool fails (unar on a distilled member, arc on a damaged one, after which arc
// reads the next member wrong too), nomarch lands the members it reads; the others are named.
TEST(ArcFamily, MembersTheFirstToolFailsOnAreLeftToNomarch) {
    if (!onPath("nomarch") || !onPath("unar")) GTEST_SKIP() << "nomarch or unar is missing";
    const std::string pak = std::string(ZORBEL_SHARED_FIXTURES) + "/archives/pak";
    const std::string distilled = pak + "/unarc-rs_license.pak";
    const std::string crunched = pak + "/unarc-rs_license_crunched.pak";
    if (!exists(distilled) || !exists(crunched)) GTEST_SKIP() << "no shared fixtures at " << pak;
    Sandbox reference;
    run({"arc", "x", crunched}, reference.directory("r"));
    const std::string text = readFile(reference.root() + "/r/LICENSE");
    ASSERT_GT(text.size(), 1000u);
    struct Case {
        const char* program;
        std::string records;  // without the end mark
        const char* lost;
        const char* first;  // the tool that fails
    } cases[] = {
        {"PAK", memberRecord(distilled, "LICENSE") + memberRecord(crunched, "OTHER"), "LICENSE",
         "unar"},
        {"ARC", memberRecord(crunched, "BAD", 100) + memberRecord(crunched, "OTHER"), "BAD", "arc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Sandbox box;
        const std::string archive = box.directory("src") + "/MIXED.ARC";
        writeFile(archive, c.records + std::string("\x1a\x00", 2));
        const std::string here = box.directory("w");
        Outcome r = archiver(c.program, {"E", archive}, here);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(std::string(c.first) + " failed; trying nomarch"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(
            r.output.find(std::string("not recovered (nomarch cannot read it either): ") + c.lost),
            std::string::npos)
            << r.output;
        EXPECT_EQ(entries(here), std::vector<std::string>{"OTHER"}) << r.output;
        EXPECT_EQ(readFile(here + "/OTHER"), text);
    }
}

// A member the archive ends inside never lands, even where what is left checks (arc and nomarch
// both read the last member, README.TXT, whole when only its last byte and the end mark are
// gone; arc stores the members sorted).
TEST(ArcFamily, AMemberTheArchiveEndsInsideDoesNotLand) {
    Sandbox box;
    const std::string made = arcOf(box.directory("src"), {"README.TXT", "FILE.DIZ"});
    const std::string bytes = readFile(made);
    for (size_t cut : {size_t{1}, size_t{3}, size_t{6}}) {
        SCOPED_TRACE(cut);
        const std::string archive = box.root() + "/CUT.ARC";
        writeFile(archive, bytes.substr(0, bytes.size() - cut));
        const std::string here = box.directory("w" + std::to_string(cut));
        Outcome r = archiver("ARC", {"E", archive, "*.*"}, here);
        if (cut < 3) {
            // Only the end mark is short: every member is whole.
            EXPECT_EQ(entries(here), (std::vector<std::string>{"FILE.DIZ", "README.TXT"}))
                << r.output;
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("not extracted: the archive ends inside README.TXT"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(entries(here), std::vector<std::string>{"FILE.DIZ"}) << r.output;
        EXPECT_EQ(readFile(here + "/FILE.DIZ"), "FILE.DIZ");
    }
}

// arc gets the chosen members only: its "Extracting file:" lines count them.
TEST(ArcFamily, TheToolUnpacksOnlyTheChosenMembers) {
    Sandbox box;
    const std::string archive = arcOf(box.directory("src"), {"A.TXT", "B.TXT", "C.DOC", "D.DOC"});
    struct Case {
        std::vector<std::string> arguments, landed;
    } cases[] = {
        {{"B.TXT"}, {"B.TXT"}},
        {{"*.DOC"}, {"C.DOC", "D.DOC"}},
        {{"a.txt", "D.DOC"}, {"D.DOC", "a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const std::string here = box.directory("w/" + c.arguments.front().substr(0, 1));
        std::vector<std::string> arguments = {"E", archive};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver("ARC", arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(entries(here), c.landed) << r.output;
        EXPECT_EQ(occurrences(r.output, "Extracting file:"), c.landed.size()) << r.output;
    }
}

// unar gets the chosen members of a PAK alone, by their places: a distilled member it fails on
// spoils nothing when only the crushed one beside it is asked for.
TEST(ArcFamily, UnarUnpacksOnlyTheChosenMembers) {
    if (!onPath("unar")) GTEST_SKIP() << "unar is missing";
    const std::string pak = std::string(ZORBEL_SHARED_FIXTURES) + "/archives/pak";
    const std::string distilled = pak + "/unarc-rs_license.pak";
    const std::string crushed = pak + "/unarc-rs_license_crushed.pak";
    if (!exists(distilled) || !exists(crushed)) GTEST_SKIP() << "no shared fixtures at " << pak;
    Sandbox box;
    run({"unar", "-q", "-D", "-o", box.directory("r"), crushed}, box.root());
    const std::string text = readFile(box.root() + "/r/LICENSE");
    ASSERT_GT(text.size(), 1000u);
    const std::string archive = box.directory("src") + "/TWO.PAK";
    writeFile(archive, memberRecord(distilled, "DISTILL") + memberRecord(crushed, "CRUSHED") +
                           std::string("\x1a\x00", 2));
    const std::string here = box.directory("w");
    Outcome r = archiver("PAK", {"E", archive, "CRUSHED"}, here);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("failed"), std::string::npos) << r.output;
    EXPECT_EQ(entries(here), std::vector<std::string>{"CRUSHED"}) << r.output;
    EXPECT_EQ(readFile(here + "/CRUSHED"), text);
}

}  // namespace
}  // namespace archivers_test
