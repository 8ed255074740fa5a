// A temporary host directory mapped as drive C for one test, shared by the areas' tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"

namespace test_support {

// Gives one test a private host directory and maps it as drive C, so that code under test works on
// DOS paths while the test writes and reads the same bytes by host path. Setup has to finish
// before the helpers are used, since they build on root, and teardown deletes the whole tree.
class DriveSandbox : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorbel-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        std::string error;
        ASSERT_TRUE(dos::initDrivesFrom("C=" + root.string(), root.string(), error)) << error;
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failed removal there instead of throwing out of
        // the teardown.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path host(const std::string& relative) const { return root / relative; }

    void writeHost(const std::string& relative, const std::string& bytes) const {
        std::filesystem::create_directories(host(relative).parent_path());
        std::ofstream out(host(relative), std::ios::binary);
        out << bytes;
    }

    std::string readHost(const std::string& relative) const {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path root;
};

}  // namespace test_support
