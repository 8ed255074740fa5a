// Two drives, C and D, with window 0 on C:\ and window 1 on D:\, for the file operations.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "zorbel/commands.h"

namespace fileopstest {

class FileOpsTest : public coretest::CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Every message the command waits on, and the screen at that moment.
        kit::headless::onKeyWait([this] {
            statusSeen.push_back(text(23, 0, 80));
            screens.push_back(kit::headless::screenText(0, 0, 24, 79));
        });
    }
    // Host path of a file on a drive.
    std::string host(char drive, const std::string& path) { return tree.drive(drive) + "/" + path; }
    void put(char drive, const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(host(drive, path)).parent_path());
        std::ofstream(host(drive, path), std::ios::binary) << bytes;
    }
    std::string get(char drive, const std::string& path) {
        std::ifstream in(host(drive, path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(char drive, const std::string& path) {
        struct stat info;
        return lstat(host(drive, path).c_str(), &info) == 0;
    }
    // Names in a host directory, hidden ones too, sorted.
    std::vector<std::string> names(char drive, const std::string& path = "") {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(host(drive, path)))
            found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    // Maps C and D (D at `dRoot` when given) and opens the windows: 0 on C:\, 1 on D:\.
    void start(const std::string& dRoot = "") {
        std::string d = dRoot.empty() ? tree.drive('D') : dRoot;
        mount("C=" + tree.drive('C') + ";D=" + d, tree.drive('C'));
        core::drawMainScreen(p);
        core::openFileWindows(p);
        p.activeWindow = core::switchWindow(p, p.activeWindow);
        core::changePath(p, 1, "D:\\");
        p.activeWindow = core::switchWindow(p, p.activeWindow);
        ASSERT_EQ(p.activeWindow, 0);
        statusSeen.clear();
        screens.clear();
    }
    int indexOf(int w, const std::string& name) {
        core::FileWindow& fw = core::window(p, w);
        for (int i = 0; i <= fw.lastIndex; ++i)
            if (core::entryName(fw, i) == name) return i;
        return -1;
    }
    void tag(int w, const std::vector<std::string>& which) {
        core::FileWindow& fw = core::window(p, w);
        for (const std::string& name : which) {
            int i = indexOf(w, name);
            ASSERT_GE(i, 0) << name;
            fw.entries[static_cast<size_t>(i)].tag = core::tagMark;
            ++fw.tagCount;
        }
    }
    void cursorTo(int w, const std::string& name) {
        int i = indexOf(w, name);
        ASSERT_GE(i, 0) << name;
        core::window(p, w).cursor = i;
    }
    bool sawStatus(const std::string& message) const {
        for (const std::string& s : statusSeen)
            if (s.find(message) != std::string::npos) return true;
        return false;
    }
    // The first message waited on ("...press any key"), "" when none.
    std::string message() const {
        for (const std::string& s : statusSeen)
            if (s.find("press any key") != std::string::npos) return s;
        return "";
    }
    std::vector<std::string> statusSeen;
    std::vector<std::string> screens;
};

}  // namespace fileopstest
