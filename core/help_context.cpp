#include "core/core.h"
#include "platform/kit/help.h"

namespace core {

// The help facility keeps the category and its stack; until it is started they do nothing.
void setHelpCategory(Program& p, int category) {
    (void)p;
    kit::setHelpCategory(category);
}

void pushHelpCategory(Program& p) {
    (void)p;
    kit::pushHelpCategory();
}

void popHelpCategory(Program& p) {
    (void)p;
    kit::popHelpCategory();
}

void clearHelpCategories(Program& p) {
    (void)p;
    kit::clearHelpCategories();
}

HelpCategoryScope::HelpCategoryScope(Program& p) : p_(p) {
    pushHelpCategory(p_);
}

HelpCategoryScope::HelpCategoryScope(Program& p, int category) : HelpCategoryScope(p) {
    setHelpCategory(p_, category);
}

HelpCategoryScope::~HelpCategoryScope() {
    popHelpCategory(p_);
}

}  // namespace core
