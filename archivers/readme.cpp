// README, the first-run viewer: a file shown with $PAGER, else less.
#include <cstdlib>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

int readme(const Invocation& call) {
    if (call.archive.empty()) return usage(call.program, "file");
    std::string file = asOperand(call.archive);
    ToolRun onTerminal;
    onTerminal.terminal = true;
    const char* pager = std::getenv("PAGER");
    if (pager != nullptr && *pager != '\0') {
        if (findTool("sh").empty()) return toolMissing(call.program, "sh", "dash");
        // The pager setting is the user's own command; the file name stays a parameter.
        return runTool(call.program, {"sh", "-c", std::string(pager) + " \"$1\"", "sh", file},
                       onTerminal);
    }
    if (findTool("less").empty()) return toolMissing(call.program, "less", "less");
    return runTool(call.program, {"less", "--", call.archive}, onTerminal);
}

}  // namespace archivers
