/*
 * Keeps the current help category, a stack of saved ones and a record of the category last set in
 * each window. Setting a category writes both the current number and the active window's record;
 * the activation hook copies a record back when its window becomes active again. startHelp
 * installs that hook and the key handler, and stopHelp removes them.
 */
#include "platform/kit/help.h"

#include <map>
#include <vector>

#include "platform/kit/help_state.h"
#include "platform/kit/keys.h"
#include "platform/kit/window.h"

namespace kit {

namespace {

// Categories recorded with windows; a window missing here records none.
std::map<int, int> windowCategories;

void recordWithActiveWindow(int category) {
    int handle = activeWindow();
    if (handle > 0) windowCategories[handle] = category;
}

void onWindowActivated(int handle, bool opened) {
    if (opened) {
        // A new window must not inherit a category recorded earlier under the same handle.
        windowCategories.erase(handle);
        return;
    }
    auto found = windowCategories.find(handle);
    // A recorded 0 leaves the current category as it is.
    if (found != windowCategories.end() && found->second != 0) {
        helpState().current = found->second;
    }
}

}  // namespace

HelpState& helpState() {
    static HelpState state;
    return state;
}

void startHelp(const std::string& path, int key, const HelpAttributes& attributes,
               std::function<void()> afterOpen) {
    HelpState& s = helpState();
    s = HelpState{};
    s.started = true;
    for (char c : path) s.path += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    s.key = key;
    s.attributes = attributes;
    s.afterOpen = std::move(afterOpen);
    windowCategories.clear();
    setHelpHandler(key, showHelp);
    setWindowActivatedHook(onWindowActivated);
}

void stopHelp() {
    if (helpState().started) {
        // Unbinding needs the stored key, so it comes before the state is reset.
        setHelpHandler(helpState().key, nullptr);
        setWindowActivatedHook(nullptr);
    }
    helpState() = HelpState{};
    windowCategories.clear();
}

bool helpStarted() {
    return helpState().started;
}

std::string helpFilePath() {
    return helpState().path;
}

void setHelpCategory(int category) {
    HelpState& s = helpState();
    if (!s.started) return;
    s.current = category;
    recordWithActiveWindow(category);
}

void clearHelpCategories() {
    HelpState& s = helpState();
    if (!s.started) return;
    s.current = 0;
    s.stack.clear();
}

// After a false return the caller must not pop, or it would take a number saved by an outer push.
bool pushHelpCategory() {
    HelpState& s = helpState();
    if (!s.started || static_cast<int>(s.stack.size()) >= helpStackDepth) return false;
    s.stack.push_back(s.current);
    return true;
}

void popHelpCategory() {
    HelpState& s = helpState();
    if (!s.started || s.stack.empty()) return;
    int category = s.stack.back();
    s.stack.pop_back();
    // Also records the restored number with the window active now, which need not be the one
    // active at the push.
    setHelpCategory(category);
}

int helpCategory() {
    return helpState().current;
}

}  // namespace kit
