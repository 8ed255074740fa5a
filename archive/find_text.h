#pragma once

#include <cstddef>
#include <string_view>

namespace archive {

inline constexpr size_t textNotFound = static_cast<size_t>(-1);

// Position of the last place in the block where `text` stands whole, or textNotFound. The last
// letter must match exactly; the ones before it match in either case.
size_t findTextBackwards(const unsigned char* block, size_t length, std::string_view text);

}  // namespace archive
