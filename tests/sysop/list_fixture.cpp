/*
 * Sets up a drive C with a file area for the list tests and lets them look at both the disk and
 * the status line. A test puts its files in place first, then calls openArea, since that is when
 * the window reads the directory. A hook set in SetUp records the status line at each key wait,
 * and messages() filters that record afterwards.
 */
#include "tests/sysop/list_fixture.h"
#include "zorbel/commands.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"

namespace fs = std::filesystem;

namespace sysoptest {

std::string crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

void ListTest::SetUp() {
    CoreTest::SetUp();
    tree.dir('C', "AREA");
    kit::headless::onKeyWait([this] { statusSeen.push_back(text(23, 10, 69)); });
}

void ListTest::openArea() {
    std::string c = tree.drive('C');
    mount("C=" + c, c);
    core::drawMainScreen(p);
    core::openFileWindows(p);
    p.sysopMode = true;
    core::changePath(p, 0, std::string("C:\\AREA"));
}

// Binary mode keeps each CR LF as given, so tests can compare lists byte for byte.
void ListTest::putHost(const std::string& path, const std::string& bytes) {
    fs::path full = fs::path(tree.drive('C')) / path;
    fs::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
}

// A file that can't be opened reads as an empty string, so use hostExists to tell missing from
// empty.
std::string ListTest::readHost(const std::string& path) const {
    std::ifstream in(fs::path(const_cast<coretest::TempTree&>(tree).drive('C')) / path,
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool ListTest::hostExists(const std::string& path) const {
    return fs::exists(fs::path(const_cast<coretest::TempTree&>(tree).drive('C')) / path);
}

std::vector<std::string> ListTest::messages() const {
    std::vector<std::string> out;
    // Works on a copy, so statusSeen keeps its padding. The same message at two waits in a row
    // counts once, but it counts again if another message came between.
    for (std::string s : statusSeen) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        if (s.find("press any key") != std::string::npos && (out.empty() || out.back() != s))
            out.push_back(s);
    }
    if (out.empty()) out.push_back("(no message)");
    return out;
}

}  // namespace sysoptest
