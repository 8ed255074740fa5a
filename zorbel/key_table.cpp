/*
 * Maps a key press to the command that handles it. The helpers turn a character or a kit key into
 * rows of one constant table, and findBinding searches that table by the extended flag and the
 * code together. The caller gets a row back and can call its command with the Program, so binding
 * another key takes one more row and no change to the lookup.
 */
#include <cctype>

#include "archiving/archive_window.h"
#include "archiving/member_commands.h"
#include "core/command_line.h"
#include "core/screen_services.h"
#include "fileops/fileops.h"
#include "platform/kit/keys.h"
#include "sysop/sysop.h"
#include "zorbel/commands.h"

namespace core {

namespace {

// The letter must be upper case, because findBinding upper-cases what was typed before comparing;
// a row for 'c' would never match.
constexpr KeyBinding typed(char letter, Command command) {
    return {false, letter, command};
}
constexpr KeyBinding typed(kit::Key key, Command command) {
    return {false, kit::keyChar(key), command};
}
constexpr KeyBinding extended(kit::Key key, Command command) {
    return {true, kit::keyScan(key), command};
}

// Ordinary keys by character (letters upper case), extended keys by scan code. Each command is
// declared in the header of its subsystem.
constexpr KeyBinding bindings[] = {
    typed(kit::keyTab, switchCommand),
    typed(kit::keyEnter, enterCommand),
    typed('C', examineCommand),  // examine archive
    typed('D', driveCommand),
    typed('E', viewFileCommand),  // view file
    typed('M', maskCommand),
    typed('P', pathCommand),
    typed('R', rereadCommand),
    typed('S', sortByCommand),                // sort order of the window
    typed('T', archive::testArchiveCommand),  // test the archive
    typed('+', tagMatchingCommand),
    typed('-', untagMatchingCommand),
    typed('*', invertTagsCommand),
    typed('V', viewMemberCommand),            // view archive member
    extended(kit::keyAltW, tempAreaCommand),  // temporary work directory
    extended(kit::keyAltE, sysop::editDescriptionCommand),
    extended(kit::keyAltR, sysop::removeEntryCommand),
    extended(kit::keyAltO, dosShellCommand),  // DOS shell
    extended(kit::keyAltA, sysop::addEntryCommand),
    extended(kit::keyAltU, sysop::addMissingEntriesCommand),  // add what the list lacks
    extended(kit::keyAltS, sysop::sysopModeCommand),
    extended(kit::keyAltD, fileops::deleteFilesCommand),
    extended(kit::keyAltF, configurationCommand),  // configuration screen
    extended(kit::keyAltX, quitCommand),
    extended(kit::keyAltC, fileops::copyFilesCommand),
    extended(kit::keyAltV, setViewer),
    extended(kit::keyAltN, bellsCommand),
    extended(kit::keyAltM, fileops::moveFilesCommand),
    extended(kit::keyF2, archive::extractMembersCommand),
    extended(kit::keyF3, archive::addFilesCommand),
    extended(kit::keyF4, archive::deleteMembersCommand),
    extended(kit::keyF5, archive::transferMembersCommand),
    extended(kit::keyF6, archive::createArchiveCommand),
    extended(kit::keyF7, fileops::makeDirectoryCommand),
    extended(kit::keyF8, fileops::removeDirectoryCommand),
    extended(kit::keyF9, archive::renameFileCommand),
    extended(kit::keyHome, homeCommand),
    extended(kit::keyUp, upCommand),
    extended(kit::keyPgUp, pageUpCommand),
    extended(kit::keyEnd, endCommand),
    extended(kit::keyDown, downCommand),
    extended(kit::keyPgDn, pageDownCommand),
    extended(kit::keyIns, tagCommand),
    extended(kit::keyDel, untagAllCommand),
    extended(kit::keyShiftF6, archive::selfExtractingCommand),  // self-extracting file
};

}  // namespace

const KeyBinding* findBinding(bool extended, int key) {
    // A typed 'c' (99) becomes 'C' (67) and finds the row of examineCommand. Scan codes must skip
    // this step, since one between 97 and 122 would turn into the code of another key.
    if (!extended && key < 128) key = std::toupper(key);
    // Both fields must match, as a scan code can equal a character code. The first match wins, so
    // a second row for the same key would never run.
    for (const KeyBinding& binding : bindings)
        if (binding.extended == extended && binding.key == key) return &binding;
    // Null means the key is unbound; a found row stays valid for the whole run, since the table is
    // static.
    return nullptr;
}

void notBuilt(Program& p) {
    beep(p);
}

}  // namespace core
