// Line-by-line reading of DOS text files ("rt"): CR LF reads as LF and Ctrl-Z ends the file.
#pragma once

#include <string>

namespace config {

// A text file read as it is taken, a few kilobytes at a time, up to the first Ctrl-Z: the
// settings use twelve short lines, however long the file is.
struct TextFile {
    int handle = -1;
    std::string text;     // bytes read and not yet dropped
    size_t next = 0;      // the first byte of `text` not yet taken
    bool ended = false;   // the end of the file or a Ctrl-Z is in `text`
    bool failed = false;  // a read error cut the text short

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();
};

bool openTextFile(const std::string& dosPath, TextFile& file);
void closeTextFile(TextFile& file);

// The standard line read: at most limit-1 characters of one line, cut at its line feed. A line
// of exactly limit-1 characters is taken whole with its line end, so that it does not leave an
// empty line behind for the next read. A longer line leaves its rest for the next read.
// Returns false at end of file or on a read error, leaving `buffer` untouched.
bool readSettingLine(std::string& buffer, int limit, TextFile& file);

// Formatted input of one decimal number ("%d"): white space and line ends before it are
// skipped. Returns false, taking nothing but the white space, when no number follows.
bool readSettingNumber(TextFile& file, int& value);

}  // namespace config
