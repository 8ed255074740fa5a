// The description an uploader packs into an archive (FILE_ID.DIZ, DESC.SDI), made fit for a
// FILES.BBS entry: the bytes stay as they are (CP437 or UTF-8 alike), only what would break a
// list line goes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

// At most this many bytes of a member are read.
inline constexpr size_t descriptionReadLimit = size_t{64} * 1024;
// A longer description keeps its first lines.
inline constexpr size_t descriptionLineLimit = 10;

// The lines of a member's text: up to the first Ctrl-Z, without a SAUCE record (and its
// comment block), without control bytes other than tab, without trailing blanks, without blank
// lines at the start and the end; at most descriptionLineLimit lines. Empty when nothing is
// left.
std::vector<std::string> descriptionLines(std::string_view bytes);

}  // namespace archive
