#include "config/text_file.h"

#include <climits>

#include "platform/dos/dos.h"

namespace config {

namespace {

constexpr char ctrlZ = 0x1A;
constexpr size_t chunkSize = 4096;

// Makes sure at least `need` raw bytes are waiting, as far as the file has them.
bool fill(TextFile& file, size_t need) {
    while (file.chunk.size() - file.next < need) {
        if (file.ended || file.failed || file.handle < 0) break;
        file.chunk.erase(0, file.next);
        file.next = 0;
        size_t have = file.chunk.size();
        file.chunk.resize(have + chunkSize);
        int64_t got = dos::readFile(file.handle, file.chunk.data() + have, chunkSize);
        if (got < 0) {
            file.failed = true;
            got = 0;
        }
        file.chunk.resize(have + static_cast<size_t>(got));
        if (got == 0) file.ended = true;
    }
    return file.chunk.size() - file.next >= need;
}

// Next character as text mode delivers it, without taking it; -1 at the end. A CR LF pair
// is delivered as its LF.
int peekChar(TextFile& file) {
    if (file.sawCtrlZ || !fill(file, 1)) return -1;
    char c = file.chunk[file.next];
    if (c == ctrlZ) {
        file.sawCtrlZ = true;
        return -1;
    }
    if (c == '\r' && fill(file, 2) && file.chunk[file.next + 1] == '\n') {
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

TextFile::~TextFile() {
    closeTextFile(*this);
}

bool openTextFile(const std::string& dosPath, TextFile& file) {
    closeTextFile(file);
    file.handle = dos::openFile(dosPath, dos::OpenMode::read);
    return file.handle >= 0;
}

void closeTextFile(TextFile& file) {
    if (file.handle >= 0) dos::closeFile(file.handle);
    file.handle = -1;
    file.chunk.clear();
    file.next = 0;
    file.ended = false;
    file.sawCtrlZ = false;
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
    if (file.failed) return false;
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
