/*
 * Builds the text of list fields and full file names.
 */
#include <string>

#include "core/core.h"
#include "platform/kit/text.h"

namespace core {

// Divides by 1024, dropping the remainder, until the text fits: 1234567 in width 6 has seven
// digits, becomes 1205K and gets one leading blank. After T it stops, so a huge value can still
// exceed the width.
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
