/*
 * Packs names end to end into 64 KiB blocks and returns a small reference that view turns back
 * into text without a search.
 */
#include "platform/dos/name_store.h"

#include <cstring>

namespace dos {

NameRef NameStore::add(std::string_view name) {
    if (name.size() >= longName) {
        // Growing the vector moves these strings but not their heap text, so earlier views stay
        // valid.
        longNames_.emplace_back(name);
        return {static_cast<uint32_t>(longNames_.size() - 1), longName};
    }
    const auto length = static_cast<uint32_t>(name.size());
    // True for the first short name too, as used_ starts at blockBytes. At most 65534 bytes plus
    // the zero always fit a fresh block.
    if (used_ + length + 1 > blockBytes) {
        // Left uninitialised: only the pages names are written to count as memory in use.
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockBytes));
        used_ = 0;
    }
    char* to = blocks_.back().get() + used_;
    if (length != 0) std::memcpy(to, name.data(), length);
    to[length] = '\0';
    // Block number above, offset in the low 16 bits: block 2, offset 5 gives 0x20005.
    const NameRef ref{static_cast<uint32_t>(blocks_.size() - 1) << 16 | used_,
                      static_cast<uint16_t>(length)};
    used_ += length + 1;
    return ref;
}

std::string_view NameStore::view(uint32_t at, uint16_t length) const {
    if (length == longName) return longNames_[at];
    // A default NameRef may be viewed before any block exists.
    if (blocks_.empty()) return {};
    return {blocks_[at >> 16].get() + (at & 0xFFFF), length};
}

}  // namespace dos
