// A program on drive C with a file area C:\AREA that holds a FILES.BBS, in sysop mode.
#pragma once

#include <string>
#include <vector>

#include "tests/core/core_fixture.h"

namespace sysoptest {

class ListTest : public coretest::CoreTest {
  protected:
    void SetUp() override;
    // The main screen and both windows in plain mode, then sysop mode on and window 0 read
    // again in C:\AREA (the active window's directory).
    void openArea();
    void putHost(const std::string& path, const std::string& bytes);
    std::string readHost(const std::string& path) const;
    bool hostExists(const std::string& path) const;
    // The status line at every key wait, and the messages that waited for a key.
    std::vector<std::string> statusSeen;
    std::vector<std::string> messages() const;
    core::FileWindow& left() { return core::window(p, 0); }
    core::FileEntry& entry(int w, int i) {
        return core::window(p, w).entries[static_cast<size_t>(i)];
    }
    std::string name(int w, int i) { return std::string(core::entryName(core::window(p, w), i)); }
    std::string dateText(int w, int i) { return core::dateText(entry(w, i)); }
    std::string timeText(int w, int i) { return core::timeText(entry(w, i)); }
    core::ListFields& fields(int w, int i) { return core::listFields(core::window(p, w), i); }
};

// FILES.BBS text from lines, each ended with CR LF.
std::string crlf(const std::vector<std::string>& lines);

}  // namespace sysoptest
