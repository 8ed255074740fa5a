/*
 * Splits a key code: lastKey holds the scan code when lastKeyExtended, else the character.
 */
#include "core/program.h"
#include "platform/kit/kit.h"

namespace core {

int readCommandKey(Program& p) {
    int key = kit::readKey();
    p.lastKeyExtended = kit::keyExtended(key);
    p.lastKey = p.lastKeyExtended ? kit::keyScan(key) : kit::keyChar(key);
    return key;
}

}  // namespace core
