// The answer to a one-key question such as "Is this information correct? ".
#pragma once

#include <string_view>

namespace kit {

// Reads keys until one of `choices` arrives and returns its character. Enter gives
// `defaultChoice`; Esc (when Esc is on) gives 0; any other key rings the bell.
int readChoiceKey(std::string_view choices, int defaultChoice);

}  // namespace kit
