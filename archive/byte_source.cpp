/*
 * Serves reads from one of three sources: a DOS file, a caller's memory block or a callback.
 * Opening one closes whichever was open before. A seek only moves position_; the next read
 * compares it with the window held in buffer_ and calls fill when it lies outside. Memory reads
 * bypass that window.
 */
#include "archive/byte_source.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/dos/dos.h"

namespace archive {

bool ByteSource::open(const std::string& fileName) {
    close();
    readError_ = false;
    position_ = bufferAt_ = layerAt_ = 0;
    buffered_ = 0;
    handle_ = dos::openFile(fileName, dos::OpenMode::read);
    if (handle_ < 0) return false;
    length_ = dos::fileLength(handle_);
    if (length_ < 0) length_ = 0;
    return true;
}

void ByteSource::openMemory(const uint8_t* data, size_t size) {
    close();
    readError_ = false;
    position_ = 0;
    memory_ = data;
    inMemory_ = true;
    length_ = static_cast<int64_t>(size);
}

void ByteSource::openReader(ReadAt readAt, int64_t length) {
    close();
    readError_ = false;
    position_ = bufferAt_ = layerAt_ = 0;
    readAt_ = std::move(readAt);
    length_ = length;
}

void ByteSource::close() {
    if (handle_ >= 0) dos::closeFile(handle_);
    handle_ = -1;
    readAt_ = nullptr;
    memory_ = nullptr;
    inMemory_ = false;
    // An empty window makes the next buffered read refill, so bytes of the old source cannot turn
    // up in the new one.
    buffered_ = 0;
}

// Reads the buffer full from the current position.
bool ByteSource::fill() {
    buffered_ = 0;
    bufferAt_ = position_;
    if (readAt_) {
        int64_t got = readAt_(position_, buffer_, bufferSize);
        if (got < 0) readError_ = true;
        buffered_ = got < 0 ? 0 : static_cast<size_t>(got);
        return buffered_ > 0;
    }
    // layerAt_ mirrors the handle's own position, so reading on in sequence needs no seek: after a
    // full fill at 0 it is 512, and a fill at 512 goes straight to readFile.
    if (layerAt_ != position_) {
        if (dos::seekFile(handle_, position_, dos::SeekFrom::start) != position_) return false;
        layerAt_ = position_;
    }
    int64_t got = dos::readFile(handle_, buffer_, bufferSize);
    if (got < 0) {
        readError_ = true;
        return false;
    }
    buffered_ = static_cast<size_t>(got);
    layerAt_ += got;
    return buffered_ > 0;
}

size_t ByteSource::read(void* buffer, size_t count) {
    uint8_t* out = static_cast<uint8_t*>(buffer);
    if (inMemory_) {
        // seek accepts positions past the end. Without this check the subtraction below would go
        // negative and become a huge size_t.
        if (position_ >= length_) return 0;
        const size_t n = std::min(count, static_cast<size_t>(length_ - position_));
        if (n > 0) std::memcpy(out, memory_ + position_, n);
        position_ += static_cast<int64_t>(n);
        return n;
    }
    if (handle_ < 0 && !readAt_) return 0;
    size_t done = 0;
    while (done < count) {
        const int64_t end = bufferAt_ + static_cast<int64_t>(buffered_);
        // The window is used up first: with 100 bytes left in it, a 700-byte read copies those,
        // then asks the callback for the other 600 directly. A remainder below 512 goes through
        // fill.
        if ((position_ < bufferAt_ || position_ >= end) && readAt_ && count - done >= bufferSize) {
            // Member data: read where it goes, not through the small buffer.
            int64_t got = readAt_(position_, out + done, count - done);
            if (got < 0) readError_ = true;
            if (got <= 0) break;
            done += static_cast<size_t>(got);
            position_ += got;
            continue;
        }
        if (position_ < bufferAt_ || position_ >= end) {
            if (!fill()) break;
            continue;
        }
        size_t offset = static_cast<size_t>(position_ - bufferAt_);
        size_t n = std::min(count - done, buffered_ - offset);
        std::memcpy(out + done, buffer_ + offset, n);
        done += n;
        position_ += static_cast<int64_t>(n);
    }
    return done;
}

bool ByteSource::seek(int64_t position) {
    if ((handle_ < 0 && !inMemory_ && !readAt_) || position < 0) return false;
    position_ = position;
    return true;
}

std::string fixedName(const uint8_t* field, size_t width) {
    // The search stops at width, so the field needs no terminator.
    const void* end = std::memchr(field, 0, width);
    size_t n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : width;
    return std::string(reinterpret_cast<const char*>(field), n);
}

}  // namespace archive
