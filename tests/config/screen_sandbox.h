// A drive with the program file on PATH, the headless kit, and screen services that record
// what the settings screens ask of them.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/kit/headless.h"
#include "tests/support/drive_sandbox.h"

namespace config_test {

using test_support::DriveSandbox;

// The callbacks set up here capture this, so services can be used only while the fixture lives.
// Tests read the recording vectors directly and clear them themselves between table cases.
class ScreenSandbox : public DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        const char* old = std::getenv("PATH");
        hadPath = old != nullptr;
        savedPath = old ? old : "";
        writeHost("bin/zorbel", "program");
        setenv("PATH", (root / "bin").c_str(), 1);
        kit::headless::start();
        // Answers with a blank as the key pressed, so a message does not block the test.
        services.messageAndWait = [this](const std::string& text) {
            messages.push_back(text);
            return ' ';
        };
        services.showStatus = [this](const std::string& text) { statuses.push_back(text); };
        // Records the three input arguments joined by bars and answers with promptAnswer. An empty
        // answer returns false, as if nothing had been typed.
        services.promptWithDefault = [this](int maxLength, const std::string& prompt,
                                            const std::string& title, std::string& typed) {
            prompts.push_back(std::to_string(maxLength) + "|" + prompt + "|" + title);
            typed = promptAnswer;
            return !promptAnswer.empty();
        };
        services.risingSweep = [this] { ++sweeps; };
        services.fallingSweep = [this] { --sweeps; };
        // Only records the text and returns, so the code that called it goes on running in a test.
        services.fatalExit = [this](const std::string& text) { fatal.push_back(text); };
    }
    void TearDown() override {
        if (hadPath)
            setenv("PATH", savedPath.c_str(), 1);
        else
            unsetenv("PATH");
        DriveSandbox::TearDown();
    }

    bool defaultsWritten() const { return std::filesystem::exists(host("bin/ZORBEL.DEF")); }
    std::string defaultsText() const { return readHost("bin/ZORBEL.DEF"); }

    config::Services services;
    std::vector<std::string> messages;
    std::vector<std::string> statuses;
    std::vector<std::string> prompts;
    std::vector<std::string> fatal;
    std::string promptAnswer;
    // Zero means equal numbers of both, not that no sweep ran.
    int sweeps = 0;  // rising minus falling

  private:
    std::string savedPath;
    bool hadPath = false;
};

}  // namespace config_test
