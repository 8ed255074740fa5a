// The help facility: F1 wherever the program reads a key through the kit shows the help text of
// the current help category from ZORBEL.HLP in a window. The program names its context by
// setting categories; each category set is also recorded with the active window and comes back
// when that window becomes active again.
#pragma once

#include <functional>
#include <string>

#include "platform/kit/palette.h"

namespace kit {

inline constexpr int helpStackDepth = 20;

struct HelpAttributes {
    int frame = attrRedOnBlack;  // border, title, page indicator; also the window's own attribute
    int text = attrYellowOnBlack;
    int link = attrWhiteOnBlack;
    int bar = attrBlueOnGrey;
};

// Binds the help key and keeps the path (upper-cased). Also forgets every category set before.
// Until it is called the category operations do nothing and the help key is an ordinary key.
void startHelp(const std::string& helpFilePath, int helpKey, const HelpAttributes& attributes,
               std::function<void()> afterOpen = {});
// Unbinds the help key and forgets the file and every category.
void stopHelp();
bool helpStarted();
std::string helpFilePath();

void setHelpCategory(int category);
void clearHelpCategories();  // current category 0, empty stack
bool pushHelpCategory();     // false (and nothing saved) when the stack is full
void popHelpCategory();      // restores the last pushed number; nothing when the stack is empty
int helpCategory();          // the current category, 0 = none

// The category in force at its start comes back on every way out of the scope.
class HelpCategoryScope {
  public:
    HelpCategoryScope() { pushHelpCategory(); }
    ~HelpCategoryScope() { popHelpCategory(); }
    HelpCategoryScope(const HelpCategoryScope&) = delete;
    HelpCategoryScope& operator=(const HelpCategoryScope&) = delete;
};

// The help window; readKey runs it when the help key arrives.
void showHelp();

}  // namespace kit
