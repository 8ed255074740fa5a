// T in a real terminal with the real archivers: a sound and a damaged archive of each kind made
// at test time by zip, jlha, arc and arj; the archiver program's report on the archiver screen,
// the status line's word afterwards, and nothing written anywhere on the drive.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace fs = std::filesystem;

namespace {

// Every file below `root` with its bytes.
std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string bytes;
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        seen[fs::relative(e.path(), root).string()] = bytes;
    }
    return seen;
}

// Flips two bytes a third of the way into the file: inside the first member's data, which
// is large and of many values, so that every kind's CRC check finds it.
void damage(const std::string& path) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(f.tellg());
    f.seekg(size / 3);
    char b[2];
    f.read(b, 2);
    b[0] = static_cast<char>(b[0] ^ 0xFF);
    b[1] = static_cast<char>(b[1] ^ 0x55);
    f.seekp(size / 3);
    f.write(b, 2);
}

struct Kind {
    const char* extension;
    std::vector<std::string> make;  // the archive's name follows, then the files
    const char* program;            // the archiver program whose report shows
};

const Kind kinds[] = {
    {"ARC", {"arc", "a"}, "ARC"},
    {"ARJ", {"arj", "a", "-y"}, "ARJ"},
    {"LZH", {"jlha", "a"}, "LHARC"},
    {"ZIP", {"zip", "-q"}, "PKUNZIP"},
};

TEST(ArchiveTestCommand, TReportsSoundAndDamagedArchivesAndWritesNothing) {
    term::Sandbox box;
    const std::string data = box.drive('C') + "/DATA";
    fs::create_directories(data);
    fs::create_directories(box.drive('C') + "/TEMP");
    std::string big;
    for (int i = 1; i <= 3000; ++i) big += std::to_string(i * 7919 % 10007) + "\r\n";
    term::writeHostFile(data + "/BIG.TXT", big);
    term::writeHostFile(data + "/SMALL.TXT", "small\r\n");
    for (const Kind& k : kinds) {
        for (const char* stem : {"D", "G"}) {
            std::vector<std::string> command = k.make;
            command.push_back(std::string(stem) + "." + k.extension);
            command.insert(command.end(), {"BIG.TXT", "SMALL.TXT"});
            ASSERT_TRUE(term::makeWith(command, data)) << command[0];
        }
        damage(data + "/D." + k.extension);
    }
    fs::remove(data + "/BIG.TXT");
    fs::remove(data + "/SMALL.TXT");
    for (const char* leftOver : {"D.BAK", "G.BAK"}) fs::remove(data + "/" + leftOver);
    const auto before = snapshot(data);

    term::ZorbelSetup setup;
    setup.defaults[1] = "C:\\TEMP\\";
    setup.defaults[2] = "C:\\DATA";
    setup.defaults[3] = "C:\\TEMP";
    term::Session s;
    ASSERT_TRUE(s.start(term::zorbelOptions(box, setup))) << s.error();
    ASSERT_TRUE(term::passOpeningBox(s));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    // ".", "..", then D.ARC ... D.ZIP, G.ARC ... G.ZIP.
    s.press(term::Key::Down);
    for (const char* stem : {"D", "G"}) {
        for (const Kind& k : kinds) {
            const std::string name = std::string(stem) + "." + k.extension;
            SCOPED_TRACE(name);
            const bool sound = stem[0] == 'G';
            s.press(term::Key::Down);
            ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
            s.type("t");
            const std::string report =
                std::string(k.program) + (sound ? ": every member of " : ": not every member of ");
            ASSERT_TRUE(s.waitUntil(
                [&](const term::Session& t) {
                    // The report, and the key wait after it (a report of the run before may
                    // still show above).
                    const std::string shown = t.screenText();
                    const size_t at = shown.rfind(report);
                    return at != std::string::npos &&
                           shown.find("Press any key...", at) != std::string::npos &&
                           t.rowText(0).find("[ Zorbel ]") == std::string::npos;
                },
                "the archiver's report"))
                << s.dump();
            s.type(" ");
            const std::string word = sound ? "Every member of " + name + " tested OK"
                                           : "Not every member of " + name + " tested OK";
            ASSERT_TRUE(s.waitForText(23, word)) << s.dump();
            EXPECT_EQ(snapshot(data), before) << "T writes nothing";
        }
    }
    ASSERT_TRUE(term::quitZorbel(s));
}

// T on what no archiver tests: a directory beeps, a plain file is named as no archive.
TEST(ArchiveTestCommand, TOnAPlainFileSaysItIsNoArchive) {
    term::Sandbox box;
    const std::string data = box.drive('C') + "/DATA";
    fs::create_directories(data + "/SUB");
    term::writeHostFile(data + "/PLAIN.TXT", "no archive here\r\n");
    term::ZorbelSetup setup;
    setup.defaults[2] = "C:\\DATA";
    setup.defaults[3] = "C:\\DATA";
    term::Session s;
    ASSERT_TRUE(s.start(term::zorbelOptions(box, setup))) << s.error();
    ASSERT_TRUE(term::passOpeningBox(s));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    s.press(term::Key::End);  // PLAIN.TXT, after SUB
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    s.type("t");
    ASSERT_TRUE(
        s.waitForText(23, "PLAIN.TXT is no archive of a kind zorbel knows...press any key"));
    s.type(" ");
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    ASSERT_TRUE(term::quitZorbel(s));
}

}  // namespace
