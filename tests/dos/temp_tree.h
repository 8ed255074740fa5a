// A temporary directory tree mounted as DOS drives for one test.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"

namespace dostest {

// Owns one uniquely named directory from construction to destruction; paths given to its methods
// are relative to it.
class TempTree {
  public:
    TempTree() {
        char pattern[] = "/tmp/dos_test_XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array.
        char* made = mkdtemp(pattern);
        root_ = made != nullptr ? made : "";
    }
    ~TempTree() {
        // The process's current directory may lie inside the tree after a mount, so it is left
        // first; if that fails, nothing is deleted.
        if (chdir("/") != 0) return;
        // FTW_DEPTH visits contents before their directory, which must be empty to be removed.
        // FTW_PHYS keeps the walk from following links, so a link to /proc is removed and not
        // entered.
        nftw(
            root_.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    // A copy would delete the same directory a second time, or while the other object still uses
    // it.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    void dir(const std::string& relative) const { mkdir(path(relative).c_str(), 0755); }
    void file(const std::string& relative, const std::string& content = "x") const {
        std::ofstream(path(relative), std::ios::binary) << content;
    }
    void fifo(const std::string& relative) const { mkfifo(path(relative).c_str(), 0644); }
    // The target is stored as given and need not exist.
    void link(const std::string& target, const std::string& relative) const {
        if (symlink(target.c_str(), path(relative).c_str()) != 0) ADD_FAILURE() << relative;
    }
    // A missing file reads as an empty string, so use exists to tell the two apart.
    std::string read(const std::string& relative) const {
        std::ifstream in(path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) const {
        struct stat info;
        // lstat looks at the entry itself, so a link to nothing still counts as present.
        return lstat(path(relative).c_str(), &info) == 0;
    }

  private:
    std::string root_;
};

// Mounts `table` (with "@" standing for the tree's root) and starts in `start`.
inline void mount(const std::string& table, const std::string& start) {
    std::string error;
    // A failure here returns from mount only; the caller's SetUp continues.
    ASSERT_TRUE(dos::initDrivesFrom(table, start, error)) << error;
}

inline std::string currentHostDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

}  // namespace dostest
