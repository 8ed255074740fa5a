#include <algorithm>
#include <optional>

#include "bbs/continuation_lines.h"
#include "core/core.h"
#include "platform/kit/form.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"
#include "sysop/sysop.h"

namespace sysop {

namespace {

constexpr int editorAttr = kit::attrCyanOnBlack;
constexpr size_t fieldLength = 50;
// Rows the editor may grow to for a long description: it stays on the screen.
constexpr size_t maxFieldRows = 20;

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string trimmedRight(const std::string& text) {
    size_t last = text.find_last_not_of(" \t");
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

using Cells = std::vector<std::string>;

// A line's cells as the list shows them, each cell its bytes: a UTF-8 list by its characters,
// a list in a DOS code page one byte a cell.
Cells cellsOf(const std::string& text, bool utf8) {
    if (utf8) return kit::glyphBytes(text);
    Cells cells;
    for (char b : text) cells.emplace_back(1, b);
    return cells;
}

std::string joined(Cells::const_iterator from, Cells::const_iterator to) {
    std::string text;
    for (; from != to; ++from) text += *from;
    return text;
}

// One field of 50 for a description that fits; a longer one gets as many rows as it needs
// and one more, so it is edited whole and can still grow. A continuation line gets the rows
// its text needs.
size_t rowsFor(size_t cells, bool first) {
    if (cells <= fieldLength) return 1;
    if (first) return cells / fieldLength + 1;
    return (cells + fieldLength - 1) / fieldLength;
}

// The editor on the lines of one description: the entry's own, then those that carry it on,
// and, where `roomForMore`, one empty row for a further line, shown as the list shows them
// (`utf8`: the list's form). Each line comes back edited, or empty where Esc was pressed or
// the line was left as it was.
std::vector<std::optional<std::string>> editLines(core::Program& p,
                                                  const std::vector<std::string>& lines,
                                                  bool roomForMore, bool utf8) {
    std::vector<Cells> texts;
    for (const std::string& line : lines) texts.push_back(cellsOf(line, utf8));
    if (roomForMore) texts.emplace_back();
    std::vector<size_t> rowsOf;
    size_t rows = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        rowsOf.push_back(rowsFor(texts[i].size(), i == 0));
        rows += rowsOf.back();
    }
    std::vector<std::optional<std::string>> edited(texts.size());
    if (rows > maxFieldRows) {
        core::messageAndWait(p, "Description too long to edit here...press any key");
        return edited;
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
        return edited;
    }
    kit::windowTitle("[ Enter Description ]", kit::titleCentre, editorAttr);
    kit::showCursor();

    std::vector<std::string> padded;
    std::vector<std::string> pieces(rows);
    kit::Form form = kit::beginForm(editorAttr, editorAttr);
    size_t row = 0;
    const kit::FieldText fieldText = utf8 ? kit::FieldText::host : kit::FieldText::codePage;
    for (size_t i = 0; i < texts.size(); ++i) {
        Cells& cells = texts[i];
        cells.resize(rowsOf[i] * fieldLength, " ");
        padded.push_back(joined(cells.begin(), cells.end()));
        for (size_t r = 0; r < rowsOf[i]; ++r, ++row) {
            const auto from = cells.begin() + static_cast<std::ptrdiff_t>(r * fieldLength);
            pieces[row] = joined(from, from + static_cast<std::ptrdiff_t>(fieldLength));
            kit::addFormField(form, static_cast<int>(row), 1, pieces[row],
                              std::string(fieldLength, '?'), kit::Conversion::none, 201, {},
                              fieldText);
        }
    }
    bool accepted = kit::runForm(form) == kit::formAccepted;

    core::fallingSweep(p);
    kit::closeWindow(handle);
    kit::hideCursor();
    if (!accepted) return edited;
    row = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        std::string text;
        for (size_t r = 0; r < rowsOf[i]; ++r) text += pieces[row++];
        // Enter on a line left unchanged leaves it exactly as it was.
        if (text != padded[i]) edited[i] = text;
    }
    return edited;
}

// The form a line added under entry `index` takes: that of its own last line that says
// something, else that of the list's first such line, else blanks to the column where the
// entry's description begins.
std::string newLineForm(const core::FileWindow& fw, int index) {
    auto formOf = [](const std::vector<std::string>& lines) {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (!continuationText(*it).empty()) return continuationPrefix(*it);
        return std::string();
    };
    const core::ListFields& own = fw.listFields[static_cast<size_t>(index)];
    std::string form = formOf(own.lines.continuation);
    for (size_t i = 0; form.empty() && i < fw.listFields.size(); ++i)
        form = formOf(fw.listFields[i].lines.continuation);
    if (form.empty()) {
        size_t blanks = own.description.find_first_not_of(' ');
        form = std::string(
            core::entryName(fw, index).size() + 1 + (blanks == std::string::npos ? 0 : blanks),
            ' ');
    }
    return form;
}

}  // namespace

void editDescription(core::Program& p, std::string& description, bool utf8) {
    auto edited = editLines(p, {description}, false, utf8);
    if (!edited[0]) return;
    description = trimmed(*edited[0]);
    if (description.empty()) description = p.settings.defaultDescription;
}

void editEntryDescription(core::Program& p, int window, int index) {
    core::FileWindow& fw = core::window(p, window);
    core::ListFields& entry = core::listFields(fw, index);
    std::vector<std::string>& continuation = entry.lines.continuation;
    const std::vector<std::string> lines = shownDescriptionLines(entry.description, continuation);
    // An entry that carries on over lines may get one more; a single line stays one field.
    auto edited = editLines(p, lines, lines.size() > 1, fw.list.utf8);
    if (p.ended) return;
    if (edited[0]) {
        entry.description = trimmed(*edited[0]);
        if (entry.description.empty()) entry.description = p.settings.defaultDescription;
    }
    const std::string form = newLineForm(fw, index);
    // Lines left as they were keep their own bytes; an edited one keeps its own form, and one
    // emptied by the edit goes.
    std::vector<std::string> kept;
    for (size_t i = 1; i < edited.size(); ++i) {
        const bool own = i - 1 < continuation.size();
        if (!edited[i]) {
            if (own) kept.push_back(continuation[i - 1]);
            continue;
        }
        const std::string text = trimmedRight(*edited[i]);
        if (text.empty()) continue;
        const bool saysSomething = own && !continuationText(continuation[i - 1]).empty();
        kept.push_back(
            continuationLine(saysSomething ? continuationPrefix(continuation[i - 1]) : form, text));
    }
    continuation = std::move(kept);
}

}  // namespace sysop
