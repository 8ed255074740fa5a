// Control files of the BBS area lists, made in the test from the records' offsets, on a
// program whose drive C holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/core_fixture.h"

namespace sysoptest {

// A record of `size` zero bytes with texts placed at their offsets (no terminator added:
// the zero bytes around them end them).
std::vector<uint8_t> record(size_t size, const std::vector<std::pair<size_t, std::string>>& texts);
std::vector<uint8_t> joined(const std::vector<std::vector<uint8_t>>& records);

class AreaTest : public coretest::CoreTest {
  protected:
    void SetUp() override;
    // A file below drive C's root ("BBS/SYSTEM01.BBS"), made with its directories.
    void put(const std::string& path, const std::vector<uint8_t>& bytes);
    void put(const std::string& path, const std::string& text);
    // The areas as "path|name" lines, for comparing with a table.
    std::vector<std::string> areas() const;
    bool sawStatus(const std::string& message) const;

    std::vector<std::string> statusSeen;  // the status line at every key wait
};

}  // namespace sysoptest
