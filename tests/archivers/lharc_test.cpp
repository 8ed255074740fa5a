// LHARC against jlha (add, delete) and lhasa (extract), read back by lhasa l.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/archivers/archiver_run.h"
#include "tests/fixtures/archive_fixtures.h"

namespace archivers_test {
namespace {

// Runs the LHARC adapter against real archives and judges it by what is left behind: the exit
// status, the directory listing, the member names lhasa reads back. The archives come from jlha
// through lzhOf, from byte builders that can write names and headers a file on disk could not
// supply, or from the shared fixtures. Each table case gets its own Sandbox, so nothing carries
// over from one to the next. Listings are compared whole, so the working directory must hold just
// the files a case names before the adapter runs; one stray file fails the test.
const std::string escapeName = "esc\x1b[31m";

// An LZH made by jlha in `directory` from files of those names (contents: the name).
std::string lzhOf(const std::string& directory, const std::vector<std::string>& names) {
    // jlha runs inside the directory and is given bare names, so the same strings serve as file
    // names and as arguments.
    std::vector<std::string> arguments = {"jlha", "a", "MADE.LZH"};
    for (const std::string& name : names) {
        writeFile(directory + "/" + name, name);
        arguments.push_back(name);
    }
    run(arguments, directory);
    // The sources go once they are packed. A leftover A.TXT would otherwise turn up in the
    // listings that the tests compare with entries().
    for (const std::string& name : names) unlink((directory + "/" + name).c_str());
    return directory + "/MADE.LZH";
}

TEST(Lharc, AddStoresEachNameAsItsOwnArgument) {
    // "ab" lies in the first directory but is not asked for: were "a*b" expanded as a wildcard on
    // the way to the packer, "ab" would slip into the archive and fail the comparison. In the last
    // case the mask is meant to expand, taking a.txt and B.TXT whatever their case and passing
    // over c.doc.
    struct Case {
        std::vector<std::string> files, arguments;
        std::string archive;
        std::vector<std::string> members;  // as lhasa l shows them
    } cases[] = {
        {{"-x", "a*b", "ab", "with blank"},
         {"-x", "a*b", "with blank"},
         "NEW.LZH",
         {"-x", "a*b", "with blank"}},
        {{escapeName}, {escapeName}, "NEW.LZH", {"esc?[31m"}},
        // lhasa l shows upper-case names in lower case.
        {{"a.txt", "B.TXT", "c.doc"}, {"*.txt"}, "NEW", {"b.txt", "a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Sandbox box;
        std::string here = box.directory("w");
        for (const std::string& file : c.files) writeFile(here + "/" + file, file);
        std::vector<std::string> arguments = {"A", c.archive};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver("LHARC", arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        // The path is fixed although the last case passes plain "NEW", so that case also proves
        // the missing .LZH is added. Order counts too: B.TXT is expected ahead of a.txt, as
        // capitals sort first by byte value.
        EXPECT_EQ(lhasaNames(here + "/NEW.LZH"), c.members) << r.output;
    }
}

TEST(Lharc, DeleteTakesMembersByNameOrDosMask) {
    // "axb" is here because "a*b" read as a mask would match it as well. The first case expects it
    // to survive: an argument that equals a stored name takes that member alone.
    const std::vector<std::string> members = {"a*b", "axb", "-x", "NOTE.TXT", escapeName};
    struct Case {
        // The names in left are written as lhasa lists them, not as they were stored: NOTE.TXT
        // appears as note.txt, and the escape byte as a question mark.
        std::vector<std::string> arguments, left;
    } cases[] = {
        {{"a*b"}, {"axb", "-x", "note.txt", "esc?[31m"}},
        {{"*.txt", "-x"}, {"a*b", "axb", "esc?[31m"}},
        {{escapeName}, {"a*b", "axb", "-x", "note.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Sandbox box;
        std::string here = box.directory("w");
        // The returned path is not needed, since the command names MADE.LZH relative to the
        // directory it runs in.
        lzhOf(here, members);
        std::vector<std::string> arguments = {"D", "MADE.LZH"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver("LHARC", arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(lhasaNames(here + "/MADE.LZH"), c.left);
    }
}

// jlha keeps the archive it replaces as <name>.bak: a file of that name beside the archive is
// the user's and stays as it was, and no copy of the old archive is left behind.
TEST(Lharc, AddAndDeleteLeaveTheFilesBesideTheArchiveAsTheyWere) {
    // The pairs differ by a MADE.bak that is there beforehand. Without one, none may appear; with
    // one, it must still be there afterwards.
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> beside;  // files there before, each holding its name
        std::vector<std::string> after;   // the directory afterwards
    } cases[] = {
        {"add", {"A", "MADE.LZH", "NEW.TXT"}, {"NEW.TXT"}, {"MADE.LZH", "NEW.TXT"}},
        {"add beside a .bak",
         {"A", "MADE.LZH", "NEW.TXT"},
         {"NEW.TXT", "MADE.bak"},
         {"MADE.LZH", "MADE.bak", "NEW.TXT"}},
        {"delete", {"D", "MADE.LZH", "A.TXT"}, {}, {"MADE.LZH"}},
        {"delete beside a .bak",
         {"D", "MADE.LZH", "A.TXT"},
         {"MADE.bak"},
         {"MADE.LZH", "MADE.bak"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        std::string here = box.directory("w");
        lzhOf(here, {"A.TXT", "B.TXT"});
        // These are written after jlha has made the archive, so only the LHARC run can disturb
        // them.
        for (const std::string& file : c.beside) writeFile(here + "/" + file, file);
        Outcome r = archiver("LHARC", c.arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(entries(here), c.after);
        // The listing alone would miss a MADE.bak replaced by the old archive under the same name.
        // The contents show it, since each file holds its own name.
        for (const std::string& file : c.beside) EXPECT_EQ(readFile(here + "/" + file), file);
        // Deleting A.TXT leaves B.TXT, so in the delete cases too an empty list means the archive
        // was lost or can no longer be read.
        EXPECT_FALSE(lhasaNames(here + "/MADE.LZH").empty());
    }
}

TEST(Lharc, ExtractsTheChosenMembers) {
    const std::vector<std::string> members = {"a*b", "axb", "with blank", "-x", escapeName};
    // The names in landed follow byte order, not the order of the archive: "-x" comes first, and
    // "a*b" comes before "axb". The mask "*.*" must also take names that have no dot, as none of
    // these has one.
    struct Case {
        std::string command;
        std::vector<std::string> arguments, landed;
    } cases[] = {
        {"X", {"a*b"}, {"a*b"}},
        {"x", {"*.*"}, {"-x", "a*b", "axb", escapeName, "with blank"}},
        {"E", {"-x", escapeName}, {"-x", escapeName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command + " " + c.arguments.front());
        Sandbox box;
        // The archive is kept in src, apart from the directory extracted into, so the listing of w
        // holds extracted files and nothing else.
        std::string archive = lzhOf(box.directory("src"), members);
        std::string here = box.directory("w");
        std::vector<std::string> arguments = {c.command, archive};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver("LHARC", arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        // Here the escape name is expected with its raw byte: the file keeps its stored name, and
        // the question mark belongs to listings.
        EXPECT_EQ(entries(here), c.landed) << r.output;
    }
}

TEST(Lharc, StoredPathsLandByTheirLastPartOnly) {
    // Level-0 headers hold any name; member data is the fixtures' filler bytes.
    const std::vector<uint8_t> data(7, 0x55);
    const std::vector<std::string> stored = {"../up", "/zorbel-archivers-test-abs/abs", "C:\\DRIVE",
                                             "SUB\\BACK"};
    std::vector<fixtures::LzhMember> members;
    for (const std::string& name : stored) {
        // The checksum and both sizes must agree with the seven bytes of data, or the member could
        // be refused as damaged and the test would say nothing about its path.
        fixtures::LzhMember m;
        m.name = name;
        m.date = 0x5021;
        m.crc16 = fixtures::crc16Of(data);
        m.compressedSize = m.uncompressedSize = 7;
        members.push_back(m);
    }
    Sandbox box;
    std::string archive = box.directory("src") + "/HOSTILE.LZH";
    fixtures::Bytes bytes = fixtures::lzhArchive(members);
    writeFile(archive, std::string(bytes.begin(), bytes.end()));
    // The extra level gives "../up" somewhere to go wrong: followed literally from w it would land
    // in deep, whose listing is checked below to hold w alone.
    std::string here = box.directory("deep/w");
    std::vector<std::string> arguments = {"X", archive};
    // The members are asked for by their stored names, paths and all, so the choice has to succeed
    // on the very strings whose directories are then dropped.
    arguments.insert(arguments.end(), stored.begin(), stored.end());
    Outcome r = archiver("LHARC", arguments, here);
    EXPECT_EQ(entries(here), (std::vector<std::string>{"BACK", "DRIVE", "abs", "up"})) << r.output;
    EXPECT_EQ(entries(box.root() + "/deep"), std::vector<std::string>{"w"});
    EXPECT_FALSE(exists("/zorbel-archivers-test-abs"));
    // The right name is not enough: the file must hold the seven filler bytes, which shows that
    // the member was really unpacked.
    EXPECT_EQ(readFile(here + "/up"), std::string(7, '\x55'));
}

}  // namespace
}  // namespace archivers_test

namespace archivers_test {
namespace {

// Archives made by other LHA programs: directories, links, a name that is a terminal escape.
TEST(Lharc, RealArchivesLandPlainFilesOnly) {
    const std::string fixtures = std::string(ZORBEL_SHARED_FIXTURES) + "/archives/lzh";
    struct Case {
        const char* archive;
        std::vector<std::string> landed;
        const char* says;
    } cases[] = {
        {"libarchive_lha_header0.lzh", {"file1", "file2"}, "not a plain file: dir2/symlink1"},
        {"lhasa_lharc113_subdir.lzh", {"hello.txt"}, "extracted: hello.txt"},
        {"lhasa_regression_badterm.lzh", {"\x1b]2;malicious\x07\n"}, "extracted: ?]2;malicious??"},
    };
    for (const Case& c : cases) {
        std::string archive = fixtures + "/" + c.archive;
        // GTEST_SKIP returns from the whole test, so the first archive not found ends the
        // remaining cases as well.
        if (!exists(archive)) GTEST_SKIP() << "no shared fixtures at " << fixtures;
        SCOPED_TRACE(c.archive);
        Sandbox box;
        std::string here = box.directory("deep/w");
        Outcome r = archiver("LHARC", {"X", archive, "*.*"}, here);
        EXPECT_EQ(entries(here), c.landed) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
        EXPECT_EQ(entries(box.root() + "/deep"), std::vector<std::string>{"w"});
    }
}

}  // namespace
}  // namespace archivers_test

namespace archivers_test {
namespace {

// A level-1 member with a Unix mode extension header, as LHa for UNIX stores links.
std::string unixMember(const std::string& name, const std::string& data, const char* method,
                       uint16_t mode) {
    std::vector<uint8_t> bytesOfData(data.begin(), data.end());
    fixtures::Bytes ext;
    fixtures::put8(ext, 0x50);
    fixtures::put16(ext, mode);
    // This size field closes the extension header and is part of it: one byte of type, two of mode
    // and two here make the five bytes announced at the end of the base header.
    fixtures::put16(ext, 0);  // no further extension header
    fixtures::Bytes body;
    fixtures::putText(body, method);
    // A level-1 header counts its extension headers in the packed size. For "pwned\n" that is 5 +
    // 6 = 11, while the unpacked size below stays 6.
    fixtures::put32(body, static_cast<uint32_t>(ext.size() + data.size()));
    fixtures::put32(body, static_cast<uint32_t>(data.size()));
    fixtures::put16(body, 0x6000);
    fixtures::put16(body, 0x5021);
    fixtures::put8(body, 0x20);
    fixtures::put8(body, 1);
    fixtures::put8(body, static_cast<unsigned>(name.size()));
    fixtures::putText(body, name);
    fixtures::put16(body, fixtures::crc16Of(bytesOfData));
    fixtures::put8(body, 'U');
    fixtures::put16(body, static_cast<unsigned>(ext.size()));
    // The checksum is the low byte of the sum over the base header, without the size and checksum
    // bytes themselves and without the extension header. It must be taken once body is complete.
    unsigned sum = 0;
    for (uint8_t byte : body) sum += byte;
    fixtures::Bytes member;
    // The header size is a single byte. With a five-character method the fixed fields take 25
    // bytes, so a name may have at most 230.
    fixtures::put8(member, static_cast<unsigned>(body.size()));
    fixtures::put8(member, sum & 0xFF);
    member.insert(member.end(), body.begin(), body.end());
    member.insert(member.end(), ext.begin(), ext.end());
    return std::string(member.begin(), member.end()) + data;
}

TEST(Lharc, AStoredLinkIsNeverWrittenThrough) {
    Sandbox box;
    std::string outside = box.directory("outside");
    std::string archive = box.directory("src") + "/LINK.LZH";
    // The first member is a link named lnk whose target follows the bar; the second is a plain
    // file whose path runs through lnk. Were the link created first, evil would be written into
    // outside. The single zero byte ends the archive.
    writeFile(archive, unixMember("lnk|" + outside, "", "-lhd-", 0120777) +
                           unixMember("lnk/evil", "pwned\n", "-lh0-", 0100644) +
                           std::string(1, '\0'));
    std::string here = box.directory("w");
    Outcome r = archiver("LHARC", {"X", archive, "*.*"}, here);
    // This guards the checks below: if lhasa had not recognised the link, both directories could
    // be empty for the wrong reason.
    ASSERT_NE(r.output.find("Symbolic Link lnk"), std::string::npos) << "lhasa saw the link";
    EXPECT_NE(r.status, 0) << r.output;
    EXPECT_TRUE(entries(outside).empty()) << r.output;
    EXPECT_TRUE(entries(here).empty()) << r.output;
}

// lhasa gets the chosen members only, whatever their names: its "Melted" lines count them.
TEST(Lharc, TheToolUnpacksOnlyTheChosenMembers) {
    std::vector<std::string> stored;
    // The 93 numbered names, three odd ones and three documents make the 99 members asserted
    // below.
    for (int i = 0; i < 93; ++i) stored.push_back("M" + std::to_string(i) + ".TXT");
    // The literal is split after \xe9 because a hex escape takes every hex digit that follows, and
    // the E of "E.TXT" is one.
    const std::vector<std::string> odd = {"SUB\\DEEP.TXT",
                                          "N\xe9"
                                          "E.TXT",
                                          "CTL\x01.TXT"};
    stored.insert(stored.end(), odd.begin(), odd.end());
    for (const char* doc : {"D1.DOC", "D2.DOC", "D3.DOC"}) stored.push_back(doc);
    std::vector<fixtures::LzhMember> members;
    for (const std::string& name : stored)
        members.push_back(fixtures::storedLzhMember(1, name, "data of " + name));
    ASSERT_EQ(members.size(), 99u);
    struct Case {
        const char* label;
        // A member asked for by name lands as it was typed, so M1.TXT keeps its capitals; those
        // taken by the mask land in lower case.
        std::vector<std::string> arguments, landed;
    } cases[] = {
        {"plain names", {"M1.TXT", "M50.TXT", "M92.TXT"}, {"M1.TXT", "M50.TXT", "M92.TXT"}},
        {"names beyond ASCII, with a control byte and a folder",
         odd,
         {"CTL\x01.TXT", "DEEP.TXT",
          "N\xe9"
          "E.TXT"}},
        {"a mask", {"*.DOC"}, {"d1.doc", "d2.doc", "d3.doc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Sandbox box;
        const std::string archive = box.directory("src") + "/MANY.LZH";
        fixtures::Bytes bytes = fixtures::lzhArchive(members);
        writeFile(archive, std::string(bytes.begin(), bytes.end()));
        const std::string here = box.directory("w");
        std::vector<std::string> arguments = {"X", archive};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Outcome r = archiver("LHARC", arguments, here);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(entries(here), c.landed) << r.output;
        // Every case chooses three members out of 99, so one count fits them all. A tool that
        // unpacked everything and had the rest thrown away would pass the listing but fail here.
        EXPECT_EQ(occurrences(r.output, "Melted"), 3u) << r.output;
    }
}

}  // namespace
}  // namespace archivers_test
