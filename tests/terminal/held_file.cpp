// HeldFile: a small FUSE server on /dev/fuse itself (no library), in a thread of the test.
#include "tests/terminal/held_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace term {

namespace {

// Speaks the kernel's FUSE protocol over a raw descriptor to present a directory with one
// generated file, and parks reads that reach past a byte mark. mount() opens the device and an
// eventfd, mounts, then starts a thread in run(), which hands each request to serve(); answers go
// out through reply(). The server thread and the test's thread share `held` and `released` under
// `lock`, so a parked read is answered from whichever thread calls release(). Teardown has a fixed
// order: let reads go, unmount, wake the thread, join it, close the descriptors.
constexpr uint64_t rootNode = FUSE_ROOT_ID;
constexpr uint64_t fileNode = 2;
// Told to the kernel at FUSE_INIT and also used to size the buffer in run(); the two must agree,
// since the kernel fails a read whose buffer cannot take a full write request.
constexpr uint32_t maxWrite = 128 * 1024;

}  // namespace

// The name, size and mark are set before the thread starts and never change afterwards, so they
// are read without the lock.
struct HeldFile::Server {
    int fuse = -1;
    int wake = -1;
    // mountPoint stays empty until the mount has succeeded, which tells the destructor whether
    // there is anything to unmount.
    std::string mountPoint, name;
    int64_t size = 0, holdAt = 0;
    std::thread thread;

    mutable std::mutex lock;
    bool released = false;
    // What a later answer needs: the kernel matches a reply to its request by `unique`.
    struct Read {
        uint64_t unique;
        int64_t offset;
        uint32_t size;
    };
    std::vector<Read> held;

    // Releasing first unblocks programs stuck in a read. MNT_DETACH works even while the file is
    // still open, so the eventfd, not the unmount, is what surely ends run(). The join precedes
    // the closes so that the thread never polls a closed or reused descriptor.
    ~Server() {
        release();
        if (!mountPoint.empty()) umount2(mountPoint.c_str(), MNT_DETACH);
        if (wake >= 0) {
            uint64_t one = 1;
            ssize_t ignored = ::write(wake, &one, sizeof one);
            (void)ignored;
        }
        if (thread.joinable()) thread.join();
        if (fuse >= 0) close(fuse);
        if (wake >= 0) close(wake);
    }

    // Setting the flag and taking the list in one locked step leaves no read stranded: it is
    // either in the list already or sees `released`. The answers are written after unlocking, so
    // the server thread is not held up by them.
    void release() {
        std::vector<Read> waiting;
        {
            std::lock_guard<std::mutex> guard(lock);
            released = true;
            waiting.swap(held);
        }
        for (const Read& r : waiting) answerRead(r.unique, r.offset, r.size);
    }

    // `error` is 0 or a negated errno; an error goes out as the header alone. The length must
    // equal the bytes written and the whole reply must go in one write, or the kernel rejects it.
    void reply(uint64_t unique, int error, const void* data = nullptr, size_t length = 0) {
        fuse_out_header header{};
        header.unique = unique;
        header.error = error;
        header.len = static_cast<uint32_t>(sizeof header + (error == 0 ? length : 0));
        iovec parts[2] = {{&header, sizeof header}, {const_cast<void*>(data), length}};
        ssize_t ignored = writev(fuse, parts, error == 0 && length > 0 ? 2 : 1);
        (void)ignored;  // the kernel has dropped the request (interrupted, or unmounted)
    }

    // Clips at the end of the file: with size 100, a read of 4096 at offset 90 yields 10 bytes,
    // and one at 100 yields none, which the reader sees as end of file.
    void answerRead(uint64_t unique, int64_t offset, uint32_t count) {
        std::string bytes;
        for (int64_t at = offset; at < std::min<int64_t>(size, offset + count); ++at)
            bytes += byteAt(at);
        reply(unique, 0, bytes.data(), bytes.size());
    }

    fuse_attr attributes(uint64_t node) const {
        fuse_attr a{};
        a.ino = node;
        a.mtime = a.atime = a.ctime = 762000000;  // 1994
        if (node == rootNode) {
            a.mode = S_IFDIR | 0755;
            a.nlink = 2;
        } else {
            a.mode = S_IFREG | 0644;
            a.nlink = 1;
            a.size = static_cast<uint64_t>(size);
            // Counted in 512-byte units, rounded up: 1000 bytes give 2.
            a.blocks = (a.size + 511) / 512;
        }
        a.blksize = 4096;
        return a;
    }

    void readDirectory(uint64_t unique, const fuse_read_in& in) {
        struct Entry {
            const char* name;
            uint64_t node;
            uint32_t type;
        };
        const Entry entries[] = {
            {".", rootNode, DT_DIR}, {"..", rootNode, DT_DIR}, {name.c_str(), fileNode, DT_REG}};
        std::string out;
        // The offset is the `off` of the last entry the kernel took, so a listing resumes there;
        // from 3 on the reply is empty and ends it.
        for (uint64_t i = in.offset; i < 3; ++i) {
            const size_t length = std::strlen(entries[i].name);
            // Records are padded to 8 bytes: a 5-letter name after the 24-byte fixed part makes
            // 29, padded to 32.
            const size_t record = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + length);
            if (out.size() + record > in.size) break;
            std::string bytes(record, '\0');
            fuse_dirent d{};
            d.ino = entries[i].node;
            d.off = i + 1;
            d.namelen = static_cast<uint32_t>(length);
            d.type = entries[i].type;
            std::memcpy(bytes.data(), &d, FUSE_NAME_OFFSET);
            std::memcpy(bytes.data() + FUSE_NAME_OFFSET, entries[i].name, length);
            out += bytes;
        }
        reply(unique, 0, out.data(), out.size());
    }

    // `body` points into run()'s buffer and is overwritten by the next request, so anything kept
    // for later must be copied.
    void serve(const fuse_in_header& in, const char* body) {
        switch (in.opcode) {
            case FUSE_INIT: {
                const auto* init = reinterpret_cast<const fuse_init_in*>(body);
                fuse_init_out out{};
                // Read-ahead in the background: a program that asks for it (posix_fadvise) goes
                // on while the request past the mark waits.
                out.flags = init->flags & FUSE_ASYNC_READ;
                out.major = FUSE_KERNEL_VERSION;
                out.minor = FUSE_KERNEL_MINOR_VERSION;
                out.max_readahead = 128 * 1024;
                // Room for every read-ahead request of the file at once: none waits for a slot
                // while a held one keeps its own.
                out.max_background = 1024;
                out.congestion_threshold = 768;
                out.max_write = maxWrite;
                out.time_gran = 1;
                reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_LOOKUP: {
                if (in.nodeid != rootNode || name != body) return reply(in.unique, -ENOENT);
                // The validity times stay zero, so the kernel does not rely on cached names or
                // attributes.
                fuse_entry_out out{};
                out.nodeid = fileNode;
                out.generation = 1;
                out.attr = attributes(fileNode);
                reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_GETATTR: {
                fuse_attr_out out{};
                out.attr = attributes(in.nodeid);
                reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_OPEN: {
                const auto* open = reinterpret_cast<const fuse_open_in*>(body);
                if ((open->flags & O_ACCMODE) != O_RDONLY) return reply(in.unique, -EROFS);
                fuse_open_out out{};
                out.fh = 1;
                out.open_flags = FOPEN_DIRECT_IO;  // every read comes here, none from a cache
                reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_OPENDIR: {
                fuse_open_out out{};
                out.fh = 1;
                reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_READ: {
                const auto* read = reinterpret_cast<const fuse_read_in*>(body);
                const auto offset = static_cast<int64_t>(read->offset);
                {
                    std::lock_guard<std::mutex> guard(lock);
                    // Tests the requested range, not the bytes available. With holdAt 8192, a
                    // 4096-byte read at 4096 is answered, while one at 6000 is held whole,
                    // including its part before the mark.
                    if (!released && offset + read->size > holdAt) {
                        held.push_back({in.unique, offset, read->size});
                        return;
                    }
                }
                answerRead(in.unique, offset, read->size);
                return;
            }
            case FUSE_READDIR:
                readDirectory(in.unique, *reinterpret_cast<const fuse_read_in*>(body));
                return;
            case FUSE_STATFS: {
                fuse_statfs_out out{};
                out.st.blocks = out.st.bfree = out.st.bavail = 1 << 20;
                out.st.files = out.st.ffree = 1000;
                out.st.bsize = out.st.frsize = 4096;
                out.st.namelen = 255;
                reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_FLUSH:
            case FUSE_RELEASE:
            case FUSE_RELEASEDIR:
            case FUSE_FSYNC:
            case FUSE_FSYNCDIR:
                reply(in.unique, 0);
                return;
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET:
            case FUSE_INTERRUPT:  // a held read stays held: the kernel waits for its answer
                return;
            case FUSE_SETATTR:
            case FUSE_MKNOD:
            case FUSE_MKDIR:
            case FUSE_CREATE:
            case FUSE_UNLINK:
            case FUSE_RMDIR:
            case FUSE_RENAME:
            case FUSE_RENAME2:
            case FUSE_LINK:
            case FUSE_SYMLINK:
            case FUSE_WRITE:
                reply(in.unique, -EROFS);
                return;
            default:
                reply(in.unique, -ENOSYS);  // the kernel does without (access, xattrs, lseek...)
                return;
        }
    }

    void run() {
        std::vector<char> buffer(maxWrite + 64 * 1024);
        for (;;) {
            pollfd p[2] = {{fuse, POLLIN, 0}, {wake, POLLIN, 0}};
            if (poll(p, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (p[1].revents != 0) return;
            const ssize_t n = ::read(fuse, buffer.data(), buffer.size());
            // ENOENT means the request was aborted before it could be read; the next one may be
            // fine.
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) continue;
            if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) return;  // unmounted
            fuse_in_header header;
            std::memcpy(&header, buffer.data(), sizeof header);
            serve(header, buffer.data() + sizeof header);
        }
    }
};

HeldFile::HeldFile() = default;

// Defined here because deleting the Server needs its complete type.
HeldFile::~HeldFile() = default;

// On failure the local Server's destructor closes whatever was opened and server_ keeps its former
// value.
bool HeldFile::mount(const std::string& mountPoint, const std::string& name, int64_t size,
                     int64_t holdAt) {
    if (geteuid() != 0) {
        error_ = "a FUSE mount of the test's own needs root";
        return false;
    }
    auto server = std::make_unique<Server>();
    server->name = name;
    server->size = size;
    server->holdAt = holdAt;
    server->fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    server->wake = eventfd(0, EFD_CLOEXEC);
    if (server->fuse < 0 || server->wake < 0) {
        error_ = std::string("/dev/fuse: ") + std::strerror(errno);
        return false;
    }
    // The descriptor number ties the mount to this server; rootmode is octal for a directory, and
    // allow_other admits processes of other users.
    const std::string options =
        "fd=" + std::to_string(server->fuse) + ",rootmode=40000,user_id=0,group_id=0,allow_other";
    if (::mount("heldfile", mountPoint.c_str(), "fuse.heldfile", MS_NOSUID | MS_NODEV,
                options.c_str()) != 0) {
        error_ = "mount: " + std::string(std::strerror(errno));
        return false;
    }
    server->mountPoint = mountPoint;
    // The thread takes the plain pointer because the unique_ptr is moved below; the Server itself
    // stays at the same address.
    Server* s = server.get();
    server->thread = std::thread([s] { s->run(); });
    server_ = std::move(server);
    return true;
}

// False before a mount and again after release(), which empties the list.
bool HeldFile::holding() const {
    if (!server_) return false;
    std::lock_guard<std::mutex> guard(server_->lock);
    return !server_->held.empty();
}

// Does nothing without a mount; once released, a server never holds again.
void HeldFile::release() {
    if (server_) server_->release();
}

}  // namespace term
