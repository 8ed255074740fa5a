/*
 * Reads an archive through one DOS handle, where -1 stands for no open file and makes reads give
 * 0, seeks false and position queries -1.
 */
#include "archive/archive_file.h"

#include <cstring>

#include "platform/dos/dos.h"

namespace archive {

bool ArchiveFile::open(const std::string& fileName) {
    close();
    readError_ = false;
    handle_ = dos::openFile(fileName, dos::OpenMode::read);
    return handle_ >= 0;
}

void ArchiveFile::close() {
    if (handle_ >= 0) dos::closeFile(handle_);
    handle_ = -1;
}

size_t ArchiveFile::read(void* buffer, size_t count) {
    if (handle_ < 0 || count == 0) return 0;
    int64_t got = dos::readFile(handle_, buffer, count);
    // The caller gets 0 here as at the end of the file; readError() tells the two apart until the
    // next open.
    if (got < 0) readError_ = true;
    return got > 0 ? static_cast<size_t>(got) : 0;
}

bool ArchiveFile::seek(int64_t position) {
    if (handle_ < 0 || position < 0) return false;
    return dos::seekFile(handle_, position, dos::SeekFrom::start) == position;
}

bool ArchiveFile::skip(int64_t count) {
    int64_t here = position();
    // Without the test on here, a position of -1 and a count of 27 would seek to 26.
    return here >= 0 && seek(here + count);
}

int64_t ArchiveFile::position() {
    return handle_ < 0 ? -1 : dos::seekFile(handle_, 0, dos::SeekFrom::current);
}

int64_t ArchiveFile::length() {
    return handle_ < 0 ? -1 : dos::fileLength(handle_);
}

std::string fixedName(const uint8_t* field, size_t width) {
    const void* end = std::memchr(field, 0, width);
    size_t n = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - field) : width;
    return std::string(reinterpret_cast<const char*>(field), n);
}

}  // namespace archive
