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

// Working copies of the fields and where the cursor is.
struct FormEdit {
    std::vector<std::string> values;
    int current = 0;
    int cursor = 0;
    bool fresh = true;  // no key taken in this field yet
    bool inserting = false;
};

int fieldLength(const FormField& field) {
    return static_cast<int>(field.pattern.size());
}

void fitToField(std::string& text, int length) {
    text.resize(static_cast<size_t>(length), ' ');
}

void enterField(const Form& form, FormEdit& edit, int index) {
    edit.current = index;
    const FormField& field = form.fields[static_cast<size_t>(index)];
    const std::string& value = edit.values[static_cast<size_t>(index)];
    int end = static_cast<int>(value.find_last_not_of(' ') + 1);  // npos + 1 is 0
    edit.cursor = std::min(end, fieldLength(field) - 1);
    edit.fresh = true;
    if (field.helpCategory != 0) setHelpCategory(field.helpCategory);
}

// The field on the nearest row above (direction -1) or below (+1), nearest in column there.
int fieldOnNearestRow(const Form& form, int from, int direction) {
    const FormField& here = form.fields[static_cast<size_t>(from)];
    int best = -1;
    for (size_t i = 0; i < form.fields.size(); ++i) {
        const FormField& f = form.fields[i];
        if ((f.row - here.row) * direction <= 0) continue;
        if (best < 0) {
            best = static_cast<int>(i);
            continue;
        }
        const FormField& b = form.fields[static_cast<size_t>(best)];
        int rowGap = std::abs(f.row - here.row), bestRowGap = std::abs(b.row - here.row);
        if (rowGap < bestRowGap ||
            (rowGap == bestRowGap && std::abs(f.col - here.col) < std::abs(b.col - here.col)))
            best = static_cast<int>(i);
    }
    return best;
}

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

bool fieldValid(const Form& form, const FormEdit& edit) {
    const FormField& field = form.fields[static_cast<size_t>(edit.current)];
    return !field.validate || field.validate(edit.values[static_cast<size_t>(edit.current)]);
}

enum class Step { editing, accepted, cancelled };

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
    std::string& value = edit.values[static_cast<size_t>(edit.current)];
    int length = fieldLength(field);
    if (field.conversion == Conversion::upper && ch >= 'a' && ch <= 'z') ch -= 'a' - 'A';
    if (!templateAccepts(field.pattern[static_cast<size_t>(edit.cursor)], ch)) return false;
    if (edit.inserting) {
        if (value.back() != ' ') return false;  // the last character would be lost
        value.pop_back();
        value.insert(value.begin() + edit.cursor, static_cast<char>(ch));
    } else {
        value[static_cast<size_t>(edit.cursor)] = static_cast<char>(ch);
    }
    if (edit.cursor < length - 1) ++edit.cursor;
    return true;
}

Step editKey(const Form& form, FormEdit& edit, int key) {
    const FormField& field = form.fields[static_cast<size_t>(edit.current)];
    std::string& value = edit.values[static_cast<size_t>(edit.current)];
    int length = fieldLength(field);
    int last = static_cast<int>(form.fields.size()) - 1;
    if (edit.fresh && !isEditingKey(key) && !isMovingKey(key)) {
        value.assign(value.size(), ' ');
        edit.cursor = 0;
    }
    edit.fresh = false;
    switch (key) {
        case keyEsc:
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
        case keyEnd: {
            int end = static_cast<int>(value.find_last_not_of(' ') + 1);
            edit.cursor = std::min(end, length - 1);
            return Step::editing;
        }
        case keyIns:
            edit.inserting = !edit.inserting;
            return Step::editing;
        case keyDel:
            value.erase(static_cast<size_t>(edit.cursor), 1);
            value.push_back(' ');
            return Step::editing;
        case keyBackspace:
            if (edit.cursor == 0) return Step::editing;
            --edit.cursor;
            value.erase(static_cast<size_t>(edit.cursor), 1);
            value.push_back(' ');
            return Step::editing;
        default:
            break;
    }
    if (keyExtended(key) || !typeCharacter(field, edit, keyChar(key))) beep();
    return Step::editing;
}

void drawFields(const Form& form, const FormEdit& edit) {
    for (size_t i = 0; i < form.fields.size(); ++i) {
        const FormField& f = form.fields[i];
        int attr = static_cast<int>(i) == edit.current ? form.activeAttr : form.fieldAttr;
        // One CP437 byte per cell: no run of them may be read as one UTF-8 character.
        const std::string& value = edit.values[i];
        for (size_t c = 0; c < value.size(); ++c)
            writeAt(f.row, f.col + static_cast<int>(c), attr, std::string_view(value).substr(c, 1));
    }
    const FormField& f = form.fields[static_cast<size_t>(edit.current)];
    windowGotoxy(f.row, f.col + edit.cursor);
}

}  // namespace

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
                  std::function<bool(const std::string&)> validate) {
    if (pattern.empty()) return;
    buffer = fitToCells(buffer, static_cast<int>(pattern.size()));
    form.fields.push_back(
        {row, col, &buffer, pattern, conversion, helpCategory, std::move(validate)});
}

int runForm(Form& form) {
    if (form.fields.empty()) return formAccepted;
    FormEdit edit;
    // Fields are edited one CP437 byte per cell and go back as host text; a field left as it
    // was keeps its bytes, characters CP437 lacks included.
    std::vector<std::string> before;
    for (const FormField& f : form.fields) {
        std::string value = hostToTyped(*f.buffer);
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
    form.edited = edit.values != before;
    form.values = edit.values;
    form.original = before;
    if (step == Step::cancelled) return formCancelled;
    keepFormValues(form);
    drawFields(form, edit);
    return formAccepted;
}

void keepFormValues(Form& form) {
    const std::vector<std::string>& before = form.original;
    for (size_t i = 0; i < form.fields.size() && i < form.values.size(); ++i)
        if (i >= before.size() || form.values[i] != before[i])
            *form.fields[i].buffer = typedToHost(form.values[i]);
}

}  // namespace kit
