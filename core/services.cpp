/*
 * Builds the table of callbacks through which the settings code reaches the main program. Each
 * closure that needs the Program holds it by reference, so it must outlive the table.
 */
#include "core/core.h"
#include "core/help_topics.h"

namespace core {

config::Services settingsServices(Program& p) {
    config::Services s;
    s.messageAndWait = [&p](const std::string& text) { return messageAndWait(p, text); };
    s.showStatus = [&p](const std::string& text) { showStatus(p, text); };
    s.promptWithDefault = [&p](int maxLength, const std::string& prompt, const std::string& title,
                               std::string& typed) {
        auto answer = promptWithDefault(p, maxLength, prompt, title, helpTempArea);
        // Called for its "Cancelled" text alone: Esc and an empty answer both return false and
        // leave typed unchanged.
        cancelledHere(p);
        if (answer) typed = *answer;
        return answer.has_value();
    };
    s.risingSweep = [&p] { risingSweep(p); };
    s.fallingSweep = [&p] { fallingSweep(p); };
    s.fatalExit = [&p](const std::string& text) { fatalExit(p, text); };
    s.programDirectory = [&p] { return p.programDirectory; };
    return s;
}

}  // namespace core
