// A child that leaves one file: read back whatever the case of its name, bounded in time and
// size, and never a trace of its private directory afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

class PrivateRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        hadTmp_ = old != nullptr;
        if (hadTmp_) oldTmp_ = old;
        setenv("TMPDIR", tree.root().c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp_)
            setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            unsetenv("TMPDIR");
        // every private directory is gone
        EXPECT_TRUE(std::filesystem::is_empty(tree.root()));
    }
    dos::PrivateRunResult run(const std::string& script, const std::string& wanted,
                              dos::PrivateRunLimits limits = {}) {
        return dos::runForFile({"sh", "-c", script}, wanted, limits);
    }
    dostest::TempTree tree;
    bool hadTmp_ = false;
    std::string oldTmp_;
};

TEST_F(PrivateRun, TheFileLeftIsReadWhateverItsCase) {
    dos::PrivateRunResult r =
        run("printf 'first\\r\\n' > file_id.diz; mkdir -p d; : > d/x", "FILE_ID.DIZ");
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.timedOut);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.bytes, "first\r\n");
    // its temporary files went into its own directory, which is removed
    r = run("test \"$TMPDIR\" = \"$PWD\" && printf ok > OUT", "OUT");
    EXPECT_EQ(r.bytes, "ok");
}

TEST_F(PrivateRun, WhatIsNotThereOrNotAPlainFileIsNotRead) {
    struct Case {
        const char* what;
        std::string script;
    };
    const Case cases[] = {
        {"nothing left", "true"},
        {"a directory", "mkdir OUT"},
        {"a link", "ln -s /etc/passwd OUT"},
        {"a pipe", "mkfifo OUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dos::PrivateRunResult r = run(c.script, "OUT");
        EXPECT_FALSE(r.found);
        EXPECT_TRUE(r.bytes.empty());
    }
    EXPECT_EQ(dos::runForFile({"no-such-program-here"}, "OUT", {}).status, -1);
}

TEST_F(PrivateRun, LimitsOfTimeAndSize) {
    dos::PrivateRunLimits limits;
    limits.seconds = 0.3;
    auto start = std::chrono::steady_clock::now();
    // a child that hangs, and one it started in the background
    dos::PrivateRunResult r = run("sleep 30 & sleep 30; printf late > OUT", "OUT", limits);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(r.timedOut);
    EXPECT_FALSE(r.found);

    limits = {};
    limits.fileBytes = 100000;
    r = run("head -c 200000 /dev/zero > OUT", "OUT", limits);
    EXPECT_NE(r.status, 0) << "no file grows past the limit";

    limits = {};
    limits.readBytes = 10;
    r = run("printf '0123456789abcdef' > OUT", "OUT", limits);
    EXPECT_EQ(r.bytes, "0123456789");
    EXPECT_TRUE(r.tooBig);
}

// Its wait is a safe point as the wait for any child: the hook is called while the tool runs,
// and once it says the program is to end the run goes at once (not at its 20 seconds), all it
// started with it, nothing read.
TEST_F(PrivateRun, TheWaitHookIsCalledAndEndsTheRunWhenTheProgramIsToEnd) {
    struct Case {
        const char* what;
        bool toEnd;
        std::string script;
    };
    const Case cases[] = {
        {"going on", false, "sleep 0.1; printf done > OUT"},
        {"to end", true, "sleep 30 & sleep 30; printf late > OUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        dos::setChildWaitHook([&] {
            ++calls;
            return c.toEnd;
        });
        dos::PrivateRunResult r = run(c.script, "OUT");
        dos::setChildWaitHook(nullptr);
        EXPECT_GT(calls, 0);
        EXPECT_EQ(r.ended, c.toEnd);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.found, !c.toEnd);
        EXPECT_EQ(r.bytes, c.toEnd ? "" : "done");
    }
}

}  // namespace
