/*
 * Takes the sysop through the scanned list with one key per directory, then asks whether to write
 * the file. Both steps keep what is on display in one file-wide record, from which the resume
 * callback redraws. askDescriptions comes first: it resets that record and registers the callback,
 * which stays in force until offerSave has its answer.
 */
#include "tovlin/prompting.h"

#include <cctype>
#include <string>

#include "platform/dos/console.h"
#include "tovlin/generic_ctl.h"

namespace tovlin {
namespace {

namespace console = dos::console;

// std::toupper is defined only for EOF and unsigned char values, so just 1 to 127 go through it.
// Other key codes come back unchanged and can still be compared with the console's constants.
int upperKey(int key) {
    return key > 0 && key < 0x80 ? std::toupper(key) : key;
}

void writeAt(int column, int row, const char* text) {
    console::gotoXY(column, row);
    console::write(text);
}

// What the prompting screen shows, so that it can be drawn whole again after a stop.
struct Screen {
    int total = 0;
    int number = 0;
    std::string path;
    const char* question = "";
};
Screen screen;

void drawEntry() {
    console::gotoXY(5, 5);
    console::cprintf("Entry %4d of %5d", screen.number, screen.total);
    writeAt(5, 7, "Path: ");
    console::write(screen.path);
    console::clearToEndOfLine();
    writeAt(5, 8, "Desc: ");
    console::clearToEndOfLine();
}

// Keeps the pointer, not a copy, so the text must outlive the screen; the callers pass string
// literals.
void drawQuestion(const char* question) {
    screen.question = question;
    writeAt(5, 15, question);
    console::clearToEndOfLine();
}

void drawScreen() {
    console::clearScreen();
    writeAt(30, 1, "Enter Descriptions");
    console::gotoXY(35, 2);
    console::cprintf("%d Entries", screen.total);
    // The number is 0 until the first directory is offered, so the first drawing has the heading
    // but no entry.
    if (screen.number > 0) drawEntry();
    drawQuestion(screen.question);
}

}  // namespace

void askDescriptions(DirectoryList& list, int total) {
    screen = Screen{};
    screen.total = total;
    drawScreen();
    console::onResume(drawScreen);

    int number = 0;
    bool quit = false;
    forEachDirectory(list, [&](DirectoryNode& node) {
        // forEachDirectory cannot be stopped early, so after Q the remaining visits return at
        // once. Those nodes keep their paths and are still written on a save.
        if (quit) return;
        ++number;
        screen.number = number;
        screen.path = node.path;
        drawEntry();
        drawQuestion("S)kip, N)ext, D)escription, Q)uit ?");

        int key = upperKey(console::readKey());
        if (key == 'D') {
            drawQuestion("Enter Description...");
            // Column 11 is the first after the label: "Desc: " starts at 5 and takes 6 characters.
            console::gotoXY(11, 8);
            node.description = console::readLine(descriptionCapacity);
        } else if (key == 'Q' || key == console::keyEndOfInput) {
            quit = true;
        } else if (key == 'S') {
            // The empty path is the skip mark that writeGenericCtl looks for; the node itself
            // stays linked, so the walk can go on from it.
            node.path.clear();
        }
    });
}

SaveResult offerSave(const DirectoryList& list) {
    console::gotoXY(1, 15);
    console::clearToEndOfLine();
    drawQuestion("S)ave or A)bandon ?");
    int key = upperKey(console::readKey());
    console::onResume(nullptr);
    if (key == 'A' || key == console::keyEndOfInput) return SaveResult::abandoned;

    writeAt(5, 15, "Saving list as GENERIC.CTL");
    console::clearToEndOfLine();
    console::flush();
    return writeGenericCtl(list) ? SaveResult::saved : SaveResult::failed;
}

}  // namespace tovlin
