// Line-by-line reading of DOS text files ("rt"): CR LF reads as LF and Ctrl-Z ends the file.
#pragma once

#include <string>

namespace config {

// An open text file. Closing happens when the record goes away.
struct TextFile {
    int handle = -1;
    std::string chunk;  // bytes read from the handle and not yet taken
    size_t next = 0;
    bool ended = false;     // the handle has nothing more
    bool sawCtrlZ = false;  // Ctrl-Z ends the text before the end of the file
    bool failed = false;    // a read error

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
