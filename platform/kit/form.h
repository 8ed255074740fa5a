// Data-entry forms: fields of a fixed length bound to the caller's text buffers, each with a
// template of accepted characters, a case conversion and a help category.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/kit/palette.h"

namespace kit {

// Template characters:
//   F  a file or path character: anything but * ? ; , = + < > | [ ] and the double quote
//      ('/' is taken: it separates a path as '\' does)
//   *  any character from the blank to the tilde
//   Y  Y, N, y or n
//   ?  any character that is not a control character
// A blank is accepted by every template character.
bool templateAccepts(char templateChar, uint8_t ch);

enum class Conversion { none, upper };

// What a field's buffer holds.
enum class FieldText {
    host,      // host text: a UTF-8 character is one cell, every other byte its CP437 glyph;
               // a typed key goes in as its character's UTF-8
    codePage,  // text in a DOS code page (CP437, CP866): every byte one cell, shown as its
               // CP437 glyph; a typed key goes in as its byte
};

struct FormField {
    int row = 0, col = 0;  // inside the active window
    std::string* buffer = nullptr;
    std::string pattern;  // the template; its length is the field length
    Conversion conversion = Conversion::none;
    int helpCategory = 0;  // 0: none
    // Asked when the cursor leaves the field towards another field or when the form is
    // accepted; false keeps the cursor in the field.
    // `value` holds each cell's CP437 byte ('?' for a character CP437 lacks).
    std::function<bool(const std::string& value)> validate;
    FieldText text = FieldText::host;
};

struct Form {
    int fieldAttr = attrGreyOnBlack;
    int activeAttr = attrGreyOnBlack;
    std::vector<FormField> fields;
    // After runForm: the fields as the user left them, each cell's bytes, and whether any
    // differs from its buffer's value (also after Esc, which copies nothing back).
    std::vector<std::vector<std::string>> values;
    std::vector<std::vector<std::string>> original;  // the fields as runForm found them
    bool edited = false;
};

enum FormResult : int { formAccepted = 0, formCancelled = 1 };

Form beginForm(int fieldAttr, int activeAttr);
// Adds a field in the active window. The buffer is cut to, or padded with blanks up to, the
// field length in cells at once, whether the form is later accepted or not; it must outlive
// the form. A field is edited cell by cell: an unedited one keeps its bytes, an edited one
// every cell not typed over, and typed keys go in as `text` says.
void addFormField(Form& form, int row, int col, std::string& buffer, const std::string& pattern,
                  Conversion conversion, int helpCategory,
                  std::function<bool(const std::string&)> validate = {},
                  FieldText text = FieldText::host);

// Edits the fields in the active window until Enter on the last field or Ctrl-Enter
// (accepted: every field is copied back into its buffer) or Esc (cancelled: nothing is).
// Enter and Tab go to the next field, Shift-Tab to the previous one, Up and Down to the
// nearest field on a row above or below. The first key in a field that is no cursor or
// editing key blanks the field before it is taken. Ins switches between overwriting
// (the start) and inserting.
int runForm(Form& form);
// After a cancelled runForm: copies the fields the user changed into their buffers, as an
// accepted form does.
void keepFormValues(Form& form);

}  // namespace kit
