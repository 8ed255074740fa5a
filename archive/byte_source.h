// The bytes a directory reader walks: a read-only file opened through the DOS layer (closed when
// it goes out of scope) or a buffer in memory; and the little-endian field readers the
// directory formats share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace archive {

// Reads go through a small buffer: the readers take many short headers, and a seek that lands
// inside what was read costs no call to the DOS layer.
class ByteSource {
  public:
    ByteSource() = default;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    ~ByteSource() { close(); }

    bool open(const std::string& fileName);
    // The bytes stay the caller's and must outlive every read.
    void openMemory(const uint8_t* data, size_t size);
    // Bytes from `readAt(position, buffer, count)`: how many it gave, below 0 on an error.
    using ReadAt = std::function<int64_t(int64_t position, void* buffer, size_t count)>;
    void openReader(ReadAt readAt, int64_t length);
    void close();
    // Bytes read, 0 at the end of the file and on a read error.
    size_t read(void* buffer, size_t count);
    bool seek(int64_t position);
    bool skip(int64_t count) { return seek(position_ + count); }
    int64_t position() const { return position_; }
    int64_t length() const { return length_; }
    bool readError() const { return readError_; }

  private:
    static constexpr size_t bufferSize = 512;

    bool fill();

    int handle_ = -1;
    ReadAt readAt_;
    const uint8_t* memory_ = nullptr;
    bool inMemory_ = false;
    bool readError_ = false;
    int64_t position_ = 0;  // where the next read starts
    int64_t length_ = 0;
    int64_t bufferAt_ = 0;  // file position of buffer_[0]
    size_t buffered_ = 0;   // valid bytes in buffer_
    int64_t layerAt_ = 0;   // the DOS layer's own file position
    uint8_t buffer_[bufferSize];
};

inline uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t le64(const uint8_t* p) {
    return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}

// A NUL-terminated name from a fixed field of `width` bytes; a field without NUL is taken whole.
std::string fixedName(const uint8_t* field, size_t width);

}  // namespace archive
