// A directory of one read-only file, served through FUSE by the test itself, whose bytes past a
// mark are handed out only once the test lets them go: a program reading the file stops there,
// at a point the test knows, for as long as the test wants (a copy of it holds mid-file).
// Mounting needs root and /dev/fuse.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace term {

class HeldFile {
  public:
    HeldFile();
    ~HeldFile();  // lets held reads go, unmounts
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Mounts over the directory `mountPoint` a directory holding `name`, `size` bytes long
    // (byte i is 'a' + i % 23). A read that reaches past `holdAt` waits until release(). False
    // with error() when no FUSE mount can be had.
    bool mount(const std::string& mountPoint, const std::string& name, int64_t size,
               int64_t holdAt);
    const std::string& error() const { return error_; }
    // A read is waiting at the mark.
    bool holding() const;
    // Answers the waiting reads and every later one.
    void release();

    static char byteAt(int64_t offset) { return static_cast<char>('a' + offset % 23); }

  private:
    struct Server;
    std::unique_ptr<Server> server_;
    std::string error_;
};

}  // namespace term
