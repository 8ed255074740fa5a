/*
 * Loops on readKey until a key answers; Enter and Esc are tested before the choices, so neither
 * can be taken as a choice.
 */
#include "platform/kit/choice_key.h"

#include "platform/kit/keys.h"
#include "platform/kit/sound.h"

namespace kit {

int readChoiceKey(std::string_view choices, int defaultChoice) {
    for (;;) {
        int key = readKey();
        if (key == keyEnter) return defaultChoice;
        if (key == keyEsc && escEnabled()) return 0;
        char ch = static_cast<char>(keyChar(key));
        if (ch != 0 && choices.find(ch) != std::string_view::npos) return ch;
        beep();
    }
}

}  // namespace kit
