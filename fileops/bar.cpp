/*
 * Works out the filled cells of a progress bar and the size of a pass buffer.
 */
#include "fileops/fileops.h"

namespace fileops {

// Cells per 10000 bytes on a 20-cell scale: a length of 400000 gives 0.5.
float barRatio(int64_t length) {
    return 200000.0f / static_cast<float>(length);
}

// With ratio 0.5, 100000 bytes already done fill 5 cells.
int barBase(int64_t doneBefore, float ratio) {
    if (doneBefore == 0) return 1;
    return static_cast<int>(static_cast<float>(doneBefore) * ratio / 10000.0f);
}

int barCells(bool small, float ratio, int base, int k) {
    if (small) return barLength;
    float cells = ratio * static_cast<float>(k);
    if (cells + static_cast<float>(base) > 20.0f) return barLength;
    return base + static_cast<int>(cells);
}

int64_t passBufferSize(int64_t length, uint64_t farFree) {
    if (length <= 0) return 0;
    uint64_t wanted = static_cast<uint64_t>(length);
    if (wanted <= farFree) return length;
    // The first size of the steps down from the length that fits, found at once.
    uint64_t steps = (wanted - farFree + bufferStep - 1) / bufferStep;
    uint64_t cut = steps * static_cast<uint64_t>(bufferStep);
    // Zero when no step down leaves a size above zero that fits.
    return cut >= wanted ? 0 : static_cast<int64_t>(wanted - cut);
}

}  // namespace fileops
