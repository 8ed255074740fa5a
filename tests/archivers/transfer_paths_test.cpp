// A transfer's extract and add run in its work directory, which zorbel names in
// ZORBEL_KEEP_PATHS: there members keep their folders and stored spelling, so the new archive
// lists what the source listed; anywhere else extraction stays flat.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archivers/adapter.h"
#include "tests/archivers/archiver_run.h"
#include "tests/fixtures/archive_fixtures.h"

namespace archivers_test {
namespace {

using Names = std::vector<std::string>;

Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The names as the archive listing reads them, '\' as '/'.
Names listed(const std::string& archive, archive::ArchiveType type) {
    Names names;
    if (!archivers::listedMemberNames(archive, type, names)) return {"(not a listed archive)"};
    for (std::string& name : names) std::replace(name.begin(), name.end(), '\\', '/');
    return sorted(names);
}

// A ZIP made by zip with two DEEP.TXT in two folders and a mixed-case name.
std::string zipSource(Sandbox& box) {
    const std::string made = box.directory("made");
    for (const std::string name : {"sub/deeper/DEEP.TXT", "other/DEEP.TXT", "Top.txt"}) {
        box.directory("made/" + name.substr(0, name.rfind('/') + 1));
        writeFile(made + "/" + name, "bytes of " + name);
    }
    run({"zip", "-q", "../SRC.ZIP", "sub/deeper/DEEP.TXT", "other/DEEP.TXT", "Top.txt"}, made);
    return box.root() + "/SRC.ZIP";
}

// An LZH with level-1 DOS names, which lhasa writes in lower case, and names that lead out.
std::string lzhSource(Sandbox& box, const Names& stored) {
    std::vector<fixtures::LzhMember> members;
    for (const std::string& name : stored)
        members.push_back(fixtures::storedLzhMember(1, name, "bytes of " + name));
    const std::string archive = box.root() + "/SRC.LZH";
    fixtures::Bytes bytes = fixtures::lzhArchive(members);
    writeFile(archive, std::string(bytes.begin(), bytes.end()));
    return archive;
}

const Names lzhStored = {"SUB\\DEEPER\\DEEP.TXT", "OTHER\\DEEP.TXT", "TOP.TXT", "..\\..\\UP.TXT"};

TEST(TransferPaths, TheNewArchiveListsTheSourcesFoldersAndSpelling) {
    struct Source {
        const char* label;
        std::string extract;  // the program, switch "x"
        bool lzh;
    } sources[] = {{"zip", "PKUNZIP", false}, {"lzh", "LHARC", true}};
    struct Destination {
        std::string program, command, archive;
        archive::ArchiveType type;
        const char* tool;
    } destinations[] = {
        {"PKZIP", "-a", "D.ZIP", archive::ArchiveType::Zip, "zip"},
        {"LHARC", "A", "D.LZH", archive::ArchiveType::Lzh, "jlha"},
        {"ARJ", "a", "D.ARJ", archive::ArchiveType::Arj, "arj"},
        {"ARC", "A", "D.ARC", archive::ArchiveType::ArcPak, "arc"},
    };
    for (const Source& source : sources) {
        for (const Destination& d : destinations) {
            if (!onPath(d.tool)) continue;
            for (bool byMask : {true, false}) {
                SCOPED_TRACE(std::string(source.label) + " into " + d.program +
                             (byMask ? " by *.*" : " by name"));
                Sandbox box;
                const std::string archive = source.lzh ? lzhSource(box, lzhStored) : zipSource(box);
                const archive::ArchiveType type =
                    source.lzh ? archive::ArchiveType::Lzh : archive::ArchiveType::Zip;
                Names asked = {"*.*"};
                if (!byMask) {
                    // The names a transfer of tagged members passes: the listing's.
                    archivers::listedMemberNames(archive, type, asked);
                }
                const std::string work = box.directory("TEMP/$TMPDIR$");
                const std::vector<Environment> keep = {{"ZORBEL_KEEP_PATHS", work}};
                Names extract = {"x", archive};
                extract.insert(extract.end(), asked.begin(), asked.end());
                Outcome out = archiver(source.extract, extract, work, "", keep);
                EXPECT_EQ(out.status, 0) << out.output;
                Names add = {d.command, box.root() + "/" + d.archive};
                add.insert(add.end(), asked.begin(), asked.end());
                Outcome in = archiver(d.program, add, work, "", keep);
                EXPECT_EQ(in.status, 0) << out.output << in.output;

                Names expected =
                    source.lzh ? Names{"OTHER/DEEP.TXT", "SUB/DEEPER/DEEP.TXT", "TOP.TXT", "UP.TXT"}
                               : Names{"Top.txt", "other/DEEP.TXT", "sub/deeper/DEEP.TXT"};
                if (d.type == archive::ArchiveType::ArcPak) {
                    // ARC keeps no folders: the second DEEP.TXT gets a name of its own.
                    expected = source.lzh ? Names{"DEEP.TXT", "DEEP~1.TXT", "TOP.TXT", "UP.TXT"}
                                          : Names{"DEEP.TXT", "DEEP~1.TXT", "Top.txt"};
                }
                EXPECT_EQ(listed(box.root() + "/" + d.archive, d.type), sorted(expected))
                    << out.output << in.output;
                // Nothing landed beside the work directory.
                EXPECT_EQ(entries(box.root() + "/TEMP"), Names{"$TMPDIR$"});
            }
        }
    }
}

// The paths are kept only in the directory named, never in one a variable left in the
// environment happens to name elsewhere.
TEST(TransferPaths, ExtractionElsewhereStaysFlat) {
    if (!onPath("lhasa")) GTEST_SKIP() << "lhasa is not installed";
    struct Case {
        const char* label;
        bool named;  // the variable names another directory, else none
    } cases[] = {{"another directory named", true}, {"none named", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Sandbox box;
        const std::string archive = lzhSource(box, lzhStored);
        const std::string here = box.directory("w");
        std::vector<Environment> environment;
        if (c.named) environment.push_back({"ZORBEL_KEEP_PATHS", box.directory("elsewhere")});
        Outcome r = archiver("LHARC", {"x", archive, "UP.TXT", "TOP.TXT"}, here, "", environment);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(entries(here), (Names{"TOP.TXT", "UP.TXT"})) << r.output;
    }
}

}  // namespace
}  // namespace archivers_test

namespace archivers_test {
namespace {

// zip stores a folder as a member of its own ("sub/"); a transfer of tagged members names it
// as any other. It comes along as a folder (an empty one too) where the archive keeps folder
// entries, and is passed over silently elsewhere and in a flat extraction.
TEST(TransferPaths, FolderEntriesComeAlongAsFolders) {
    if (!onPath("zip") || !onPath("unzip")) GTEST_SKIP() << "zip and unzip are needed";
    struct Destination {
        std::string program, command, archive;
        archive::ArchiveType type;
        const char* tool;
        Names lists;
    } destinations[] = {
        {"PKZIP",
         "-a",
         "D.ZIP",
         archive::ArchiveType::Zip,
         "zip",
         {"empty/", "sub/", "sub/DEEP.TXT"}},
        {"LHARC", "A", "D.LZH", archive::ArchiveType::Lzh, "jlha", {"sub/DEEP.TXT"}},
        {"ARJ", "a", "D.ARJ", archive::ArchiveType::Arj, "arj", {"sub/DEEP.TXT"}},
    };
    for (const Destination& d : destinations) {
        if (!onPath(d.tool)) continue;
        SCOPED_TRACE(d.program);
        Sandbox box;
        const std::string made = box.directory("made");
        box.directory("made/sub");
        box.directory("made/empty");
        writeFile(made + "/sub/DEEP.TXT", "deep");
        ASSERT_EQ(run({"zip", "-q", "../SRC.ZIP", "empty/", "sub/", "sub/DEEP.TXT"}, made).status,
                  0);
        const std::string archive = box.root() + "/SRC.ZIP";
        const Names tagged = {"empty/", "sub/", "sub/DEEP.TXT"};
        const std::string work = box.directory("TEMP/$TMPDIR$");
        const std::vector<Environment> keep = {{"ZORBEL_KEEP_PATHS", work}};
        Names extract = {"-x", archive};
        extract.insert(extract.end(), tagged.begin(), tagged.end());
        Outcome out = archiver("PKUNZIP", extract, work, "", keep);
        EXPECT_EQ(out.status, 0) << out.output;
        EXPECT_EQ(out.output.find("no member matches"), std::string::npos) << out.output;
        EXPECT_EQ(entries(work), (Names{"empty", "sub"}));
        Names add = {d.command, box.root() + "/" + d.archive};
        add.insert(add.end(), tagged.begin(), tagged.end());
        Outcome in = archiver(d.program, add, work, "", keep);
        EXPECT_EQ(in.status, 0) << in.output;
        EXPECT_EQ(in.output.find("no file matches"), std::string::npos) << in.output;
        EXPECT_EQ(listed(box.root() + "/" + d.archive, d.type), sorted(d.lists)) << in.output;

        // F2 of a folder entry into a plain directory: nothing to land, nothing to say.
        const std::string flat = box.directory("flat");
        Outcome f2 = archiver("PKUNZIP", {"-x", archive, "empty/", "sub/DEEP.TXT"}, flat);
        EXPECT_EQ(f2.status, 0) << f2.output;
        EXPECT_EQ(entries(flat), Names{"DEEP.TXT"}) << f2.output;
    }
}

// arj stores folders as members without the '/' (a real fixture's EMPTY, EXE and JPG): the
// folders the tool made carry them, and a ZIP gets them as folder entries.
TEST(TransferPaths, ArjFolderEntriesReachAZipAsFolders) {
    const std::string fixture =
        std::string(ZORBEL_SHARED_FIXTURES) + "/arj-rar/arj/sharpcompress-venompie_ARJED.ARJ";
    if (!exists(fixture)) GTEST_SKIP() << "no shared fixtures";
    if (!onPath("arj") || !onPath("zip")) GTEST_SKIP() << "arj and zip are needed";
    Sandbox box;
    Names tagged;
    ASSERT_TRUE(archivers::listedMemberNames(fixture, archive::ArchiveType::Arj, tagged));
    ASSERT_EQ(sorted(tagged),
              (Names{"EMPTY", "EXE", "EXE/TEST.EXE", "JPG", "JPG/TEST.JPG", "TEXT.TXT"}));
    const std::string work = box.directory("TEMP/$TMPDIR$");
    const std::vector<Environment> keep = {{"ZORBEL_KEEP_PATHS", work}};
    Names extract = {"x", fixture};
    extract.insert(extract.end(), tagged.begin(), tagged.end());
    Outcome out = archiver("ARJ", extract, work, "", keep);
    EXPECT_EQ(out.status, 0) << out.output;
    Names add = {"-a", box.root() + "/D.ZIP"};
    add.insert(add.end(), tagged.begin(), tagged.end());
    Outcome in = archiver("PKZIP", add, work, "", keep);
    EXPECT_EQ(in.status, 0) << out.output << in.output;
    EXPECT_EQ(listed(box.root() + "/D.ZIP", archive::ArchiveType::Zip),
              (Names{"EMPTY/", "EXE/", "EXE/TEST.EXE", "JPG/", "JPG/TEST.JPG", "TEXT.TXT"}))
        << in.output;
}

}  // namespace
}  // namespace archivers_test
