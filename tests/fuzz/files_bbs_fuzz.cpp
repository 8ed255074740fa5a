// libFuzzer target: a FILES.BBS text into its entries and back. However odd the text, every
// line is written back as it was read, in its place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bbs/files_bbs_text.h"
#include "platform/dos/dos.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    sysop::isUtf8(text);
    const std::vector<std::string> lines = dos::splitTextLines(text);
    const sysop::ListText list = sysop::parseFilesBbs(lines);

    std::vector<std::string> written;
    for (const sysop::ListedEntry& entry : list.entries) {
        written.insert(written.end(), entry.lines.before.begin(), entry.lines.before.end());
        written.push_back(sysop::entryLine(entry.name, entry.description, entry.lines));
        written.insert(written.end(), entry.lines.continuation.begin(),
                       entry.lines.continuation.end());
    }
    written.insert(written.end(), list.trailing.begin(), list.trailing.end());
    if (written != lines) __builtin_trap();
    return 0;
}
