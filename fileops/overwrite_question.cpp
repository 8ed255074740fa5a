// The question before a copy or move replaces a file of the same name.
#include "core/core.h"
#include "fileops/fileops.h"
#include "platform/kit/kit.h"

namespace fileops {

namespace {

// The answer a key gives, or none for a key that answers nothing.
bool answerOf(int key, char& answer) {
    char c = static_cast<char>(kit::keyChar(key));
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    switch (c) {
        case 'O':  // overwrite this one
        case 'S':  // skip this one
        case 'A':  // overwrite this one and every later one
        case 'N':  // skip this one and every later one
        case 'W':  // newer only, from this one on
            answer = c;
            return true;
        default:
            return false;
    }
}

}  // namespace

Replace replaceExisting(core::Program& p, const std::string& name, bool sourceNewer,
                        ReplaceRule& rule) {
    if (rule == ReplaceRule::ask) {
        core::showStatus(p, name + " exists: Overwrite, Skip, All, None, Newer only?");
        char answer = 0;
        for (;;) {
            int key = kit::readKey();
            if (key == kit::keyEsc) return Replace::cancel;
            if (answerOf(key, answer)) break;
            core::beep(p);
        }
        switch (answer) {
            case 'O':
                return Replace::yes;
            case 'S':
                return Replace::no;
            case 'A':
                rule = ReplaceRule::all;
                break;
            case 'N':
                rule = ReplaceRule::none;
                break;
            default:
                rule = ReplaceRule::newer;
                break;
        }
    }
    switch (rule) {
        case ReplaceRule::all:
            return Replace::yes;
        case ReplaceRule::none:
            return Replace::no;
        default:
            return sourceNewer ? Replace::yes : Replace::no;
    }
}

}  // namespace fileops
