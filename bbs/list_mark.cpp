/*
 * Reduces a text to its length and two hashes made in separate passes, which markOf joins into one
 * comparable value.
 */
#include "bbs/list_mark.h"

#include <cstring>

namespace sysop {

namespace {

uint64_t fnv1a(std::string_view text) {
    uint64_t h = 14695981039346656037ull;
    for (char c : text) {
        // The cast keeps a byte such as 0xE9 from being sign-extended where char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// The final mix of splitmix64: every bit of the input reaches every bit of the output.
uint64_t avalanche(uint64_t x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

uint64_t wordMix(std::string_view text) {
    uint64_t h = avalanche(text.size() ^ 0x9e3779b97f4a7c15ull);
    size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        h = avalanche(h ^ avalanche(word + at));
    }
    // At most 7 bytes are left. Zeros fill the word, and the length in the seed tells a short text
    // from the same text with zero bytes added.
    uint64_t tail = 0;
    std::memcpy(&tail, text.data() + at, text.size() - at);
    return avalanche(h ^ avalanche(tail + at));
}

}  // namespace

ListMark markOf(std::string_view text) {
    return {text.size(), fnv1a(text), wordMix(text)};
}

}  // namespace sysop
