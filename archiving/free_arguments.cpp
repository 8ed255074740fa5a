/*
 * Keeps each argument text paired with the byte count reserved for it, so that replacing or
 * freeing it releases the amount once taken.
 */
#include "archiving/argument_vector.h"
#include "core/program.h"
#include "core/screen_services.h"

namespace archive {

bool setArgument(core::Program& p, ArgumentVector& args, size_t slot, const std::string& text) {
    if (args.slots.size() <= slot) {
        args.slots.resize(slot + 1);
        args.reserved.resize(slot + 1, 0);
    }
    core::guardedRelease(args.reserved[slot]);
    args.reserved[slot] = 0;
    args.slots[slot].clear();
    // The extra byte makes "abc" reserve 4; on failure the slot stays empty with 0 reserved.
    if (!core::guardedAlloc(p, text.size() + 1)) return false;
    args.reserved[slot] = text.size() + 1;
    args.slots[slot] = text;
    return true;
}

void freeArguments(core::Program& p, ArgumentVector& args) {
    for (uint64_t bytes : args.reserved) core::guardedRelease(bytes);
    args.reserved.clear();
    args.slots.clear();
    core::showFreeMemory(p);
}

}  // namespace archive
