// The area lists of Maximus 3 (FILEAREA.CTL) and Husky (fidoconfig), on control files written
// here in the shape those packages document, with drive C holding the BBS and drive D a disk
// named by Linux paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bbs/bbs.h"
#include "core/core.h"
#include "platform/kit/headless.h"
#include "sysop/sysop.h"
#include "tests/sysop/area_fixture.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Writes area control files into a temporary tree, has the Maximus and Husky readers parse them,
// and compares the resulting areas in file order. Most tests call a reader directly and flatten
// its areas to strings with described(), so one comparison covers path, name, list file and drive
// state. The last test goes through the program's own area list instead, to check the messages and
// the return value. Drives C and D are mapped before any file is written, since the expected DOS
// paths depend on that mapping.
class AreaFilesTest : public sysoptest::AreaTest {
  protected:
    void SetUp() override {
        AreaTest::SetUp();
        const std::string c = tree.drive('C');
        mount("C=" + c + ";D=" + tree.drive('D'), c);
        // A sibling of drive C's directory, so a path in it has no DOS form and the area must come
        // back marked as off the drives.
        outside = (fs::path(c).parent_path() / "OUT").string();
        fs::create_directories(outside);
    }
    // Gives the Linux path of something on drive D. Control files name it that way and the reader
    // has to turn it round: d("cdrom/games/") is expected back as D:\cdrom\games.
    std::string d(const std::string& below) { return tree.drive('D') + "/" + below; }
    std::string outside;  // a host directory that no drive maps
};

// "path|name", then "|list" when the area keeps its list elsewhere, "|off" when it is on no
// mapped drive.
Lines described(const std::vector<sysop::BbsArea>& areas) {
    // The optional parts are added just when they apply, so a plain area stays "path|name". An
    // area with both reads "path|name|list|off", as when its directory is on C but its list file
    // is not on a mapped drive.
    Lines out;
    for (const sysop::BbsArea& a : areas) {
        std::string line = a.path + "|" + a.name;
        if (!a.listFile.empty()) line += "|" + a.listFile;
        if (!a.onDrive) line += "|off";
        out.push_back(line);
    }
    return out;
}

// The last line gets its CR LF too, so text can be appended directly after it. Zero bytes inside a
// line are kept, which the damaged files below rely on.
std::string crlf(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// ---------------------------------------------------------------------------------------------
// Maximus 3

TEST_F(AreaFilesTest, MaximusBlocksGiveDescDownloadAndFileList) {
    tree.dir('C', "BBS/FILE/UPLOADS");
    tree.dir('C', "FILES/UTIL");
    tree.dir('D', "cdrom/games");
    tree.dir('C', "BBS/LISTS");
    // Keywords count in any case, and a line starting with % is skipped, so C:\WRONG must not
    // replace the real directory. A relative path starts at the directory of the control file, and
    // \FILES\TAG, which has no drive letter, lands on C. An area without Desc is named by its tag,
    // one without Download is dropped, and the two lines after the last block belong to no area.
    put("BBS/FILEAREA.CTL", crlf({"% File areas of a test board, written as Maximus 3 keeps them",
                                  "%",
                                  "FileArea 1",
                                  "        ACS       Demoted",
                                  "        Desc      Uploads and new files",
                                  "        Download  file\\uploads\\",
                                  "        Upload    file\\uploads\\",
                                  "End FileArea",
                                  "",
                                  "FileArea 2",
                                  "   Desc           Utilities",
                                  "   % Download     C:\\WRONG\\",
                                  "   Download       C:\\FILES\\UTIL\\",
                                  "   Barricade      util.bar",
                                  "   Override       Files_Kill Sysop",
                                  "End FileArea",
                                  "fileArea cd.1",
                                  "    desc          Games CD, disc one",
                                  "    download      " + d("cdrom/games/"),
                                  "    FileList      lists\\games.bbs",
                                  "    Type          CD",
                                  "end filearea",
                                  "FileArea nowhere",
                                  "    Desc     Off every drive",
                                  "    Download " + outside + "/files",
                                  "End FileArea",
                                  "FileArea listoff",
                                  "    Desc     List off every drive",
                                  "    Download C:\\FILES\\UTIL",
                                  "    FileList " + outside + "/list.bbs",
                                  "End FileArea",
                                  "FileArea nodir",
                                  "    Desc     An area without a directory is left out",
                                  "End FileArea",
                                  "FileArea TAGONLY",
                                  "    Download \\FILES\\TAG",
                                  "End FileArea",
                                  "Desc outside any block is no area",
                                  "Download C:\\STRAY"}));
    sysop::areas::AreaList got = sysop::areas::readMaximusAreas("C:\\BBS\\");
    EXPECT_EQ(got.stop, sysop::areas::Stop::none);
    EXPECT_FALSE(got.more);
    EXPECT_EQ(got.missingInclude, "");
    // Areas keep the order of the file and lose their trailing separators. Two of them share
    // C:\FILES\UTIL and both stay, as the second keeps its list elsewhere.
    EXPECT_EQ(described(got.areas),
              (Lines{"C:\\BBS\\FILE\\UPLOADS|Uploads and new files", "C:\\FILES\\UTIL|Utilities",
                     "D:\\cdrom\\games|Games CD, disc one|C:\\BBS\\LISTS\\games.bbs",
                     outside + "/files|Off every drive|off",
                     "C:\\FILES\\UTIL|List off every drive|" + outside + "/list.bbs|off",
                     "C:\\FILES\\TAG|TAGONLY"}));
}

TEST_F(AreaFilesTest, MaximusIncludesAreFollowedOnceAndALoopEnds) {
    put("BBS/FILEAREA.CTL",
        crlf({"FileArea A", "Download C:\\A", "End FileArea", "Include etc\\more.ctl", "FileArea C",
              "Download C:\\C", "End FileArea", "Include nosuch.ctl"}));
    // Both includes lead back to a file already read, the second under another spelling of its own
    // name. If files were not recognised by what they are, the reading would not end or B would
    // appear twice.
    put("BBS/etc/more.ctl",
        crlf({"% back to the first file: a loop", "Include FILEAREA.CTL", "FileArea B",
              "Download C:\\B", "End FileArea", "include C:\\BBS\\etc\\MORE.CTL"}));
    sysop::areas::AreaList got = sysop::areas::readMaximusAreas("C:\\BBS\\");
    // B stands between A and C because an included file is read at the place of its Include line.
    EXPECT_EQ(described(got.areas), (Lines{"C:\\A|A", "C:\\B|B", "C:\\C|C"}));
    EXPECT_EQ(got.missingInclude, "nosuch.ctl");
}

TEST_F(AreaFilesTest, MaximusBbsPathNamesTheDirectoryOrTheFile) {
    put("MAX/ETC/AREAS.CTL", crlf({"FileArea X", "Download up", "End FileArea"}));
    put("MAX/FILEAREA.CTL", crlf({"FileArea Y", "Download down", "End FileArea"}));
    struct Case {
        const char* bbsPath;
        bool read;
        std::string name;
        Lines areas;
    };
    // A path may end in the control file itself, even with a backslash after it, or in the
    // directory holding FILEAREA.CTL. ETC holds AREAS.CTL but no FILEAREA.CTL, so naming that
    // directory alone fails, as do a missing directory and an unmapped drive.
    const Case cases[] = {
        // Relative paths are taken from the directory that holds the file.
        {"C:\\MAX\\ETC\\AREAS.CTL\\", true, "AREAS.CTL", {"C:\\MAX\\ETC\\up|X"}},
        {"C:\\MAX\\", true, "FILEAREA.CTL", {"C:\\MAX\\down|Y"}},
        {"c:\\max", true, "FILEAREA.CTL", {"C:\\MAX\\down|Y"}},
        {"C:\\MAX\\ETC\\", false, "FILEAREA.CTL", {}},
        {"C:\\NOSUCH\\", false, "FILEAREA.CTL", {}},
        {"Q:\\MAX\\", false, "FILEAREA.CTL", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bbsPath);
        sysop::areas::AreaList got = sysop::areas::readMaximusAreas(c.bbsPath);
        EXPECT_EQ(got.stop, c.read ? sysop::areas::Stop::none : sysop::areas::Stop::missingFile);
        EXPECT_EQ(got.missingFile, c.read ? "" : c.name);
        EXPECT_EQ(described(got.areas), c.areas);
    }
}

TEST_F(AreaFilesTest, MaximusBlockLeftOpenEndsAtTheNextOrAtTheEnd) {
    // Neither block has its End line. The second FileArea line must close the first block, or the
    // later Desc and Download would overwrite its values; the end of the file closes the second.
    put("BBS/FILEAREA.CTL", crlf({"FileArea one", "Desc First", "Download C:\\ONE", "FileArea two",
                                  "Desc Second", "Download C:\\TWO"}));
    EXPECT_EQ(described(sysop::areas::readMaximusAreas("C:\\BBS\\").areas),
              (Lines{"C:\\ONE|First", "C:\\TWO|Second"}));
}

// ---------------------------------------------------------------------------------------------
// Husky fidoconfig

TEST_F(AreaFilesTest, HuskyFileAreaLinesGiveTagPathAndDescription) {
    tree.dir('D', "fido/files/nodelist");
    // One line makes one area: tag, path, then options. Options such as -a, -g and -lr are passed
    // over with their values, and -d takes a quoted text or a single word. A # starts a comment,
    // also after the options. Left out are passthrough areas in either spelling, an area with no
    // path, and the EchoArea line, which is not about files.
    put("FIDO/config",
        crlf({"# fidoconfig of a test point, the file echoes htick tosses", "name Test Point",
              "address 2:5020/9999.1",
              "FileArea NODELIST " + d("fido/files/nodelist") +
                  " -a 2:5020/9999.1 -d \"Nodelists, weekly\" -g A",
              "  # FileArea COMMENTED " + d("fido/files/x"),
              "filearea NODESC " + d("fido/files/nodesc") + " -lr 10  # no description",
              "FileArea PASS passthrough -d \"Kept by no one here\"", "FileArea PASS2 PassThrough",
              "FileArea DOSAREA C:\\FIDO\\DOS -d Single", "FileArea REL files\\rel",
              "FileArea OFF " + outside + "/echo -d \"Off the drives\"", "FileArea NOPATH",
              "EchoArea NOTFILES " + d("fido/msgbase/x") + " -d \"A mail area\""}));
    sysop::areas::AreaList got = sysop::areas::readHuskyAreas("C:\\FIDO\\");
    EXPECT_EQ(got.stop, sysop::areas::Stop::none);
    // The area without -d is named by its tag, NODESC, and files\rel is taken from C:\FIDO, where
    // the config file lies.
    EXPECT_EQ(described(got.areas),
              (Lines{"D:\\fido\\files\\nodelist|Nodelists, weekly",
                     "D:\\fido\\files\\nodesc|NODESC", "C:\\FIDO\\DOS|Single",
                     "C:\\FIDO\\files\\rel|REL", outside + "/echo|Off the drives|off"}));
}

TEST_F(AreaFilesTest, HuskyIncludesAreFollowedOnceAndALoopEnds) {
    put("FIDO/fido.cfg", crlf({"FileArea ONE C:\\ONE", "include areas/fileareas.cfg",
                               "FileArea THREE C:\\THREE", "Include missing.cfg"}));
    // The first include goes back to the main file by its full DOS path in capitals, the second
    // names this very file. TWO must still appear once, between ONE and THREE.
    put("FIDO/areas/fileareas.cfg",
        crlf({"FileArea TWO C:\\TWO -d \"Second\"", "include C:\\FIDO\\FIDO.CFG",
              "include areas/fileareas.cfg"}));
    sysop::areas::AreaList got = sysop::areas::readHuskyAreas("C:\\FIDO\\FIDO.CFG\\");
    EXPECT_EQ(described(got.areas), (Lines{"C:\\ONE|ONE", "C:\\TWO|Second", "C:\\THREE|THREE"}));
    EXPECT_EQ(got.missingInclude, "missing.cfg");
    // With a directory that holds no control file, the name reported is the default one, config.
    sysop::areas::AreaList none = sysop::areas::readHuskyAreas("C:\\NOFIDO\\");
    EXPECT_EQ(none.stop, sysop::areas::Stop::missingFile);
    EXPECT_EQ(none.missingFile, "config");
}

// ---------------------------------------------------------------------------------------------
// Bad input: read to the end without a crash, nothing of it kept beyond what it names.

TEST_F(AreaFilesTest, DamagedFilesAreReadToTheirEnd) {
    // Every byte but Ctrl-Z, which ends a DOS text file: that is where the junk at the end
    // begins.
    std::string junk;
    // 37 is odd, so 256 steps in a row give each byte value once, starting at 11. The 4096 steps
    // make 16 such rounds; without the 16 Ctrl-Z bytes 4080 remain, with zeros, CRs and LFs among
    // them.
    for (int i = 0; i < 4096; ++i)
        if ((i * 37 + 11) % 256 != 0x1A) junk += static_cast<char>((i * 37 + 11) % 256);
    // The area after the Ctrl-Z is well formed on purpose: if it turned up in a result, the reader
    // would have gone past the end of the text.
    const std::string tail = "\x1A" + junk + "\r\nFileArea after\r\nDownload C:\\AFTER\r\n";
    const std::string huge(100 * 1024, 'x');
    // The length 17 is given because a string built from the bare literal would stop at the zero
    // byte. It counts 14 characters up to C:\ZE, the zero and the two letters after it.
    put("BBS/FILEAREA.CTL",
        crlf({junk, "FileArea " + huge, "Desc " + huge, "Download C:\\HUGE", "End FileArea",
              "FileArea zero", std::string("Download C:\\ZE\0RO", 17), "End FileArea", huge}) +
            tail);
    // Here the damage is in the arguments: a quote that is not closed runs to the end of the line
    // and gives C:\OPEN, and a -d with nothing after it leaves the area named by its tag, Z.
    put("FIDO/config", crlf({junk, "FileArea " + huge + " C:\\HUGE", "FileArea Q \"C:\\OPEN",
                             "FileArea Z C:\\Z -d", huge}) +
                           tail);
    sysop::areas::AreaList maximus = sysop::areas::readMaximusAreas("C:\\BBS\\");
    // Two areas remain, the huge one and the one cut at the zero byte. An assertion, because the
    // next lines index both.
    ASSERT_EQ(maximus.areas.size(), 2u);
    EXPECT_EQ(maximus.areas[0].name, huge);
    EXPECT_EQ(maximus.areas[1].path, "C:\\ZE") << "a zero byte ends the line";
    sysop::areas::AreaList husky = sysop::areas::readHuskyAreas("C:\\FIDO\\");
    EXPECT_EQ(described(husky.areas), (Lines{"C:\\HUGE|" + huge, "C:\\OPEN|Q", "C:\\Z|Z"}));
}

TEST_F(AreaFilesTest, TenThousandAreasKeepTheFirst255) {
    Lines maximus, husky;
    for (int i = 0; i < 10000; ++i) {
        std::string n = std::to_string(i);
        maximus.insert(maximus.end(), {"FileArea " + n, "Download C:\\A" + n, "End FileArea"});
        husky.push_back("FileArea T" + n + " C:\\A" + n);
    }
    put("BBS/FILEAREA.CTL", crlf(maximus));
    put("FIDO/config", crlf(husky));
    for (const sysop::areas::AreaList& got : {sysop::areas::readMaximusAreas("C:\\BBS\\"),
                                              sysop::areas::readHuskyAreas("C:\\FIDO\\")}) {
        // Areas are numbered from 0, so the 255th is A254. Reaching the limit is no error: the
        // first areas are kept and the flag tells that others were dropped.
        ASSERT_EQ(got.areas.size(), 255u);
        EXPECT_TRUE(got.more);
        EXPECT_EQ(got.areas.back().path, "C:\\A254");
    }
}

// ---------------------------------------------------------------------------------------------
// Through the program's area list: the messages the sysop sees.

TEST_F(AreaFilesTest, TheListTellsWhatWasLeftOut) {
    // One file causes both complaints, a missing include and too many areas. All 300 areas name
    // the same directory and 255 are still listed, so equal paths are not merged.
    Lines many = {"Include lost.ctl"};
    for (int i = 0; i < 300; ++i)
        many.insert(many.end(),
                    {"FileArea " + std::to_string(i), "Download C:\\A", "End FileArea"});
    put("BBS/FILEAREA.CTL", crlf(many));
    p.settings.bbsType = sysop::bbsMaximus3;
    // Returns 0 although something was left out: the sysop is told, and the list can still be
    // used.
    EXPECT_EQ(sysop::readAreaList(p), 0);
    EXPECT_EQ(p.sysop.areaList.size(), 255u);
    EXPECT_TRUE(sawStatus("Included file lost.ctl not read...press any key"));
    EXPECT_TRUE(sawStatus("More than 255 areas...the first 255 are listed...press any key"));

    put("FIDO/config", crlf({"FileArea CD C:\\CD -d \"The CD\""}));
    p.settings.bbsType = sysop::bbsHusky;
    p.settings.bbsPath = "C:\\FIDO\\";
    // Cleared so that the check for an empty list below speaks of the Husky reading alone, not of
    // the two messages before it.
    statusSeen.clear();
    EXPECT_EQ(sysop::readAreaList(p), 0);
    EXPECT_EQ(areas(), (Lines{"C:\\CD|The CD"}));
    EXPECT_TRUE(statusSeen.empty());
    // A passthrough area keeps no files, so nothing is left to list. That is a failure, unlike a
    // list which is merely incomplete.
    put("FIDO/config", crlf({"FileArea CD passthrough"}));
    EXPECT_EQ(sysop::readAreaList(p), -1) << "no area at all";
}

}  // namespace
