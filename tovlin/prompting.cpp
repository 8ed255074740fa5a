#include "tovlin/prompting.h"

#include <cctype>

#include "platform/dos/console.h"
#include "tovlin/generic_ctl.h"

namespace tovlin {
namespace {

namespace console = dos::console;

int upperKey(int key) {
    return key > 0 && key < 0x80 ? std::toupper(key) : key;
}

void writeAt(int column, int row, const char* text) {
    console::gotoXY(column, row);
    console::write(text);
}

}  // namespace

void askDescriptions(DirectoryList& list, int total) {
    console::clearScreen();
    writeAt(30, 1, "Enter Descriptions");
    console::gotoXY(35, 2);
    console::cprintf("%d Entries", total);

    int number = 0;
    bool quit = false;
    forEachDirectory(list, [&](DirectoryNode& node) {
        if (quit) return;
        ++number;
        console::gotoXY(5, 5);
        console::cprintf("Entry %4d of %5d", number, total);
        writeAt(5, 7, "Path: ");
        console::write(node.path);
        console::clearToEndOfLine();
        writeAt(5, 8, "Desc: ");
        console::clearToEndOfLine();
        writeAt(5, 15, "S)kip, N)ext, D)escription, Q)uit ?");
        console::clearToEndOfLine();

        int key = upperKey(console::readKey());
        if (key == 'D') {
            writeAt(5, 15, "Enter Description...");
            console::clearToEndOfLine();
            console::gotoXY(11, 8);
            node.description = console::readLine(descriptionCapacity);
        } else if (key == 'Q' || key == console::keyEndOfInput) {
            quit = true;
        } else if (key == 'S') {
            node.path.clear();
        }
    });
}

SaveResult offerSave(const DirectoryList& list) {
    console::gotoXY(1, 15);
    console::clearToEndOfLine();
    writeAt(5, 15, "S)ave or A)bandon ?");
    int key = upperKey(console::readKey());
    if (key == 'A' || key == console::keyEndOfInput) return SaveResult::abandoned;

    writeAt(5, 15, "Saving list as GENERIC.CTL");
    console::clearToEndOfLine();
    console::flush();
    return writeGenericCtl(list) ? SaveResult::saved : SaveResult::failed;
}

}  // namespace tovlin
