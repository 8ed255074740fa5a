// Names one after another in blocks that never move: a name added later leaves the earlier
// ones where they are, so one store can serve two lists, and each list can still add names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct NameRef {
    uint32_t at = 0;
    uint16_t length = 0;
};

class NameStore {
  public:
    // Each name is followed by a zero byte, so that the view's data() is a C string.
    NameRef add(std::string_view name);
    std::string_view view(uint32_t at, uint16_t length) const;
    std::string_view view(NameRef name) const { return view(name.at, name.length); }

  private:
    static constexpr uint32_t blockBytes = 1u << 16;
    // A name of this length or more lives apart, as a string of its own.
    static constexpr uint16_t longName = 0xFFFF;
    std::vector<std::unique_ptr<char[]>> blocks_;
    uint32_t used_ = blockBytes;  // in the last block
    std::vector<std::string> longNames_;
};

}  // namespace dos
