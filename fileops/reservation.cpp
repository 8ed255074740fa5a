/*
 * Sums the amounts guardedAlloc granted, so one guardedRelease in the destructor returns them
 * together.
 */
#include "core/core.h"
#include "fileops/fileops.h"

namespace fileops {

Reservation::~Reservation() {
    core::guardedRelease(bytes_);
}

bool Reservation::take(core::Program& p, uint64_t bytes) {
    if (!core::guardedAlloc(p, bytes)) return false;
    bytes_ += bytes;
    return true;
}

}  // namespace fileops
