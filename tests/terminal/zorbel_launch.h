// Setting zorbel up in a sandbox: a program directory on drive C holding the program (a link
// to the built binary), ZORBEL.DEF and, when built, ZORBEL.HLP.
//
//     term::Sandbox box;
//     term::Options o = term::zorbelOptions(box);  // make other drives first: o.drives is
//     term::Session s;                             // taken from the sandbox here
//     ASSERT_TRUE(s.start(o)) << s.error();
#pragma once

#include <string>
#include <vector>

#include "tests/terminal/harness.h"

namespace term {

// ZORBEL.DEF as the first-run screen writes it when accepted unchanged.
const std::vector<std::string>& firstRunDefaults();

struct ZorbelSetup {
    std::string directory = "ZORBEL";  // program directory below drive C's root ("" = root)
    bool writeDefaults = true;         // false: no ZORBEL.DEF, so the first-run screen opens
    std::vector<std::string> defaults = firstRunDefaults();  // lines, written with CR LF
};

// Program, DOS_DRIVES, working directory (the program directory) and a PATH that starts with
// the program directory.
Options zorbelOptions(Sandbox& box, const ZorbelSetup& setup = {});

// The settings of a generic BBS whose control files are in C:\BBS\.
ZorbelSetup genericBbsSetup();

// Past the opening box ("Press any key to continue" on row 24) to the command prompt.
testing::AssertionResult passOpeningBox(Session& s);
// Alt-S, then sysop mode in the title and the command prompt again.
testing::AssertionResult enterSysopMode(Session& s);
// Alt-X, "Are you sure? (y/N)", y: zorbel must end with exit code 0.
testing::AssertionResult quitZorbel(Session& s);

}  // namespace term
