/*
 * Reads the help file through one buffer that fill() tops up in chunks and takeByte() consumes.
 * Lines, index records and pages are all built on those byte reads. The index lookups rewind the
 * file, while readPage seeks to the offset it is given, so the read position does not matter
 * between these calls.
 */
#include "platform/kit/help_file.h"

#include <cstring>

#include "platform/dos/dos.h"

namespace kit {

namespace {

constexpr size_t readChunk = 4096;

// Folds only a to z; other bytes, including those above 127, must match exactly.
bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

}  // namespace

HelpFile::~HelpFile() {
    close();
}

bool HelpFile::open(const std::string& dosPath) {
    close();
    handle_ = dos::openFile(dosPath, dos::OpenMode::read);
    return handle_ >= 0;
}

void HelpFile::close() {
    // The handle is set to -1 afterwards, so a second close, or the destructor after close(), does
    // nothing.
    if (handle_ >= 0) dos::closeFile(handle_);
    handle_ = -1;
    buffer_.clear();
    bufferPos_ = 0;
}

bool HelpFile::seek(uint32_t offset) {
    // The file position runs ahead of the bytes consumed, so buffered bytes would be wrong after a
    // move.
    buffer_.clear();
    bufferPos_ = 0;
    return handle_ >= 0 && dos::seekFile(handle_, offset, dos::SeekFrom::start) == offset;
}

bool HelpFile::fill(size_t count) {
    if (buffer_.size() - bufferPos_ >= count) return true;
    if (handle_ < 0) return false;
    // Dropping the consumed bytes keeps the buffer small, and the unread ones move to the front.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(bufferPos_));
    bufferPos_ = 0;
    while (buffer_.size() < count) {
        size_t had = buffer_.size();
        buffer_.resize(had + readChunk);
        int64_t got = dos::readFile(handle_, buffer_.data() + had, readChunk);
        buffer_.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
        // Bytes already buffered stay there: at the last byte peekByte(1) gives -1, yet takeByte()
        // still returns that byte.
        if (got <= 0) return false;
    }
    return true;
}

int HelpFile::peekByte(size_t ahead) {
    return fill(ahead + 1) ? buffer_[bufferPos_ + ahead] : -1;
}

int HelpFile::takeByte() {
    return fill(1) ? buffer_[bufferPos_++] : -1;
}

bool HelpFile::readLine(std::string& line) {
    line.clear();
    if (peekByte(0) < 0) return false;
    while (static_cast<int>(line.size()) < helpLineMax) {
        int c = takeByte();
        if (c < 0 || c == '\n') return true;
        // A carriage return without a line feed after it is kept as a character.
        if (c == '\r' && peekByte(0) == '\n') {
            takeByte();
            return true;
        }
        line += static_cast<char>(c);
    }
    // A full line: its end may follow at once; otherwise the rest is the next line.
    if (peekByte(0) == '\n') {
        // Without this a line of exactly 79 characters would be followed by a false empty line.
        takeByte();
    } else if (peekByte(0) == '\r' && peekByte(1) == '\n') {
        takeByte();
        takeByte();
    }
    return true;
}

bool HelpFile::readIndex(std::vector<HelpIndexRecord>& records) {
    records.clear();
    if (!seek(0)) return false;
    // The index starts after the first line feed, however long the first line is.
    std::string first;
    for (int c = takeByte(); c >= 0 && c != '\n'; c = takeByte()) {
        if (first.size() < 2) first += static_cast<char>(c);
    }
    if (first.size() < 2 || first[0] != '*' || (first[1] != 'I' && first[1] != 'i')) return false;
    unsigned char record[helpRecordSize];
    for (;;) {
        size_t got = 0;
        while (got < sizeof record) {
            int c = takeByte();
            if (c < 0) break;
            record[got++] = static_cast<unsigned char>(c);
        }
        // A record cut short by the end of the file is dropped.
        if (got < sizeof record) break;
        // Low byte first: 00 12 00 00 gives 0x1200, or 4608. The cast on the last byte keeps a
        // value of 128 or more from overflowing int when shifted by 24.
        uint32_t offset = record[32] | record[33] << 8 | record[34] << 16 |
                          static_cast<uint32_t>(record[35]) << 24;
        if (offset == helpIndexEnd) break;
        HelpIndexRecord r;
        r.category = static_cast<int16_t>(record[0] | record[1] << 8);
        const char* name = reinterpret_cast<const char*>(record + 2);
        // The length limit also holds for a name field with no terminating NUL.
        r.name.assign(name, strnlen(name, helpNameMax));
        r.textOffset = offset;
        records.push_back(r);
    }
    return true;
}

// Rereads the index on each call. The first of several records with the same number wins, and
// `offset` is left untouched when none matches.
bool HelpFile::findCategory(int number, uint32_t& offset) {
    std::vector<HelpIndexRecord> records;
    if (!readIndex(records)) return false;
    for (const HelpIndexRecord& r : records) {
        if (r.category == number) {
            offset = r.textOffset;
            return true;
        }
    }
    return false;
}

bool HelpFile::findCategoryNamed(const std::string& name, uint32_t& offset) {
    std::vector<HelpIndexRecord> records;
    if (!readIndex(records)) return false;
    for (const HelpIndexRecord& r : records) {
        if (sameIgnoringCase(r.name, name)) {
            offset = r.textOffset;
            return true;
        }
    }
    return false;
}

bool HelpFile::readPage(uint32_t offset, int page, HelpPage& out) {
    out = HelpPage{};
    if (!seek(offset)) return false;
    std::string line;
    for (int skipped = 0; skipped < page;) {
        // The text ended before `page` breaks were counted, so there is no such page.
        if (!readLine(line) || isHelpTextEnd(line)) return false;
        if (isHelpPageBreak(line)) ++skipped;
    }
    while (readLine(line)) {
        if (isHelpTextEnd(line)) break;
        if (isHelpPageBreak(line)) {
            out.morePages = true;
            break;
        }
        int number = static_cast<int>(out.lines.size());
        // `number` is the index this line gets in out.lines, which ties its links to it.
        out.lines.push_back(splitHelpLine(line, number, out.links));
    }
    return true;
}

}  // namespace kit
