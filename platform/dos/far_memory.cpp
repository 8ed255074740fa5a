// The far-memory budget: about a quarter of the memory available at start, at most 256 MiB;
// ZORBEL_FAR_MEMORY (bytes) sets a smaller one, to see how a program behaves when it runs out.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/dos/internal.h"

namespace dos {

namespace {

// Keeps the count of far memory but hands none out: farReserve books bytes and farRelease gives
// them back, so each successful booking needs a release of the same size. known() measures the
// total on first use, and the public functions reach the shared record through it.
constexpr uint64_t budgetCap = 256ull << 20;

struct Budget {
    bool known = false;
    uint64_t total = 0;
    // Can exceed total once setFarBudget lowers it; farMemoryFree then reports 0.
    uint64_t used = 0;
};

Budget& budget() {
    static Budget state;
    return state;
}

// A number from a file such as "/sys/fs/cgroup/memory.max"; false for "max" or no file.
bool readNumber(const char* path, uint64_t& value) {
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) return false;
    unsigned long long number = 0;
    bool ok = std::fscanf(file, "%llu", &number) == 1;
    std::fclose(file);
    value = number;
    return ok;
}

uint64_t availableMemory() {
    uint64_t available = 0;
    if (FILE* file = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file) != nullptr) {
            unsigned long long kib = 0;
            if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) {
                available = static_cast<uint64_t>(kib) * 1024;
                break;
            }
        }
        std::fclose(file);
    }
    if (available == 0) {
        long pages = sysconf(_SC_AVPHYS_PAGES);
        long size = sysconf(_SC_PAGESIZE);
        if (pages > 0 && size > 0) available = static_cast<uint64_t>(pages) * size;
    }
    // A container's own limit counts too.
    uint64_t limit = 0, current = 0;
    if (readNumber("/sys/fs/cgroup/memory.max", limit) &&
        readNumber("/sys/fs/cgroup/memory.current", current)) {
        // Usage may stand above the limit, and the unsigned subtraction would then wrap to a huge
        // number.
        uint64_t room = limit > current ? limit - current : 0;
        if (available == 0 || room < available) available = room;
    }
    return available;
}

// A budget of ZORBEL_FAR_MEMORY bytes, when that is a plain number below the usual one.
void takeGivenBudget(Budget& state) {
    const char* given = std::getenv("ZORBEL_FAR_MEMORY");
    if (given == nullptr || *given < '0' || *given > '9') return;
    char* end = nullptr;
    unsigned long long bytes = std::strtoull(given, &end, 10);
    if (*end == '\0' && bytes < state.total) state.total = bytes;
}

Budget& known() {
    Budget& state = budget();
    if (!state.known) {
        uint64_t quarter = availableMemory() / 4;
        state.total = quarter < budgetCap ? quarter : budgetCap;
        takeGivenBudget(state);
        state.known = true;
    }
    return state;
}

}  // namespace

uint64_t farMemoryFree() {
    const Budget& state = known();
    return state.total > state.used ? state.total - state.used : 0;
}

bool farReserve(uint64_t bytes) {
    // Comparing with the free amount avoids the sum used + bytes, which could overflow.
    if (bytes > farMemoryFree()) {
        detail::fail(errInsufficientMemory);
        return false;
    }
    known().used += bytes;
    return true;
}

void farRelease(uint64_t bytes) {
    Budget& state = known();
    // Stops at zero instead of wrapping when more is released than is booked.
    state.used -= bytes < state.used ? bytes : state.used;
}

void setFarBudget(uint64_t bytes) {
    // known() measures first, so a later first use cannot overwrite the total set here.
    Budget& state = known();
    state.total = bytes;
}

}  // namespace dos
