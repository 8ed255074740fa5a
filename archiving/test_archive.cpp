// T: the archive at a window's cursor tested by its archiver program, which checks every member
// against its CRC; its output shown as the other archiver commands show it.
#include <string>

#include "archive/archive.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/file_window.h"
#include "core/program.h"
#include "core/screen_services.h"

namespace archive {

namespace {

struct TestCommand {
    ArchiveType type;
    const char* program;
    const char* commandSwitch;
};

// The archiver programs' own test switches. ARC tests PAK archives too.
constexpr TestCommand testCommands[] = {
    {ArchiveType::Zip, "PKUNZIP", "-t"}, {ArchiveType::Lzh, "LHARC", "T"},
    {ArchiveType::ArcPak, "ARC", "T"},   {ArchiveType::Zoo, "ZOO", "-test"},
    {ArchiveType::Arj, "ARJ", "t"},      {ArchiveType::Rar, "RAR", "t"},
};

const TestCommand* testCommandFor(ArchiveType type) {
    for (const TestCommand& command : testCommands)
        if (command.type == type) return &command;
    return nullptr;
}

// The last word stays in the status line until the next key.
void holdStatus(core::Program& p, const std::string& text) {
    core::showStatus(p, text);
    p.statusHeld = true;
}

}  // namespace

void testArchive(core::Program& p, int window) {
    const core::FileWindow& fw = core::window(p, window);
    const std::string name = cursorEntryName(fw);
    if (name.empty() || core::isDirectory(fw.entries[static_cast<size_t>(fw.cursor)])) {
        core::beep(p);
        return;
    }
    const std::string full = cursorFullName(fw);
    int32_t offset = 0;
    const ArchiveType type = detectArchiveType(full, offset, core::archiveServices(p));
    if (type == ArchiveType::none) {
        core::messageAndWait(p, name + " is no archive of a kind zorbel knows...press any key");
        return;
    }
    const TestCommand* command = testCommandFor(type);
    if (command == nullptr) {
        core::messageAndWait(p, std::string("No archiver program tests ") +
                                    archiveHeaderLabel(type) + " archives...press any key");
        return;
    }
    ArgumentVector args;
    ArgumentsRelease release(p, args);
    if (!setCommandArguments(p, args, command->program, command->commandSwitch, full)) return;
    core::showStatus(p, "Testing " + name + "...");
    const int status = runArchiver(p, args);
    if (status < 0) {
        reportStartError(p);
        return;
    }
    if (status == 0)
        holdStatus(p, "Every member of " + name + " tested OK");
    else {
        core::beep(p);
        holdStatus(p, "Not every member of " + name + " tested OK: see the archiver's report");
    }
}

}  // namespace archive
