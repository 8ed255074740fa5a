#include <algorithm>

#include "core/core.h"
#include "platform/kit/form.h"
#include "platform/kit/kit.h"
#include "sysop/sysop.h"

namespace sysop {

namespace {

constexpr int editorAttr = 3;
constexpr size_t fieldLength = 50;
// Rows the editor may grow to for a long description: it stays on the screen.
constexpr size_t maxFieldRows = 20;

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// One field of 50 for a description that fits; a longer one gets as many rows as it needs
// and one more, so it is edited whole and can still grow.
size_t fieldRows(const std::string& description) {
    if (description.size() <= fieldLength) return 1;
    return description.size() / fieldLength + 1;
}

}  // namespace

void editDescription(core::Program& p, std::string& description) {
    size_t rows = fieldRows(description);
    if (rows > maxFieldRows) {
        core::messageAndWait(p, "Description too long to edit here...press any key");
        return;
    }
    core::HelpCategoryScope help(p);
    core::risingSweep(p);
    int bottom = 12 + static_cast<int>(rows) - 1;
    int top = bottom > 23 ? 10 - (bottom - 23) : 10;
    bottom = std::min(bottom, 23);
    int handle =
        kit::openCentredWindow({top, 5, bottom, 67}, kit::boxDouble, editorAttr, editorAttr);
    if (handle < 0) {
        core::fatalExit(p, "\r\nError opening the description window...\r\n");
        return;
    }
    kit::windowTitle("[ Enter Description ]", kit::titleCentre, editorAttr);
    kit::showCursor();

    std::string padded = description;
    padded.resize(rows * fieldLength, ' ');
    std::vector<std::string> pieces(rows);
    kit::Form form = kit::beginForm(editorAttr, editorAttr);
    for (size_t r = 0; r < rows; ++r) {
        pieces[r] = padded.substr(r * fieldLength, fieldLength);
        kit::addFormField(form, static_cast<int>(r), 1, pieces[r], std::string(fieldLength, '?'),
                          kit::Conversion::none, 201);
    }
    bool accepted = kit::runForm(form) == kit::formAccepted;

    core::fallingSweep(p);
    kit::closeWindow(handle);
    kit::hideCursor();
    std::string edited;
    for (const std::string& piece : pieces) edited += piece;
    // Esc, or Enter on an unchanged text, leaves the description exactly as it was.
    if (accepted && edited != padded) {
        description = trimmed(edited);
        if (description.empty()) description = p.settings.defaultDescription;
    }
}

}  // namespace sysop
