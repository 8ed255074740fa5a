// What the six area-list readers share: the list they fill, the fields of a control file's
// records, and the line words of the text control files. Used only by the readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/bbs.h"

namespace sysop::areas {

// Appends one area, charged to the far budget. False when the list is full, so the reader
// stops and ignores the rest, or when the budget has no room (the list's stop says so).
bool appendArea(AreaList& list, std::string path, std::string name);

// A text field of a record: the bytes from `offset` to the first zero byte or the end of the
// record, whichever comes first.
std::string fieldText(const std::vector<uint8_t>& record, size_t offset);
// Reads the next `size` bytes into `record`; the bytes past the end of the file are zero.
// Returns the count read (0 at the end), -1 on a read error.
int64_t readRecord(int handle, size_t size, std::vector<uint8_t>& record);
// The names of the normal files in bbsPath that match the pattern, in directory order.
std::vector<std::string> findControlFiles(const std::string& bbsPath, const std::string& pattern);

// Empty or white space only.
bool isBlankText(std::string_view text);

// The lines of a text file as read from an open handle: up to the first Ctrl-Z, each without
// its line end, each cut at a zero byte. False on a read error.
bool readLines(int handle, std::vector<std::string>& lines);

// Scanning a line as a scanf format does: words end at white space.
struct LineScanner {
    std::string_view line;
    size_t at = 0;
    // The next word ("%s"); false when only white space is left.
    bool word(std::string& out);
    // The next number ("%d": an optional sign and at least one digit); false when there is
    // none, and then nothing after it is read either.
    bool number();
};

// Opus 1.03 and 1.10 keep one area per file: every file matching the pattern gives its first
// `recordSize` bytes to `take`. -1 when a found file cannot be opened or read.
AreaList readSystemFiles(const std::string& bbsPath, const std::string& pattern, size_t recordSize,
                         bool (*take)(AreaList& list, const std::vector<uint8_t>& record));

}  // namespace sysop::areas
