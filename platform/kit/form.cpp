/*
 * Runs a form as a loop: each buffer is split into cells, then the fields are drawn, one key is
 * read and editKey applies it, until a Step other than editing comes back. Editing touches only
 * the working copies in FormEdit; the buffers change when keepFormValues joins the changed cells
 * back. One cell is one screen column, whatever its byte count, so the cursor is both a cell index
 * and a column offset. Every edit must leave a field with exactly as many cells as its pattern has
 * characters.
 */
#include "platform/kit/form.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/kit/help.h"
#include "platform/kit/keys.h"
#include "platform/kit/sound.h"
#include "platform/kit/text.h"
#include "platform/kit/window.h"

namespace kit {

namespace {

// '/' is a path separator on this platform, as '\\' is.
constexpr std::string_view notInFileNames = "*?;,=+<>|[]\"";

using Cells = std::vector<std::string>;
const std::string blankCell = " ";

// Working copies of the fields and where the cursor is.
struct FormEdit {
    // One entry for each form field, in the same order; the two are indexed together without a
    // check.
    std::vector<Cells> values;
    int current = 0;
    // From 0 to the field length - 1: it stays on the last cell when the field is full.
    int cursor = 0;
    bool fresh = true;  // no key taken in this field yet
    // Carries over from field to field, as enterField leaves it alone.
    bool inserting = false;
};

int fieldLength(const FormField& field) {
    return static_cast<int>(field.pattern.size());
}

// A field's text cell by cell, each cell its bytes: as the kit shows host text, or a code
// page's one byte a cell.
Cells cellsOf(const FormField& field, const std::string& text) {
    if (field.text == FieldText::host) return glyphBytes(text);
    Cells cells;
    for (char b : text) cells.emplace_back(1, b);
    return cells;
}

std::string joined(const Cells& cells) {
    std::string text;
    for (const std::string& cell : cells) text += cell;
    return text;
}

// The CP437 byte of each cell, '?' for a character CP437 lacks: what checks see.
std::string typedText(const FormField& field, const Cells& cells) {
    std::string text;
    for (const std::string& cell : cells)
        text += field.text == FieldText::host ? hostToTyped(cell) : cell;
    return text;
}

// The cells after the last one that is not blank.
int textEnd(const Cells& cells) {
    // i is one past the cell it looks at, so the unsigned count can stop at 0. Cells "AB C  " give
    // 4; inner blanks count as text, trailing ones do not.
    for (size_t i = cells.size(); i > 0; --i)
        if (cells[i - 1] != blankCell) return static_cast<int>(i);
    return 0;
}

void fitToField(Cells& cells, int length) {
    cells.resize(static_cast<size_t>(length), blankCell);
}

// Does not check the field being left; moveTo does that first.
void enterField(const Form& form, FormEdit& edit, int index) {
    edit.current = index;
    const FormField& field = form.fields[static_cast<size_t>(index)];
    // A full field of 8 cells has its text end at 8, which is no cell, so the cursor goes to 7.
    edit.cursor =
        std::min(textEnd(edit.values[static_cast<size_t>(index)]), fieldLength(field) - 1);
    edit.fresh = true;
    // A field without a category leaves the one set before in force.
    if (field.helpCategory != 0) setHelpCategory(field.helpCategory);
}

// The field on the nearest row above (direction -1) or below (+1), nearest in column there.
int fieldOnNearestRow(const Form& form, int from, int direction) {
    const FormField& here = form.fields[static_cast<size_t>(from)];
    int best = -1;
    for (size_t i = 0; i < form.fields.size(); ++i) {
        const FormField& f = form.fields[i];
        // Positive only on the wanted side: from row 5 upwards, row 3 gives -2 * -1 = 2 and stays
        // in, while row 5 itself gives 0 and is skipped.
        if ((f.row - here.row) * direction <= 0) continue;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const FormField& b = form.fields[static_cast<size_t>(best)];
        int rowGap = std::abs(f.row - here.row), bestRowGap = std::abs(b.row - here.row);
        // The row gap decides before the column gap. Both tests are strict, so on a full tie the
        // field added first wins: from column 10, columns 8 and 12 are equally near.
        if (rowGap < bestRowGap ||
            (rowGap == bestRowGap && std::abs(f.col - here.col) < std::abs(b.col - here.col)))
            best = static_cast<int>(i);
    }
    return best;
}

// With isMovingKey this must cover every key that editKey's switch handles; one missing from both
// would blank a fresh field before doing its work.
bool isEditingKey(int key) {
    switch (key) {
        case keyLeft:
        case keyRight:
        case keyHome:
        case keyEnd:
        case keyIns:
        case keyDel:
        case keyBackspace:
            return true;
        default:
            return false;
    }
}

bool isMovingKey(int key) {
    switch (key) {
        case keyEnter:
        case keyCtrlEnter:
        case keyTab:
        case keyShiftTab:
        case keyUp:
        case keyDown:
        case keyEsc:
            return true;
        default:
            return false;
    }
}

// Asks about the current field only: the others were asked when the cursor left them.
bool fieldValid(const Form& form, const FormEdit& edit) {
    const FormField& field = form.fields[static_cast<size_t>(edit.current)];
    return !field.validate ||
           field.validate(typedText(field, edit.values[static_cast<size_t>(edit.current)]));
}

enum class Step { editing, accepted, cancelled };

// Reports editing whether or not the cursor moved, since a move does not end the form. No target
// (-1) or the same field returns before the check, so neither beeps.
Step moveTo(const Form& form, FormEdit& edit, int index) {
    if (index < 0 || index == edit.current) return Step::editing;
    if (!fieldValid(form, edit)) {
        beep();
        return Step::editing;
    }
    enterField(form, edit, index);
    return Step::editing;
}

Step accept(const Form& form, const FormEdit& edit) {
    if (!fieldValid(form, edit)) {
        beep();
        return Step::editing;
    }
    return Step::accepted;
}

// A character typed at the cursor; false when the template refuses it or there is no room.
bool typeCharacter(const FormField& field, FormEdit& edit, uint8_t ch) {
    Cells& value = edit.values[static_cast<size_t>(edit.current)];
    int length = fieldLength(field);
    // Converted before the template check, so the template judges the character that will be
    // stored. Only ASCII letters change: 'y' (0x79) becomes 'Y' (0x59).
    if (field.conversion == Conversion::upper && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
    if (!templateAccepts(field.pattern[static_cast<size_t>(edit.cursor)], ch)) return false;
    // Keys come as CP437 bytes: host text takes their characters, a code page the bytes.
    const std::string typed(1, static_cast<char>(ch));
    std::string cell = field.text == FieldText::host ? typedToHost(typed) : typed;
    if (edit.inserting) {
        if (value.back() != blankCell) return false;  // the last character would be lost
        // Dropping the blank last cell first keeps the cell count: X typed at 1 in "AB " gives
        // "AXB". With the cursor on the last cell the insert position is then the end, which
        // insert allows.
        value.pop_back();
        value.insert(value.begin() + edit.cursor, std::move(cell));
    } else {
        value[static_cast<size_t>(edit.cursor)] = std::move(cell);
    }
    if (edit.cursor < length - 1) ++edit.cursor;
    return true;
}

Step editKey(const Form& form, FormEdit& edit, int key) {
    const FormField& field = form.fields[static_cast<size_t>(edit.current)];
    Cells& value = edit.values[static_cast<size_t>(edit.current)];
    int length = fieldLength(field);
    int last = static_cast<int>(form.fields.size()) - 1;
    // Only the first key can replace the whole field. This runs before the template check, so a
    // refused character blanks it too.
    if (edit.fresh && !isEditingKey(key) && !isMovingKey(key)) {
        value.assign(value.size(), blankCell);
        edit.cursor = 0;
    }
    // Must come before the switch: a successful move there calls enterField, which sets the flag
    // again for the new field. After Left, a typed character therefore edits the old text.
    edit.fresh = false;
    switch (key) {
        case keyEsc:
            // While Esc is disabled the key is ignored without a beep.
            return escEnabled() ? Step::cancelled : Step::editing;
        case keyCtrlEnter:
            return accept(form, edit);
        case keyEnter:
            if (edit.current == last) return accept(form, edit);
            return moveTo(form, edit, edit.current + 1);
        case keyTab:
            return moveTo(form, edit, edit.current == last ? 0 : edit.current + 1);
        case keyShiftTab:
            return moveTo(form, edit, edit.current == 0 ? last : edit.current - 1);
        case keyUp:
            return moveTo(form, edit, fieldOnNearestRow(form, edit.current, -1));
        case keyDown:
            return moveTo(form, edit, fieldOnNearestRow(form, edit.current, +1));
        case keyLeft:
            if (edit.cursor > 0) --edit.cursor;
            return Step::editing;
        case keyRight:
            if (edit.cursor < length - 1) ++edit.cursor;
            return Step::editing;
        case keyHome:
            edit.cursor = 0;
            return Step::editing;
        case keyEnd:
            edit.cursor = std::min(textEnd(value), length - 1);
            return Step::editing;
        case keyIns:
            edit.inserting = !edit.inserting;
            return Step::editing;
        case keyDel:
            // The blank added at the end makes up for the erased cell: Del at 1 in "ABCD" gives
            // "ACD ".
            value.erase(value.begin() + edit.cursor);
            value.push_back(blankCell);
            return Step::editing;
        case keyBackspace:
            if (edit.cursor == 0) return Step::editing;
            --edit.cursor;
            value.erase(value.begin() + edit.cursor);
            value.push_back(blankCell);
            return Step::editing;
        default:
            break;
    }
    // An extended key is refused before typeCharacter can see it.
    if (keyExtended(key) || !typeCharacter(field, edit, keyChar(key))) beep();
    return Step::editing;
}

void drawFields(const Form& form, const FormEdit& edit) {
    for (size_t i = 0; i < form.fields.size(); ++i) {
        const FormField& f = form.fields[i];
        int attr = static_cast<int>(i) == edit.current ? form.activeAttr : form.fieldAttr;
        // Cell by cell, so that no run of bytes can join another cell's.
        const Cells& value = edit.values[i];
        for (size_t c = 0; c < value.size(); ++c) {
            const int col = f.col + static_cast<int>(c);
            if (f.text == FieldText::host)
                writeAt(f.row, col, attr, value[c]);
            else
                writeGlyphsAt(f.row, col, attr, value[c]);
        }
    }
    const FormField& f = form.fields[static_cast<size_t>(edit.current)];
    windowGotoxy(f.row, f.col + edit.cursor);
}

}  // namespace

// Bytes from 0x80 up pass 'F' and '?', but not '*', which ends at the tilde. A template character
// not listed here takes nothing but a blank.
bool templateAccepts(char templateChar, uint8_t ch) {
    if (ch == ' ') return true;
    switch (templateChar) {
        case 'F':
            return ch > ' ' && ch != 0x7F &&
                   notInFileNames.find(static_cast<char>(ch)) == std::string_view::npos;
        case '*':
            return ch > ' ' && ch <= '~';
        case 'Y':
            return ch == 'Y' || ch == 'N' || ch == 'y' || ch == 'n';
        case '?':
            return ch > ' ' && ch != 0x7F;
        default:
            return false;
    }
}

Form beginForm(int fieldAttr, int activeAttr) {
    Form form;
    form.fieldAttr = fieldAttr;
    form.activeAttr = activeAttr;
    return form;
}

void addFormField(Form& form, int row, int col, std::string& buffer, const std::string& pattern,
                  Conversion conversion, int helpCategory,
                  std::function<bool(const std::string&)> validate, FieldText text) {
    // A field without cells would break the editing code, which relies on a last cell and on
    // length - 1 being a valid cursor.
    if (pattern.empty()) return;
    // Host text is measured in cells because bytes would cut it short: five cells with one
    // two-byte character take six bytes.
    if (text == FieldText::host)
        buffer = fitToCells(buffer, static_cast<int>(pattern.size()));
    else
        buffer.resize(pattern.size(), ' ');
    form.fields.push_back(
        {row, col, &buffer, pattern, conversion, helpCategory, std::move(validate), text});
}

int runForm(Form& form) {
    if (form.fields.empty()) return formAccepted;
    FormEdit edit;
    // Fields are edited cell by cell, each cell keeping its bytes: a field left as it was keeps
    // them all, characters CP437 lacks included, and so does an edited one outside the cells
    // typed over.
    std::vector<Cells> before;
    for (const FormField& f : form.fields) {
        Cells value = cellsOf(f, *f.buffer);
        // Fitted again, because the buffer belongs to the caller and may have changed since the
        // field was added.
        fitToField(value, fieldLength(f));
        edit.values.push_back(value);
        before.push_back(value);
    }
    enterField(form, edit, 0);
    Step step = Step::editing;
    while (step == Step::editing) {
        drawFields(form, edit);
        step = editKey(form, edit, readKey());
    }
    // Stored before the cancel test, so that after Esc the caller can see whether anything changed
    // and still call keepFormValues.
    form.edited = edit.values != before;
    form.values = edit.values;
    form.original = before;
    if (step == Step::cancelled) return formCancelled;
    keepFormValues(form);
    drawFields(form, edit);
    return formAccepted;
}

void keepFormValues(Form& form) {
    const std::vector<std::vector<std::string>>& before = form.original;
    // Before any runForm the values are empty and nothing is copied. An unchanged field's buffer
    // is not written at all.
    for (size_t i = 0; i < form.fields.size() && i < form.values.size(); ++i)
        if (i >= before.size() || form.values[i] != before[i])
            *form.fields[i].buffer = joined(form.values[i]);
}

}  // namespace kit
