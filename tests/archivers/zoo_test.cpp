// ZOO extracts with unar; nothing on Linux writes ZOO, nor makes SEZ or LHARC S programs.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/archivers/archiver_run.h"
#include "tests/fixtures/archive_fixtures.h"

namespace archivers_test {
namespace {

// Takes unar's own output as the reference and expects ZOO to give the same file names and
// contents.
TEST(Zoo, ExtractsWhatUnarExtracts) {
    const std::string fixtures = std::string(ZORBEL_SHARED_FIXTURES) + "/archives/zoo";
    for (const char* name : {"patool_t.zoo", "unarc-rs_default.zoo"}) {
        std::string archive = fixtures + "/" + name;
        // GTEST_SKIP returns from the test, so one absent archive also ends the loop for the names
        // after it.
        if (!exists(archive)) GTEST_SKIP() << "no shared fixtures at " << fixtures;
        SCOPED_TRACE(name);
        Sandbox box;
        std::string expected = box.directory("unar");
        run({"unar", "-q", "-D", "-o", expected, archive}, box.root());
        // Without this, two empty directories would compare equal and the test would pass on
        // nothing.
        ASSERT_FALSE(entries(expected).empty());
        std::string here = box.directory("w");
        Outcome r = archiver("ZOO", {"e", archive, "*.*"}, here);
        EXPECT_EQ(r.status, 0) << r.output;
        ASSERT_EQ(entries(here), entries(expected)) << r.output;
        for (const std::string& file : entries(here))
            EXPECT_EQ(readFile(here + "/" + file), readFile(expected + "/" + file)) << file;
    }
}

TEST(Zoo, WhatLinuxLacksIsSaidInOneLine) {
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {"ZOO", {"a", "NEW.ZOO", "A.TXT"}, "ZOO: adding to a ZOO archive is not possible"},
        {"ZOO", {"D", "OLD.ZOO", "A.TXT"}, "ZOO: deleting from a ZOO archive is not possible"},
        {"SEZ", {"OLD.ZOO"}, "SEZ: no tool on Linux makes a self-extracting ZOO program"},
        {"LHARC", {"S", "OLD.LZH"}, "LHARC: LHARC S: no tool on Linux makes a self-extracting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments.front());
        Sandbox box;
        std::string here = box.directory("w");
        writeFile(here + "/A.TXT", "a");
        Outcome r = archiver(c.program, c.arguments, here);
        EXPECT_NE(r.status, 0);
        // rfind from position 0 can match only at the start, so the message has to be a prefix of
        // the output.
        EXPECT_EQ(r.output.rfind(c.says, 0), 0u) << r.output;
        // One line means that the first newline is the last character.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_EQ(entries(here), std::vector<std::string>{"A.TXT"});
    }
}

}  // namespace
}  // namespace archivers_test

namespace archivers_test {
namespace {

TEST(Zoo, StoredPathsLandByTheirLastPartOnly) {
    // Nine bytes, to agree with the sizes of 9 set below and with the checksum written into each
    // entry.
    const std::vector<uint8_t> data(9, 0x55);  // the fixtures' filler bytes
    const std::vector<std::string> stored = {"../UP", "/TMP/ABS", "C:\\DRIVE", "SUB\\BACK"};
    std::vector<fixtures::ZooMember> members;
    for (const std::string& name : stored) {
        fixtures::ZooMember m;
        m.name = name;
        m.date = 0x5021;
        m.compressedSize = m.uncompressedSize = 9;
        members.push_back(m);
    }
    Sandbox box;
    std::string archive = box.directory("src") + "/HOSTILE.ZOO";
    fixtures::Bytes bytes = fixtures::zooArchive(members);
    // The fixtures leave each member's data CRC 0; unar checks it. The tag opens the archive
    // header first, then each directory entry, whose data CRC sits 18 bytes in.
    const fixtures::Bytes tag = {0xDC, 0xA7, 0xC4, 0xFD};
    // Counts the tags met so far: 0 is the archive header, 1 to 4 are the members' entries. A
    // later tag is left alone, since no member belongs to it.
    size_t entry = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
        if (!std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<long>(at))) continue;
        if (entry > 0 && entry <= members.size()) {
            // Low byte first: a CRC of 0xABCD would be stored as CD AB.
            bytes[at + 18] = static_cast<uint8_t>(fixtures::crc16Of(data) & 0xFF);
            bytes[at + 19] = static_cast<uint8_t>(fixtures::crc16Of(data) >> 8);
        }
        ++entry;
    }
    writeFile(archive, std::string(bytes.begin(), bytes.end()));
    // With the extra level, a followed ../UP would show up in deep beside w.
    std::string here = box.directory("deep/w");
    std::vector<std::string> arguments = {"e", archive};
    // Each member is asked for by its full stored name, so only the landing place is shortened to
    // the last part.
    arguments.insert(arguments.end(), stored.begin(), stored.end());
    Outcome r = archiver("ZOO", arguments, here);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(entries(here), (std::vector<std::string>{"ABS", "BACK", "DRIVE", "UP"})) << r.output;
    EXPECT_EQ(entries(box.root() + "/deep"), std::vector<std::string>{"w"});
    EXPECT_FALSE(exists("/TMP/ABS"));
    // Nine filler bytes under UP show that the member's data was written whole, not just its name.
    EXPECT_EQ(readFile(here + "/UP"), std::string(9, '\x55'));
}

}  // namespace
}  // namespace archivers_test
