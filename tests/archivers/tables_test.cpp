// Every program and switch zorbel's archiver tables name is one of these programs and a switch
// it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_kinds.h"
#include "tests/archivers/archiver_run.h"

namespace archivers_test {
namespace {

// Gathers program and switch pairs from the archiver tables, then runs each against an archive
// that does not exist. Status 2 or a usage text would mean the program does not know the switch,
// while status 0 would mean it claims success with nothing to work on, so any other failure is the
// expected result.
TEST(ArchiverTables, EveryProgramAndSwitchIsTaken) {
    std::vector<std::pair<std::string, std::string>> commands;
    for (const archive::ArchiveKind& kind : archive::archiveKinds()) {
        for (const auto& command : {kind.add, kind.extract, kind.remove}) {
            // A kind may lack a command or name no program for it; neither gives anything to run.
            if (command && !command->program.empty())
                commands.emplace_back(command->program, command->commandSwitch);
        }
    }
    for (const archive::ArcFamilyRow& row : archive::arcFamilyCommands) {
        for (const archive::ArchiverCommand& command : {row.add, row.extract, row.remove})
            commands.emplace_back(command.program, command.commandSwitch);
    }
    for (const archive::ArchiveKind& kind : archive::archiveKinds()) {
        std::string_view maker = kind.sfxProgram;
        if (maker.empty()) continue;
        // The switch, if there is one, follows the first blank. Without a blank, substr(0, npos)
        // takes the whole text as the program and the switch stays empty.
        size_t blank = maker.find(' ');
        commands.emplace_back(maker.substr(0, blank),
                              blank == std::string_view::npos ? "" : maker.substr(blank + 1));
    }
    for (const auto& [program, command] : commands) {
        SCOPED_TRACE(program + " " + command);
        Sandbox box;
        std::string here = box.directory("w");
        std::vector<std::string> arguments;
        // A command without a switch gets the archive name alone, with no member after it.
        if (!command.empty()) arguments.push_back(command);
        arguments.push_back("NONE.ARC");
        if (!command.empty()) arguments.push_back("MEMBER.TXT");
        Outcome r = archiver(program, arguments, here);
        EXPECT_NE(r.status, 2) << r.output;
        EXPECT_EQ(r.output.find("usage:"), std::string::npos) << r.output;
        EXPECT_NE(r.status, 0) << "nothing to work on, yet success: " << r.output;
    }
}

}  // namespace
}  // namespace archivers_test
