// A temporary directory mapped as drive C for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"

namespace tovlin_test {

// The directory lives as long as the object, so declare it before anything that scans or reads the
// drive.
class TempDrive {
  public:
    // mkdtemp writes the final name over the X's, so it needs a writable buffer. If it fails,
    // root_ stays empty, nothing is mapped and the test is marked failed. The root also becomes
    // the current directory.
    TempDrive() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tovlin_test_XXXXXX").string();
        root_ = mkdtemp(pattern.data()) ? pattern : std::string();
        std::string error;
        mapped_ = !root_.empty() && dos::initDrivesFrom("C=" + root_, root_, error);
        EXPECT_TRUE(mapped_) << error;
    }
    ~TempDrive() {
        std::error_code ignored;
        // Unreadable directories of a test would stop the removal.
        for (auto& entry : std::filesystem::recursive_directory_iterator(
                 root_, std::filesystem::directory_options::skip_permission_denied, ignored)) {
            // Links are skipped because permissions follows them and would change the rights of
            // their targets, which may lie outside the tree.
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(root_, ignored);
    }
    // Two copies would both remove the same directory.
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;

    const std::string& root() const { return root_; }
    // The argument must not begin with a slash: operator/ would then drop root_.
    std::filesystem::path host(const std::string& relative) const {
        return std::filesystem::path(root_) / relative;
    }
    void makeDirectories(std::initializer_list<const char*> relatives) const {
        for (const char* relative : relatives) std::filesystem::create_directories(host(relative));
    }
    // Parent directories are not created; call makeDirectories first.
    void makeFile(const std::string& relative, const std::string& content = "") const {
        std::ofstream(host(relative), std::ios::binary) << content;
    }
    // A file that cannot be opened reads as an empty string. Binary mode keeps CR LF visible.
    std::string readFile(const std::string& relative) const {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::string root_;
    bool mapped_ = false;
};

}  // namespace tovlin_test
