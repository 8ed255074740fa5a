#include "platform/kit/cursor_motion.h"

#include "platform/kit/terminfo_probe.h"

namespace kit::detail {

namespace {

using Leg = std::optional<std::string>;

Leg filled(const Capability& cap, int n) {
    if (cap.empty()) return std::nullopt;
    return cap.filled(n);
}

Leg repeated(const std::string& cap, int n) {
    if (cap.empty() || n > 4) return std::nullopt;  // longer runs never win against a count
    std::string s;
    for (int i = 0; i < n; ++i) s += cap;
    return s;
}

void keepShorter(Leg& best, Leg candidate) {
    if (candidate && (!best || candidate->size() < best->size())) best = std::move(candidate);
}

Leg vertical(const MotionCaps& m, int from, int to) {
    if (from == to) return std::string();
    Leg best = filled(m.vpa, to);
    if (to > from) {
        keepShorter(best, filled(m.cud, to - from));
        keepShorter(best, repeated(m.cud1, to - from));
    } else {
        keepShorter(best, filled(m.cuu, from - to));
        keepShorter(best, repeated(m.cuu1, from - to));
    }
    return best;
}

Leg horizontal(const MotionCaps& m, int row, int from, int to, const GapText& gap) {
    if (from == to) return std::string();
    Leg best = filled(m.hpa, to);
    if (to > from) {
        keepShorter(best, filled(m.cuf, to - from));
        keepShorter(best, repeated(m.cuf1, to - from));
        if (gap) keepShorter(best, gap(row, from, to));
    } else {
        keepShorter(best, filled(m.cub, from - to));
        keepShorter(best, repeated(m.cub1, from - to));
    }
    return best;
}

Leg joined(Leg a, const Leg& b) {
    if (!a || !b) return std::nullopt;
    *a += *b;
    return a;
}

}  // namespace

std::string cheapestMotion(const MotionCaps& caps, int fromRow, int fromCol, int row, int col,
                           const GapText& gap) {
    Leg best = caps.cup.filled(row, col);
    if (fromRow < 0 || fromCol < 0) return *best;
    const Leg down = vertical(caps, fromRow, row);
    // The row first, then the column on it (rewriting cells only on the target row).
    keepShorter(best, joined(down, horizontal(caps, row, fromCol, col, gap)));
    if (!caps.cr.empty())
        keepShorter(best, joined(joined(caps.cr, down), horizontal(caps, row, 0, col, gap)));
    // The terminal gets CR LF for each line feed: one byte more than is written. The target
    // is a row of the screen, so no line feed on the way can scroll it.
    if (row > fromRow && !caps.nel.empty()) {
        Leg viaLineFeed =
            joined(repeated(caps.nel, row - fromRow), horizontal(caps, row, 0, col, gap));
        if (viaLineFeed && viaLineFeed->size() + static_cast<size_t>(row - fromRow) < best->size())
            best = viaLineFeed;
    }
    return *best;
}

}  // namespace kit::detail
