#include "core/core.h"

namespace core {

namespace {
constexpr size_t helpStackDepth = 20;
}

void setHelpCategory(Program& p, int category) {
    p.helpCategory = category;
}

// A push onto a full stack is refused; the matching pop then restores an older number, as
// the help facility does.
void pushHelpCategory(Program& p) {
    if (p.helpStack.size() < helpStackDepth) p.helpStack.push_back(p.helpCategory);
}

void popHelpCategory(Program& p) {
    if (p.helpStack.empty()) return;
    p.helpCategory = p.helpStack.back();
    p.helpStack.pop_back();
}

void clearHelpCategories(Program& p) {
    p.helpCategory = 0;
    p.helpStack.clear();
}

}  // namespace core
