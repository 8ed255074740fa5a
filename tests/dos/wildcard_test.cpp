#include <gtest/gtest.h>

#include "platform/dos/dos.h"

namespace {

struct WildcardCase {
    const char* name;
    const char* mask;
    bool matches;
};

TEST(Wildcard, FollowsDosRulesOnTheNameSplitAtItsLastDot) {
    const WildcardCase cases[] = {
        {"README.TXT", "*.*", true},
        {"README", "*.*", true},
        {".profile", "*.*", true},
        {"a.tar.gz", "*.*", true},
        {"README", "*.", true},
        {"README.TXT", "*.", false},
        {"a.tar.gz", "*.", false},
        {"name.", "*.", true},
        {".", "*.*", true},
        {"..", "*.", true},
        {"readme.txt", "README.TXT", true},  // case-insensitive
        {"ReadMe.TxT", "*.txt", true},
        {"a.tar.gz", "*.gz", true},
        {"a.tar.gz", "*.tar", false},  // only the last dot splits
        {"a.tar.gz", "A.TAR.*", true},
        {"ABC.Z", "A?C.Z*", true},
        {"AC.Z", "A?C.Z*", false},    // "?" inside a part needs a character
        {"AB.ZIP", "AB?.Z??", true},  // "?" at the end of a part matches nothing
        {"ABCD.ZIP", "AB?.Z??", false},
        {"AB.ZIPX", "AB?.Z??", false},
        {"FILE1.ARC", "FILE?.ARC", true},
        {"FILE.ARC", "FILE?.ARC", true},
        {"FILE12.ARC", "FILE?.ARC", false},
        {"LONGNAME.TXT", "L*.T*", true},
        {"LONGNAME.TXT", "L*X.TXT", true},  // "*" takes the rest of its part
        {"README", "README", true},
        {"README.TXT", "README", false},
        {"X.ZIP", "*.ZIP", true},
        {"X.ZIP", "*.LZH", false},
        {"M\xC3\xBCll.txt", "M?ll.*", true},  // "?" takes a whole UTF-8 character
        {"M\xC3\xBCll.txt", "M??ll.*", false},
        {"M\xC3\xBCll.txt", "M\xC3\xBC*.TXT", true},
        {"\xE2\x82\xAC.txt", "?.txt", true},
        {"\xFC.txt", "?.txt", true},  // a byte that is no UTF-8 is one character
        {"\xc3\xa9t\xc3\xa9.txt", "\xc3\xa9*.TXT", true},  // other bytes compare exactly
        {"\xc3\x89t\xc3\xa9.txt", "\xc3\xa9*.TXT", false},
    };
    for (const WildcardCase& c : cases) {
        EXPECT_EQ(dos::matchWildcard(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
    }
}

}  // namespace
