// Each program names the Debian tool it needs when PATH has none.
#include <gtest/gtest.h>

#include "tests/archivers/archiver_run.h"

namespace archivers_test {
namespace {

TEST(ArchiverTools, AMissingToolIsNamedWithItsPackage) {
    // LHARC appears twice because adding and extracting depend on different tools.
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {"PKZIP", {"-a", "NEW.ZIP", "A.TXT"}, "PKZIP: needs 'zip' (Debian package zip)"},
        {"PKUNZIP", {"-x", "OLD.ZIP", "A.TXT"}, "PKUNZIP: needs 'unzip' (Debian package unzip)"},
        {"ZIP2EXE", {"OLD.ZIP"}, "ZIP2EXE: needs 'unzipsfx' (Debian package unzip)"},
        {"LHARC", {"A", "NEW.LZH", "A.TXT"}, "LHARC: needs 'jlha' (Debian package jlha-utils)"},
        {"LHARC", {"X", "OLD.LZH", "A.TXT"}, "LHARC: needs 'lhasa' (Debian package lhasa)"},
        {"ARC", {"A", "NEW.ARC", "A.TXT"}, "ARC: needs 'arc' (Debian package arc)"},
        {"PKXARC", {"-x", "OLD.ARC", "A.TXT"}, "PKXARC: needs 'arc' (Debian package arc)"},
        {"ZOO", {"e", "OLD.ZOO", "A.TXT"}, "ZOO: needs 'unar' (Debian package unar)"},
        {"README", {"A.TXT"}, "README: needs 'less' (Debian package less)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + c.arguments.front());
        Sandbox box;
        std::string here = box.directory("w");
        // The input file exists, so a missing file cannot be the reason for the failure.
        writeFile(here + "/A.TXT", "a");
        // A relative PATH entry would be the current directory: never searched either.
        writeFile(here + "/zip", "#!/bin/sh\necho ran\n");
        // PATH becomes an empty directory, "." and a trailing empty entry, which by convention
        // also means the current directory. The program itself is still found, since it is started
        // by its full path. PAGER is removed so that an inherited value cannot affect the README
        // case.
        Outcome r = archiver(c.program, c.arguments, here, "",
                             {{"PATH", box.directory("empty") + ":.:"}, {"PAGER", "", true}});
        EXPECT_NE(r.status, 0);
        // Position 0 is required: the message must come before any other output.
        EXPECT_EQ(r.output.rfind(c.says, 0), 0u) << r.output;
        EXPECT_EQ(r.output.find("ran"), std::string::npos);
    }
}

TEST(ArchiverTools, UnknownSwitchesAndMissingArgumentsShowTheUsage) {
    // The PKZIP and PKUNZIP rows each use a switch that belongs to the other program.
    struct Case {
        std::string program;
        std::vector<std::string> arguments;
    } cases[] = {
        {"PKZIP", {"-x", "A.ZIP"}},
        {"PKUNZIP", {"-a", "A.ZIP"}},
        {"LHARC", {"Q", "A.LZH"}},
        {"ZOO", {"x"}},
        {"README", {}},
    };
    for (const Case& c : cases) {
        Sandbox box;
        Outcome r = archiver(c.program, c.arguments, box.directory("w"));
        // The program name labels a failure here because the README row has no first argument to
        // show. Status 2 sets a usage error apart from other failures.
        EXPECT_EQ(r.status, 2) << c.program;
        EXPECT_EQ(r.output.rfind("usage: " + c.program + " ", 0), 0u) << r.output;
    }
}

}  // namespace
}  // namespace archivers_test
