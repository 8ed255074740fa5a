// PKZIP, PKUNZIP and ZIP2EXE against Info-ZIP's zip, unzip and unzipsfx.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/archivers/archiver_run.h"

namespace archivers_test {
namespace {

// Drives the DOS-style archivers through archiver() in throwaway Sandbox directories and judges
// them by exit status, printed text and the files or members left behind. zipOf() builds most
// archives with the real zip. Where a case needs names that zip would not store, renameMembers()
// or patchZip() rewrites the finished archive before the program under test sees it. Most files
// hold their own name as content, so reading one back tells which member it came from. The escape
// byte in this name shows up as ^[ in unzip's listing.
const std::string escapeName = "esc\x1b[31m";

// A ZIP made by zip in `directory` from files of those names (contents: the name).
std::string zipOf(const std::string& directory, const std::vector<std::string>& names,
                  const std::string& archive = "MADE.ZIP") {
    // -nw turns off zip's own wildcards, so "a*b" means that one file and does not also take
    // "axb"; after "--" a name such as "-x" is no longer read as an option.
    std::vector<std::string> arguments = {"zip", "-q", "-nw", archive, "--"};
    for (const std::string& name : names) {
        size_t slash = name.rfind('/');
        // Only a name with a folder needs one made first: "SUB/INNER.TXT" makes SUB before the
        // file is written.
        if (slash != std::string::npos) run({"mkdir", "-p", name.substr(0, slash)}, directory);
        writeFile(directory + "/" + name, name);
        arguments.push_back(name);
    }
    run(arguments, directory);
    // The sources go away, so that files found in this directory later came from the program under
    // test. Folders made for the names stay.
    for (const std::string& name : names) unlink((directory + "/" + name).c_str());
    return directory + "/" + archive;
}

// Each case writes `files`, adds `arguments` and lists the archive. In the first, "ab" exists but
// is not expected: "a*b" names an existing file and so is not treated as a mask. Masks and plain
// names match in any case, yet the member keeps the file's own spelling, and "*.TXT" passes over
// ".hidden.txt".
TEST(Pkzip, AddStoresEachNameAsItsOwnArgument) {
    struct Case {
        std::vector<std::string> files, arguments;
        std::string archive;
        std::vector<std::string> members;  // as unzip -Z1 shows them
    } cases[] = {
        {{"-x", "a*b", "ab", "with blank"},
         {"-x", "a*b", "with blank"},
         "NEW.ZIP",
         {"-x", "a*b", "with blank"}},
        {{escapeName}, {escapeName}, "NEW.ZIP", {"esc^[[31m"}},
        {{"a.txt", "B.TXT", "c.doc", ".hidden.txt"}, {"*.TXT"}, "NEW.ZIP", {"B.TXT", "a.txt"}},
        {{"a.txt"}, {"A.TXT"}, "NEW.ZIP", {"a.txt"}},
        {{"a.txt"}, {"a.txt"}, "NEW", {"a.txt"}},  // the archive becomes NEW.ZIP
        {{"a.txt"}, {"a.txt"}, "new.zip", {"a.txt"}},
        // A transfer passes stored names; their extraction landed them by their last part.
        {{"X", "Y.TXT"}, {"SUB\\X", "../Y.TXT"}, "NEW.ZIP", {"X", "Y.TXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " into " + c.archive);
        Sandbox box;
        std::string here = box.directory("w");
        for (const std::string& file : c.files) writeFile(here + "/" + file, file);
        std::vector<std::string> arguments = {"-a", c.archive};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver("PKZIP", arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        // An archive name without an extension gains .ZIP, while "new.zip" keeps its lower case.
        std::string made = c.archive == "NEW" ? "NEW.ZIP" : c.archive;
        EXPECT_EQ(unzipNames(here + "/" + made), c.members) << r.output;
    }
}

// An argument that is a member's exact name takes that member alone: "a*b" leaves "axb". Otherwise
// it works as a mask or a name in any case, so "*.TXT" also removes "b.txt" and "note.txt" removes
// "NOTE.TXT".
TEST(Pkzip, DeleteTakesMembersByNameOrDosMask) {
    const std::vector<std::string> members = {"a*b", "axb", "-x", "NOTE.TXT", "b.txt", escapeName};
    struct Case {
        std::vector<std::string> arguments, left;
    } cases[] = {
        {{"a*b"}, {"axb", "-x", "NOTE.TXT", "b.txt", "esc^[[31m"}},
        {{"*.TXT"}, {"a*b", "axb", "-x", "esc^[[31m"}},
        {{"-x", "note.txt"}, {"a*b", "axb", "b.txt", "esc^[[31m"}},
        {{escapeName}, {"a*b", "axb", "-x", "NOTE.TXT", "b.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Sandbox box;
        std::string here = box.directory("w");
        // Deleting changes the archive in place, so each case starts from a fresh one.
        zipOf(here, members);
        std::vector<std::string> arguments = {"-d", "MADE.ZIP"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver("PKZIP", arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(unzipNames(here + "/MADE.ZIP"), c.left);
    }
}

TEST(Pkzip, DeleteOfNoMemberSaysSoAndLeavesTheArchive) {
    Sandbox box;
    std::string here = box.directory("w");
    zipOf(here, {"a.txt"});
    Outcome r = archiver("PKZIP", {"-d", "MADE.ZIP", "b.txt"}, here);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("no member matches"), std::string::npos) << r.output;
    EXPECT_EQ(unzipNames(here + "/MADE.ZIP"), std::vector<std::string>{"a.txt"});
}

// The name a file lands under depends on how it was asked for. A mask gives the member's own last
// part, as unzip writes it, so the escape byte is lost. A plain name gives the argument's
// spelling: "inner.txt" brings SUB/INNER.TXT out as "inner.txt", and the escape name keeps its
// control byte.
TEST(Pkunzip, ExtractsTheChosenMembersIntoTheCurrentDirectory) {
    const std::vector<std::string> members = {"a*b", "axb",           "with blank",
                                              "-x",  "SUB/INNER.TXT", escapeName};
    struct Case {
        std::vector<std::string> arguments, landed;
    } cases[] = {
        {{"a*b"}, {"a*b"}},
        // unzip drops the control bytes of the names it writes.
        {{"*.*"}, {"-x", "INNER.TXT", "a*b", "axb", "esc[31m", "with blank"}},
        {{"SUB/INNER.TXT"}, {"INNER.TXT"}},
        {{"inner.txt"}, {"inner.txt"}},
        {{"-x", "with blank"}, {"-x", "with blank"}},
        {{escapeName}, {escapeName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Sandbox box;
        // The archive lies outside the directory extracted into, so the listing of `here` holds
        // landed files only.
        std::string archive = zipOf(box.directory("src"), members);
        std::string here = box.directory("w");
        std::vector<std::string> arguments = {"-x", archive};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver("PKUNZIP", arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(entries(here), c.landed) << r.output;
        // The content proves that the file named "a*b" is not "axb" written under the wrong name.
        if (c.arguments.front() == "a*b") {
            EXPECT_EQ(readFile(here + "/a*b"), "a*b");
        }
    }
}

// zipnote renames members to names zip itself never stores.
void renameMembers(const std::string& archive,
                   const std::vector<std::pair<std::string, std::string>>& renames) {
    std::string directory = archive.substr(0, archive.rfind('/'));
    // zipnote lists each member as a line "@ name"; a line "@=new name" right after it asks for a
    // rename when the notes are written back.
    std::string notes = run({"zipnote", archive}, directory).output;
    for (const auto& [from, to] : renames) {
        // The newline is part of the search, so "one" cannot match the start of a longer name. For
        // "one" to "../up" the notes then read "@ one" followed by "@=../up".
        std::string line = "@ " + from + "\n";
        size_t at = notes.find(line);
        // A failed ASSERT leaves only this function, and the calling test goes on.
        ASSERT_NE(at, std::string::npos) << notes;
        notes.insert(at + line.size(), "@=" + to + "\n");
    }
    Outcome written = run({"zipnote", "-w", archive}, directory, notes);
    ASSERT_EQ(written.status, 0) << written.output;
}

// Of the three arguments only "a.txt" finds a member. The other two must each be named in the
// output and make the status nonzero, but the one that matched is still carried out.
TEST(ArchiverNames, EachArgumentThatChoosesNothingIsReported) {
    struct Case {
        std::string program, command;
        std::vector<std::string> left;  // members after a delete, or files after an extract
    } cases[] = {
        {"PKUNZIP", "-x", {"a.txt"}},  // landed under the argument's spelling
        {"PKZIP", "-d", {"B.TXT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Sandbox box;
        std::string archive = zipOf(box.directory("src"), {"A.TXT", "B.TXT"});
        std::string here = box.directory("w");
        Outcome r =
            archiver(c.program, {c.command, archive, "NOTHERE.TXT", "a.txt", "*.DOC"}, here);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.program + ": no member matches NOTHERE.TXT\n"), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(c.program + ": no member matches *.DOC\n"), std::string::npos)
            << r.output;
        // A delete is judged by the members left in the archive, an extraction by the files in the
        // directory. B.TXT is all that remains after the delete, a.txt all that lands.
        EXPECT_EQ(c.command == "-d" ? unzipNames(archive) : entries(here), c.left) << r.output;
    }
}

// Parent steps, a leading slash, a drive letter and backslashes are all cut away, leaving "up",
// "abs", "DRIVE" and "BACK".
TEST(Pkunzip, StoredPathsLandByTheirLastPartOnly) {
    Sandbox box;
    std::string source = box.directory("src");
    std::string archive = zipOf(source, {"one", "two", "three", "four"});
    const std::string absolute = "/zorbel-archivers-test-abs/abs";
    renameMembers(
        archive,
        {{"one", "../up"}, {"two", absolute}, {"three", "C:\\DRIVE"}, {"four", "SUB\\BACK"}});
    // Makes sure the renames lost no member before the extraction is judged.
    ASSERT_EQ(unzipNames(archive).size(), 4u);
    // One level deeper than usual: a file that followed "../up" would appear in "deep", where the
    // check below expects nothing but "w".
    std::string here = box.directory("deep/w");
    Outcome r =
        archiver("PKUNZIP", {"-x", archive, "../up", absolute, "C:\\DRIVE", "SUB\\BACK"}, here);
    EXPECT_EQ(entries(here), (std::vector<std::string>{"BACK", "DRIVE", "abs", "up"})) << r.output;
    EXPECT_EQ(entries(box.root() + "/deep"), std::vector<std::string>{"w"});
    EXPECT_FALSE(exists("/zorbel-archivers-test-abs"));
    // The member was renamed after it was packed, so it still holds its first name.
    EXPECT_EQ(readFile(here + "/up"), "one");
}

TEST(Pkunzip, LinksAreNeitherExtractedNorFollowed) {
    Sandbox box;
    std::string source = box.directory("src");
    writeFile(box.root() + "/outside", "outside");
    // The relative target resolves from src as well as from w, since both sit directly under the
    // sandbox root.
    symlink("../outside", (source + "/lnk").c_str());
    writeFile(source + "/victim", "from the archive");
    // -y stores the link itself; without it zip would pack the content of the file the link points
    // to.
    run({"zip", "-q", "-y", "MADE.ZIP", "lnk", "victim"}, source);
    std::string here = box.directory("w");
    // A link already in the directory is replaced by the member, not written through.
    symlink("../outside", (here + "/victim").c_str());
    // "victim" already exists in the directory, so the input holds a yes for the overwrite
    // question.
    Outcome r = archiver("PKUNZIP", {"-x", source + "/MADE.ZIP", "*.*"}, here, "y\n");
    EXPECT_NE(r.output.find("not a plain file: lnk"), std::string::npos) << r.output;
    EXPECT_EQ(entries(here), std::vector<std::string>{"victim"});
    struct stat info;
    // lstat looks at the entry itself. stat would follow a surviving link to "outside", a regular
    // file, and the check would pass wrongly.
    ASSERT_EQ(lstat((here + "/victim").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(readFile(here + "/victim"), "from the archive");
    EXPECT_EQ(readFile(box.root() + "/outside"), "outside");
}

// The archive holds "lnk" first as a link and then "lnk/evil" as a file below it. An extractor
// that restored both with their paths would create the link and then write "evil" through it into
// `outside`.
TEST(Pkunzip, AStoredLinkIsNeverWrittenThrough) {
    Sandbox box;
    std::string outside = box.directory("outside");
    std::string withLink = box.directory("d1");
    std::string withFile = box.directory("d2/lnk");
    symlink(outside.c_str(), (withLink + "/lnk").c_str());
    writeFile(withFile + "/evil", "pwned");
    std::string archive = box.root() + "/L.ZIP";
    run({"zip", "-q", "-y", archive, "lnk"}, withLink);
    // Run from d2, where "lnk" is a real folder, so the same archive gains a member whose path
    // passes through the link's name.
    run({"zip", "-q", archive, "lnk/evil"}, box.root() + "/d2");
    // The danger depends on the link coming first, so the order of members is checked too.
    ASSERT_EQ(unzipNames(archive), (std::vector<std::string>{"lnk", "lnk/evil"}));
    std::string here = box.directory("w");
    Outcome r = archiver("PKUNZIP", {"-x", archive, "*.*"}, here);
    EXPECT_TRUE(entries(outside).empty()) << r.output;
    struct stat info;
    // lstat would also find a link whose target is gone, so failure means that no entry of that
    // name was made.
    EXPECT_NE(lstat((here + "/lnk").c_str(), &info), 0) << r.output;
}

// The member is A.TXT and the file on disk a.txt. No input at all counts as no. After a yes the
// new content goes under the spelling already on disk, so no second file appears beside it.
TEST(Pkunzip, AsksBeforeReplacingAFileOfTheSameNameInAnyCase) {
    struct Case {
        const char* answer;
        const char* content;
    } cases[] = {{"", "old"}, {"n\n", "old"}, {"y\n", "A.TXT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Sandbox box;
        std::string archive = zipOf(box.directory("src"), {"A.TXT"});
        std::string here = box.directory("w");
        writeFile(here + "/a.txt", "old");
        Outcome r = archiver("PKUNZIP", {"-x", archive, "A.TXT"}, here, c.answer);
        EXPECT_NE(r.output.find("Overwrite a.txt (y/N)?"), std::string::npos) << r.output;
        EXPECT_EQ(entries(here), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(readFile(here + "/a.txt"), c.content);
    }
}

TEST(Zip2exe, MakesAProgramThatUnpacksItself) {
    Sandbox box;
    std::string here = box.directory("w");
    zipOf(here, {"a.txt", "b.txt"}, "PACK.ZIP");
    Outcome r = archiver("ZIP2EXE", {"PACK.ZIP"}, here);
    ASSERT_EQ(r.status, 0) << r.output;
    // unzip can still list the program as an archive, because a ZIP's directory is found from the
    // end of the file and the code in front does not hinder it.
    EXPECT_EQ(unzipNames(here + "/PACK.EXE"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(access((here + "/PACK.EXE").c_str(), X_OK), 0);
    std::string elsewhere = box.directory("unpacked");
    // Started without arguments from another directory, the program unpacks into the directory it
    // is run in.
    Outcome unpacked = run({here + "/PACK.EXE"}, elsewhere);
    EXPECT_EQ(unpacked.status, 0) << unpacked.output;
    EXPECT_EQ(readFile(elsewhere + "/b.txt"), "b.txt");
}

TEST(Zip2exe, LeavesNoProgramBehindWhenTheFileIsNoZip) {
    Sandbox box;
    std::string here = box.directory("w");
    writeFile(here + "/TEXT.ZIP", "not an archive\n");
    Outcome r = archiver("ZIP2EXE", {"TEXT.ZIP"}, here);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("ZIP2EXE: no self-extracting program made of TEXT.ZIP"),
              std::string::npos)
        << r.output;
    // The failed attempt must leave neither a TEXT.EXE nor a temporary file.
    EXPECT_EQ(entries(here), std::vector<std::string>{"TEXT.ZIP"});
}

// Name bytes replaced in place (same length) in the local and central headers; with `dos`, the
// central headers say the archive was made on DOS, whose names are CP437.
void patchZip(const std::string& archive, const std::string& from, const std::string& to,
              bool dos) {
    std::string bytes = readFile(archive);
    // Equal length keeps the sizes and offsets in the headers valid. The whole file is searched,
    // data included, so a member's content must not contain the name, or its CRC would no longer
    // match.
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
        bytes.replace(at, from.size(), to);
    // The four bytes searched for open each central header. The two after them say what made the
    // archive: the version at offset 4 and the host system at offset 5, where 0 means DOS.
    for (size_t at = bytes.find("PK\x01\x02"); dos && at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4))
        bytes[at + 5] = 0;
    writeFile(archive, bytes);
}

// unzip writes the CP437 names of a DOS archive in Latin-1; the stored name still finds its
// member, which lands under that name.
TEST(Pkunzip, ACp437NameOfADosArchiveIsFound) {
    Sandbox box;
    std::string here = box.directory("w");
    writeFile(here + "/UXXB.TXT", "umlauts");
    writeFile(here + "/PLAIN.TXT", "plain");
    // -m moves the files into the archive and deletes them, so those found later were extracted.
    run({"zip", "-q", "-m", "MADE.ZIP", "UXXB.TXT", "PLAIN.TXT"}, here);
    // The literal is split because B is a hex digit and would be read as part of the last escape.
    // Three bytes and "B.TXT" make eight, the length of "UXXB.TXT", as patchZip() needs.
    const std::string cp437 =
        "\x81\x9a\xe1"
        "B.TXT";  // u-umlaut, U-umlaut, sharp s
    patchZip(here + "/MADE.ZIP", "UXXB.TXT", cp437, true);
    Outcome r = archiver("PKUNZIP", {"-x", "MADE.ZIP", cp437, "PLAIN.TXT"}, here);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(readFile(here + "/" + cp437), "umlauts") << r.output;
    EXPECT_EQ(readFile(here + "/PLAIN.TXT"), "plain");
    EXPECT_EQ(entries(here), (std::vector<std::string>{"MADE.ZIP", "PLAIN.TXT", cp437}));
}

// unzip extracts both members of one name, the later over the first: it is said so.
TEST(Pkunzip, ANameHeldTwiceIsSaid) {
    Sandbox box;
    std::string here = box.directory("w");
    writeFile(here + "/DUP.TXT", "first");
    writeFile(here + "/DUQ.TXT", "second");
    // zip replaces a member when its name is added again, so two are packed under different names
    // and the second is then patched to match the first.
    run({"zip", "-q", "-m", "MADE.ZIP", "DUP.TXT", "DUQ.TXT"}, here);
    patchZip(here + "/MADE.ZIP", "DUQ.TXT", "DUP.TXT", false);
    Outcome r = archiver("PKUNZIP", {"-x", "MADE.ZIP", "DUP.TXT"}, here);
    // The repeated name is only a notice: the extraction still counts as a success.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("PKUNZIP: the archive holds DUP.TXT 2 times: the later one is "
                            "extracted"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(readFile(here + "/DUP.TXT"), "second");
}

// An add that takes fewer files than it was asked for fails, with the count.
TEST(ArchiverAdd, NamesThatTakeNoFileFailTheAdd) {
    struct Case {
        std::string program, command, archive;
    } cases[] = {
        {"PKZIP", "-a", "NEW.ZIP"},
        {"LHARC", "a", "NEW.LZH"},
        {"ARC", "a", "NEW.ARC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Sandbox box;
        std::string here = box.directory("w");
        writeFile(here + "/A.TXT", "a");
        Outcome r = archiver(c.program, {c.command, c.archive, "A.TXT", "MISSING.TXT"}, here);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.program + ": no file matches MISSING.TXT"), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(c.program + ": 1 of 2 names asked for added"), std::string::npos)
            << r.output;
        EXPECT_TRUE(exists(here + "/" + c.archive));
    }
}

// What unzip cannot read at all (no central directory; the reduced methods) unar recovers;
// what unar fails on is said and does not land, even as the partial file unar leaves.
TEST(Pkunzip, ADamagedArchiveLandsWhatASecondToolRecovers) {
    if (!std::filesystem::is_directory(ZORBEL_SHARED_FIXTURES))
        GTEST_SKIP() << "no shared fixtures";
    if (!onPath("unar")) GTEST_SKIP() << "unar is not installed";
    const std::string fixtures = std::string(ZORBEL_SHARED_FIXTURES) + "/archives";
    struct Case {
        std::string archive;
        std::vector<std::string> lost;      // as unar names them
        std::vector<std::string> mustLand;  // among what lands
        size_t landed;                      // how many files land
    } cases[] = {
        {"broken/softpanorama_sp74b_truncated.zip",
         {"BENEFIC/TWSK20A.SHR/TCPMAN.EXE"},
         {"LICENSE.TXT"},
         0},
        {"zip/sharpcompress_Zip.reduce1.zip", {"TEST.EXE", "TEST.JPG"}, {"TECT.TXT"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        Sandbox box;
        std::string here = box.directory("w");
        Outcome r = archiver("PKUNZIP", {"-x", fixtures + "/" + c.archive}, here);
        // The status stays 1 although some files are recovered, because members were lost.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find("PKUNZIP: unzip failed; trying unar"), std::string::npos);
        for (const std::string& lost : c.lost) {
            EXPECT_NE(r.output.find("PKUNZIP: not recovered (damaged): " + lost), std::string::npos)
                << r.output;
            // Only the last part of the name is looked for, as files land without folders. For a
            // name with no slash rfind gives npos, and adding 1 wraps to 0, so the whole name is
            // used.
            EXPECT_FALSE(exists(here + "/" + lost.substr(lost.rfind('/') + 1)));
        }
        std::vector<std::string> landed = entries(here);
        for (const std::string& name : c.mustLand)
            EXPECT_NE(std::find(landed.begin(), landed.end(), name), landed.end()) << name;
        // A count of 0 in the table means that it is worked out below from a run of unar itself.
        if (c.landed != 0) {
            EXPECT_EQ(landed.size(), c.landed);
            continue;
        }
        // Every member unar reads whole lands, one file per last part (the first of a part
        // that repeats; the question to replace it is answered no).
        Outcome peer =
            run({"unar", "-D", "-o", box.directory("peer"), fixtures + "/" + c.archive}, here);
        // A set, because files from different folders that share a last part land as one.
        std::set<std::string> parts;
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(box.root() + "/peer"))
            if (entry.is_regular_file()) parts.insert(entry.path().filename().string());
        // unar may leave a partial file for a damaged member, which must not count as landed.
        for (const std::string& lost : c.lost) parts.erase(lost.substr(lost.rfind('/') + 1));
        EXPECT_EQ(landed.size(), parts.size()) << r.output;
        // Two empty results would agree as well, so a floor shows that much was really recovered.
        EXPECT_GT(landed.size(), 150u);
    }
}

// unzip gets the chosen members only: a damaged member nobody asked for spoils nothing, and
// names that are options or patterns to unzip still take their member alone.
TEST(Pkunzip, TheToolUnpacksOnlyTheChosenMembers) {
    Sandbox box;
    const std::string archive =
        zipOf(box.directory("src"), {"A.TXT", "-x", escapeName, "[ab].TXT", "BAD.TXT"});
    std::string bytes = readFile(archive);
    // zip stores such short files as they are (the bytes are the name, after the local
    // header's): the member's bytes no longer match its CRC.
    size_t data = bytes.find("BAD.TXT", bytes.find("BAD.TXT") + 1);
    ASSERT_NE(data, std::string::npos);
    // "BAD.TXT" becomes "BXD.TXT" in the data only: the length and the stored name stay right, and
    // just the CRC check fails.
    bytes[data + 1] = 'X';
    writeFile(archive, bytes);
    const std::string here = box.directory("w");
    // To unzip "[ab].TXT" is a pattern for a.TXT or b.TXT, and "-x" is its exclude option.
    Outcome r = archiver("PKUNZIP", {"-x", archive, "A.TXT", "-x", escapeName, "[ab].TXT"}, here);
    EXPECT_EQ(r.status, 0) << r.output;
    // Without the fallback the success is unzip's own, which shows that it never met the damaged
    // member.
    EXPECT_EQ(r.output.find("trying unar"), std::string::npos) << r.output;
    EXPECT_EQ(entries(here), (std::vector<std::string>{"-x", "A.TXT", "[ab].TXT", escapeName}))
        << r.output;
    EXPECT_EQ(readFile(here + "/-x"), "-x");

    // Asked for, the damaged member fails the extraction as before.
    const std::string again = box.directory("again");
    // A fresh directory, so that files from the first extraction cannot blur the result.
    Outcome bad = archiver("PKUNZIP", {"-x", archive, "BAD.TXT"}, again);
    EXPECT_NE(bad.status, 0) << bad.output;
    EXPECT_FALSE(exists(again + "/BAD.TXT")) << bad.output;
}

}  // namespace
}  // namespace archivers_test
