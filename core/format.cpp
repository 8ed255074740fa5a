/*
 * Builds fixed-width text for list columns, and full DOS paths. Sizes are scaled and padded by
 * fitFigure; names are cut by nameField, or by listNameField, which falls back on it for columns
 * of up to 12 cells or names that fit.
 */
#include <algorithm>
#include <string>

#include "core/core.h"
#include "platform/kit/text.h"

namespace core {

// Divides by 1024, rounding down, until the text fits: 1234567890 in width 8 becomes "1205632K".
// Zero and negative values are not scaled, and after T a text still too long is returned over
// width.
std::string fitFigure(int64_t value, int width) {
    static const char units[] = "KMGT";
    std::string text = std::to_string(value);
    for (int unit = 0; static_cast<int>(text.size()) > width && value > 0 && unit < 4; ++unit) {
        value /= 1024;
        text = std::to_string(value) + units[unit];
    }
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string nameField(std::string_view name, int width) {
    if (kit::displayWidth(name) <= width) return kit::fitToCells(name, width);
    return kit::fitToCells(name, width - 1) + "~";
}

namespace {

// The last bytes of a name that make at most `cells` cells, cut only between characters.
std::string_view lastCells(std::string_view name, int cells) {
    const int total = kit::displayWidth(name);
    for (size_t off = 0; off <= name.size(); ++off) {
        const int tail = kit::displayWidth(name.substr(off));
        // The widths of both parts must add up to the whole, which rejects a cut inside a
        // character.
        if (tail <= cells && kit::displayWidth(name.substr(0, off)) + tail == total)
            return name.substr(off);
    }
    return {};
}

}  // namespace

std::string listNameField(std::string_view name, int width) {
    if (width <= 12 || kit::displayWidth(name) <= width) return nameField(name, width);
    const size_t dot = name.rfind('.');
    const int extension =
        dot == std::string_view::npos || dot == 0 ? 0 : kit::displayWidth(name.substr(dot));
    const int room = width - 1;  // the ellipsis takes one cell
    // The tail keeps the extension and three cells before it, at least a third of the room but at
    // most half: width 20 and ".tar" give room 19 and tail 7.
    const int tail = std::min(std::max(extension + 3, room / 3), room / 2);
    std::string_view end = lastCells(name, tail);
    const int endCells = kit::displayWidth(end);
    return kit::fitToCells(name, room - endCells) + "\u2026" + std::string(end);
}

std::string buildFullName(std::string_view drive, std::string_view path, std::string_view name) {
    std::string full(drive);
    full += '\\';
    if (!path.empty()) {
        full += path;
        full += '\\';
    }
    full += name;
    return full;
}

}  // namespace core
