// The archive listing left by C (a member chosen with Enter) goes when a file operation ends:
// the view area is emptied and the listing released, as after every archive command.
#include "archiving/archive_window.h"
#include "fileops/fileops.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/fixtures/archive_fixtures.h"

namespace {

using fileopstest::FileOpsTest;

constexpr int listTop = 17;

class ViewAreaTest : public FileOpsTest {};

TEST_F(ViewAreaTest, CopyMoveAndDeleteEmptyTheListing) {
    struct Case {
        const char* what;
        std::vector<int> keys;  // after the examination; each ends on the cursor file
        void (*run)(core::Program&, int);
    };
    const Case cases[] = {
        {"copy",
         {kit::keyEnter},
         [](core::Program& program, int w) { fileops::copyOrMoveFiles(program, w, false); }},
        {"move",
         {kit::keyEnter},
         [](core::Program& program, int w) { fileops::copyOrMoveFiles(program, w, true); }},
        {"delete", {'y', kit::keyEnter, kit::keyEnter}, fileops::deleteFiles},
    };
    std::vector<fixtures::ZipMember> members;
    for (const char* name : {"FIRST.TXT", "SECOND.TXT"})
        members.push_back({0, name, 0x2A6F, 0x6000, 0x1234, 5, 10, ""});
    const fixtures::Bytes zip = fixtures::zipArchive(members);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put('C', "T.ZIP", std::string(zip.begin(), zip.end()));
        core::readAndDrawWindow(p, 0);
        cursorTo(0, "T.ZIP");
        kit::headless::typeKeys({kit::keyEnter});  // the first member
        ASSERT_EQ(core::examineArchive(p, 0), 0);
        ASSERT_EQ(p.listing.lineCount(), 2);
        ASSERT_NE(text(listTop, 0, 80).find("FIRST.TXT"), std::string::npos);

        kit::headless::typeKeys(c.keys);
        c.run(p, 0);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        EXPECT_EQ(message(), "");
        EXPECT_EQ(p.listing.lineCount(), 0);
        EXPECT_EQ(text(listTop, 0, 80).find("FIRST.TXT"), std::string::npos);
        EXPECT_EQ(text(listTop + 1, 0, 80).find("SECOND.TXT"), std::string::npos);
    }
}

}  // namespace
