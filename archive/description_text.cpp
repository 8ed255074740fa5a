/*
 * Turns the raw bytes of a description into a short list of text lines. descriptionLines first
 * cuts the bytes by size, at Ctrl-Z and at a SAUCE record, then splits them into lines and trims
 * those. The Ctrl-Z cut comes before withoutSauce, which therefore looks for its record at the end
 * of what is left.
 */
#include "archive/description_text.h"

namespace archive {

namespace {

// A SAUCE record is the last 128 bytes, "SAUCE00" first; a comment block of 64-byte lines,
// "COMNT" first, may stand before it.
std::string_view withoutSauce(std::string_view bytes) {
    constexpr size_t recordSize = 128;
    if (bytes.size() < recordSize) return bytes;
    size_t at = bytes.size() - recordSize;
    if (bytes.substr(at, 7) != "SAUCE00") return bytes;
    // Byte 104 of the record counts the comment lines: two make a block of 5 + 2 * 64 = 133 bytes.
    // If that does not fit or lacks its mark, only the record is cut.
    size_t comments = static_cast<unsigned char>(bytes[at + 104]);
    size_t block = 5 + comments * 64;
    if (comments > 0 && at >= block && bytes.substr(at - block, 5) == "COMNT") at -= block;
    return bytes.substr(0, at);
}

bool blank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

std::vector<std::string> descriptionLines(std::string_view bytes) {
    if (bytes.size() > descriptionReadLimit) bytes = bytes.substr(0, descriptionReadLimit);
    size_t end = bytes.find('\x1A');
    if (end != std::string_view::npos) bytes = bytes.substr(0, end);
    bytes = withoutSauce(bytes);

    // One line exists from the start, so lines.back() is valid before the first break.
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n') {
            lines.emplace_back();
        } else if (c == '\r') {
            // CR LF is one break, a lone CR another
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else if (c == '\t' || (c >= 0x20 && c != 0x7F)) {
            lines.back() += static_cast<char>(c);
        }
    }
    for (std::string& line : lines) {
        size_t last = line.find_last_not_of(" \t");
        line.erase(last == std::string::npos ? 0 : last + 1);
    }
    size_t first = 0;
    while (first < lines.size() && blank(lines[first])) ++first;
    size_t last = lines.size();
    while (last > first && blank(lines[last - 1])) --last;
    // The limit counts from the first line with text. The cut can leave a blank line last, hence
    // the second trim: nine text lines, a blank one and more text end up as nine lines.
    if (last - first > descriptionLineLimit) last = first + descriptionLineLimit;
    while (last > first && blank(lines[last - 1])) --last;
    return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                    lines.begin() + static_cast<std::ptrdiff_t>(last));
}

}  // namespace archive
