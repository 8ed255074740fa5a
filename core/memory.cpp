/*
 * Keeps list memory within the far-memory budget: guardedAlloc calls fatalExit when a reservation
 * is refused, reserveListMemory just reports it, and listMemoryLeft asks without reserving.
 */
#include "core/core.h"
#include "platform/dos/dos.h"

namespace core {

bool guardedAlloc(Program& p, uint64_t bytes) {
    if (!dos::farReserve(bytes)) {
        fatalExit(p, "\r\nMemory allocation failure 1...\r\n");
        return false;
    }
    showFreeMemory(p);
    return true;
}

bool reserveListMemory(uint64_t bytes) {
    return dos::farReserve(bytes);
}

bool listMemoryLeft(uint64_t bytes) {
    return dos::farMemoryFree() >= bytes;
}

void guardedRelease(uint64_t bytes) {
    dos::farRelease(bytes);
}

}  // namespace core
