// The headless fixture of the archiver command tests: stand-in archivers on PATH that record
// where they ran and with what, windows on C:\LEFT and C:\RIGHT, and every status message
// seen at a key wait.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/core/core_fixture.h"
#include "tests/core/recording_viewer.h"

namespace archivetest {

using Strings = std::vector<std::string>;

void writeHostFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);
// The file's bytes, or "(none)".
std::string readHostFile(const std::string& path);

class ArchiverCommandsTest : public coretest::CoreTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string statusText() const;
    // A stand-in program on PATH that records its calls; `extra` is shell text run after.
    coretest::RecordingViewer& program(const std::string& name, const std::string& extra = "");
    void cursorOn(int w, const std::string& name);
    void tag(int w, const Strings& names);
    // The listing an examination of w's cursor file leaves, with members tagged.
    void loadListing(int w, archive::ArchiveType type, const Strings& names,
                     const Strings& tagged = {});
    bool saw(const std::string& text) const;
    std::string allStatus() const;

    std::string savedPath, bin;
    std::string c;  // drive C's host directory, links resolved
    std::vector<std::unique_ptr<coretest::RecordingViewer>> recorders;
    Strings statusSeen;
};

}  // namespace archivetest
