// Archives of later years in the archive contents window of the real program: a ZIP64
// archive with a 5 GiB member (a sparse file), a Windows self-extractor, a LArc, an ARJ and a
// RAR archive of the shared fixtures. Their rows keep the report's columns.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/archive_fixtures.h"
#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace fs = std::filesystem;

namespace {

// The pieces with holes for their zeros.
void writeSparse(const std::string& path, const fixtures::SparseBytes& file) {
    std::ofstream out(path, std::ios::binary);
    uint64_t at = 0;
    for (const auto& [bytes, zeros] : file) {
        out.seekp(static_cast<std::streamoff>(at));
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        at += bytes.size() + zeros;
    }
    out.close();
    fs::resize_file(path, at);
}

struct Case {
    const char* what;
    const char* archive;  // in C:\DATA
    std::string fixture;  // below the shared archives; empty: the ZIP64 archive is made
    std::string header;   // row 2 holds it
    std::string row;      // one row of the listing, its figures in their columns
};

TEST(LaterArchivesTerminal, ListedInTheContentsWindow) {
    const std::string shared = std::string(ZORBEL_SHARED_FIXTURES) + "/archives/";
    if (!fs::is_directory(shared)) GTEST_SKIP() << "no shared fixtures at " << shared;
    const std::vector<Case> cases = {
        {"ZIP64, a member of 5 GiB", "BIG.ZIP", "", "Archive file type: ZIP",
         "BIG.DAT       5242880K   Stored   5242880K  100%  03-09-10 21:04:58 2222"},
        {"a Windows self-extractor", "WINSFX.EXE", "sfx/lhasa_lhmelt_sfx_winsfx_213.exe",
         "Archive file type: LZH",
         "gpl-2            18092   -lh5-        6992   38%  01-01-10 01:00:00 A33A"},
        {"LArc", "GPL.LZS", "lzh/lhasa_larc333_lz5.lzs", "Archive file type: LZH",
         "GPL-2            18092   -lz5-        8480   46%  05-06-10 23:17:54 A33A"},
        {"ARJ", "TEXT.ARJ", "../arj-rar/arj/sharpcompress-venompie_ARJM1.ARJ",
         "Archive file type: ARJ",
         "TEXT.TXT         15498    Most        2752   17%  05-29-17 21:56:46 60FA"},
        {"RAR 5, solid", "SOLID.RAR", "../arj-rar/rar/sharpcompress_Rar5.solid.rar",
         "Archive file type: RAR",
         "test.exe         45056   Normal      17911   39%  05-19-02 12:43:42 09C8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        term::Sandbox box;
        const std::string data = box.drive('C') + "/DATA";
        fs::create_directories(data);
        const std::string archive = data + "/" + c.archive;
        if (c.fixture.empty()) {
            const uint16_t date = (30 << 9) | (3 << 5) | 9, time = (21 << 11) | (4 << 5) | 29;
            const uint64_t fiveGiB = uint64_t{5} << 30;
            writeSparse(archive, fixtures::zip64Archive(
                                     {{"SMALL.TXT", date, time, 0x12345678, 10, 20},
                                      {"BIG.DAT", date, time, 0x11112222, fiveGiB, fiveGiB}}));
        } else {
            fs::copy_file(shared + c.fixture, archive);
        }
        term::ZorbelSetup setup;
        setup.defaults[2] = "C:\\DATA";
        term::Options o = term::zorbelOptions(box, setup);
        o.environment.push_back({"TZ", "UTC"});
        term::Session s;
        ASSERT_TRUE(s.start(o)) << s.error();
        ASSERT_TRUE(s.waitForText(24, "Press any key to continue"));
        s.type(" ");
        ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
        s.press(term::Key::End);
        s.type("v");
        ASSERT_TRUE(s.waitForText(23, "<Enter> selects file, <Esc> exits without selection"));
        ASSERT_TRUE(s.waitForText(c.header));
        ASSERT_TRUE(s.waitForText(c.row));
        s.press(term::Key::Esc);
        ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    }
}

}  // namespace
