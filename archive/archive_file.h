// A read-only archive file opened through the DOS layer, closed when it goes out of scope, and
// the little-endian field readers the directory formats share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace archive {

class ArchiveFile {
  public:
    ArchiveFile() = default;
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;
    ~ArchiveFile() { close(); }

    bool open(const std::string& fileName);
    void close();
    // Bytes read, 0 at the end of the file and on a read error.
    size_t read(void* buffer, size_t count);
    bool seek(int64_t position);
    bool skip(int64_t count);
    int64_t position();
    int64_t length();
    bool atEnd() { return position() >= length(); }
    bool readError() const { return readError_; }

  private:
    int handle_ = -1;
    bool readError_ = false;
};

inline uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A NUL-terminated name from a fixed field of `width` bytes; a field without NUL is taken whole.
std::string fixedName(const uint8_t* field, size_t width);

}  // namespace archive
