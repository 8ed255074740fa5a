/*
 * Turns raw DOS reads into text-mode characters for the line and number readers. Both look at a
 * character with peekChar and consume it with takeChar; peekChar calls fill, where the handle is
 * read. The buffer and position live in TextFile, so line and number reads can be mixed on one
 * open file.
 */
#include "config/text_file.h"

#include <climits>

#include "platform/dos/dos.h"

namespace config {

namespace {

constexpr size_t readChunk = 4096;

// At least `count` bytes not yet taken in the buffer, unless the text ends first.
void fill(TextFile& file, size_t count) {
    while (!file.ended && file.text.size() - file.next < count) {
        // Taken bytes are dropped only after a whole chunk of them has gathered, which saves
        // moving the buffer at each refill.
        if (file.next >= readChunk) {
            file.text.erase(0, file.next);
            file.next = 0;
        }
        const size_t had = file.text.size();
        file.text.resize(had + readChunk);
        const int64_t got = dos::readFile(file.handle, file.text.data() + had, readChunk);
        file.text.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
        if (got <= 0) {
            file.failed = got < 0;
            file.ended = true;
            break;
        }
        // Earlier bytes were searched when they arrived, so the search starts at the new ones.
        const size_t stop = file.text.find('\x1a', had);
        if (stop != std::string::npos) {
            file.text.resize(stop);
            file.ended = true;
        }
    }
}

// Next character as text mode delivers it, without taking it; -1 at the end. A CR LF pair
// is delivered as its LF.
int peekChar(TextFile& file) {
    // Two bytes, because a CR that ends one chunk may have its LF at the start of the next.
    fill(file, 2);
    if (file.next >= file.text.size()) return -1;
    char c = file.text[file.next];
    if (c == '\r' && file.next + 1 < file.text.size() && file.text[file.next + 1] == '\n') {
        // Steps over the CR only; the LF stays for takeChar, and a repeated peek returns the same
        // LF.
        ++file.next;
        return '\n';
    }
    // Unsigned, so that byte 0xFF comes back as 255 and not as the end mark -1.
    return static_cast<unsigned char>(c);
}

void takeChar(TextFile& file) {
    ++file.next;
}

bool isSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

TextFile::~TextFile() {
    closeTextFile(*this);
}

bool openTextFile(const std::string& dosPath, TextFile& file) {
    closeTextFile(file);
    file.handle = dos::openFile(dosPath, dos::OpenMode::read);
    file.ended = file.handle < 0;
    return file.handle >= 0;
}

void closeTextFile(TextFile& file) {
    if (file.handle >= 0) dos::closeFile(file.handle);
    file.handle = -1;
    file.text.clear();
    file.next = 0;
    file.ended = true;
    file.failed = false;
}

bool readSettingLine(std::string& buffer, int limit, TextFile& file) {
    if (limit < 2) return false;
    std::string line;
    size_t room = static_cast<size_t>(limit - 1);
    bool sawLineEnd = false;
    while (line.size() < room) {
        int c = peekChar(file);
        if (c < 0) break;
        takeChar(file);
        if (c == '\n') {
            sawLineEnd = true;
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    if (file.failed && !sawLineEnd && peekChar(file) < 0) return false;  // cut short by the error
    if (line.empty() && !sawLineEnd) return false;
    // With limit 5, "abcd" fills the room before its LF is seen, so the LF is taken here; "abcde"
    // leaves the "e" for the next read.
    if (!sawLineEnd && line.size() == room && peekChar(file) == '\n') takeChar(file);
    buffer = line;
    return true;
}

bool readSettingNumber(TextFile& file, int& value) {
    int c = peekChar(file);
    while (c >= 0 && isSpace(c)) {
        takeChar(file);
        c = peekChar(file);
    }
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        takeChar(file);
        c = peekChar(file);
    }
    if (c < '0' || c > '9') return false;
    long long number = 0;
    while (c >= '0' && c <= '9') {
        // Growth stops at INT_MAX, so a long run of digits cannot overflow while still being
        // consumed: 99999999999 gives 2147483647.
        if (number < INT_MAX) number = number * 10 + (c - '0');
        takeChar(file);
        c = peekChar(file);
    }
    if (number > INT_MAX) number = INT_MAX;
    value = static_cast<int>(negative ? -number : number);
    return true;
}

}  // namespace config
