// What is kept of a list's text to tell, later, whether the file still holds it: its length
// and two 64-bit hashes of different kinds, far smaller than the text of a large list.
#pragma once

#include <cstdint>
#include <string_view>

namespace sysop {

struct ListMark {
    uint64_t length = 0;
    uint64_t fnv = 0;    // FNV-1a over the bytes
    uint64_t mixed = 0;  // eight bytes at a time, multiplied and mixed
    bool operator==(const ListMark&) const = default;
};

ListMark markOf(std::string_view text);

}  // namespace sysop
