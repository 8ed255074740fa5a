// A program on the headless kit and temporary drives, for the core's unit tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/core.h"

namespace coretest {

// A directory tree removed when the test ends.
class TempTree {
  public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Host directory of a drive's root below the tree (created on first use).
    std::string drive(char letter);
    void file(char drive, const std::string& path, int64_t size = 0);
    void dir(char drive, const std::string& path);

  private:
    std::string root_;
};

// `piece` written `count` times ("0E" x 3 = "0E0E0E"), for attribute rows.
std::string repeat(const std::string& piece, int count);

class CoreTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Maps the drives ("C=...;D=...") with the working directory on `startDrive`'s root.
    void mount(const std::string& table, const std::string& workingDirectory);
    // Drive C at the tree's C root, the main screen drawn, both windows opened.
    void startOnDriveC();
    // Records for w without any disk: names in the given order, 100 bytes each.
    void setEntries(int w, const std::vector<std::string>& names);
    std::vector<std::string> numberedNames(int count);

    std::string row(int r) const;  // screen row as UTF-8
    // Cells [col, col + count) of a row as UTF-8, and their attributes as hex pairs.
    std::string text(int r, int col, int count) const;
    std::string attrs(int r, int col, int count) const;
    // The text of list row r (0-7) of window w, trailing blanks cut.
    std::string listRow(int w, int r) const;
    int listAttr(int w, int r) const;  // attribute of the row's first cell

    TempTree tree;
    core::Program p;
    std::vector<int> exitCodes;
};

}  // namespace coretest
