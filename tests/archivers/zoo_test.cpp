// ZOO extracts with unar; nothing on Linux writes ZOO, nor makes SEZ or LHARC S programs.
#include <gtest/gtest.h>

#include "tests/archivers/archiver_run.h"

namespace archivers_test {
namespace {

TEST(Zoo, ExtractsWhatUnarExtracts) {
    const std::string fixtures = std::string(ZORBEL_SHARED_FIXTURES) + "/archives/zoo";
    for (const char* name : {"patool_t.zoo", "unarc-rs_default.zoo"}) {
        std::string archive = fixtures + "/" + name;
        if (!exists(archive)) GTEST_SKIP() << "no shared fixtures at " << fixtures;
        SCOPED_TRACE(name);
        Sandbox box;
        std::string expected = box.directory("unar");
        run({"unar", "-q", "-D", "-o", expected, archive}, box.root());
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
        EXPECT_EQ(r.output.rfind(c.says, 0), 0u) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_EQ(entries(here), std::vector<std::string>{"A.TXT"});
    }
}

}  // namespace
}  // namespace archivers_test
