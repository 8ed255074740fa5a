// The ncurses backend. Private to platform/kit.
#pragma once

#include <memory>
#include <string>

#include "platform/kit/state.h"

namespace kit::detail {

// A backend on a terminal, or nullptr when it cannot be used (not a tty, unknown or too
// simple a terminal type, fewer than 80x25 cells); then nothing was sent to it, and `why`
// says what is wrong in one line.
std::unique_ptr<Backend> makeTerminalBackend(int inFd, int outFd, const char* termName,
                                             int& adapter, int& mode, std::string& why);

}  // namespace kit::detail
