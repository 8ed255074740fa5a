// Large blocks of far memory, mapped straight from the system.
#include <sys/mman.h>

#include "platform/dos/internal.h"

namespace dos {

FarBlock::~FarBlock() {
    release();
}

bool FarBlock::allocate(uint64_t bytes) {
    release();
    if (bytes == 0 || !farReserve(bytes)) {
        if (bytes == 0) detail::fail(errInsufficientMemory);
        return false;
    }
    void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) {
        farRelease(bytes);
        detail::fail(errInsufficientMemory);
        return false;
    }
    // Large pages where the system offers them on request; without them the block still works.
    madvise(at, bytes, MADV_HUGEPAGE);
    data_ = static_cast<char*>(at);
    size_ = bytes;
    return true;
}

void FarBlock::release() {
    if (data_ == nullptr) return;
    munmap(data_, size_);
    farRelease(size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace dos
