// State of the help facility shared by its category operations and its window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kit/help.h"

namespace kit {

struct HelpState {
    bool started = false;
    std::string path;
    int key = 0;
    HelpAttributes attributes;
    std::function<void()> afterOpen;
    int current = 0;
    std::vector<int> stack;
};

HelpState& helpState();

}  // namespace kit
