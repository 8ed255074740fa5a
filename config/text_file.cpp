#include "config/text_file.h"

#include <climits>

#include "platform/dos/dos.h"

namespace config {

namespace {

// Next character as text mode delivers it, without taking it; -1 at the end. A CR LF pair
// is delivered as its LF.
int peekChar(TextFile& file) {
    if (file.next >= file.text.size()) return -1;
    char c = file.text[file.next];
    if (c == '\r' && file.next + 1 < file.text.size() && file.text[file.next + 1] == '\n') {
        ++file.next;
        return '\n';
    }
    return static_cast<unsigned char>(c);
}

void takeChar(TextFile& file) {
    ++file.next;
}

bool isSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

bool openTextFile(const std::string& dosPath, TextFile& file) {
    closeTextFile(file);
    int handle = dos::openFile(dosPath, dos::OpenMode::read);
    if (handle < 0) return false;
    file.failed = !dos::readText(handle, file.text);
    dos::closeFile(handle);
    return true;
}

void closeTextFile(TextFile& file) {
    file = TextFile{};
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
        if (number < INT_MAX) number = number * 10 + (c - '0');
        takeChar(file);
        c = peekChar(file);
    }
    if (number > INT_MAX) number = INT_MAX;
    value = static_cast<int>(negative ? -number : number);
    return true;
}

}  // namespace config
