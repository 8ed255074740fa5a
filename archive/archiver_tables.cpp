/*
 * Finds the command for an operation: archiverTable returns the table indexed by archive type,
 * while arcFamilyCommand takes a menu row and picks the operation's entry from it.
 */
#include "archive/archiver_tables.h"

namespace archive {

const ArchiverTable& archiverTable(ArchiverOperation operation) {
    switch (operation) {
        case ArchiverOperation::add:
            return addCommands;
        case ArchiverOperation::extract:
            return extractCommands;
        case ArchiverOperation::remove:
            return deleteCommands;
    }
    return extractCommands;
}

ArchiverCommand arcFamilyCommand(int row, ArchiverOperation operation) {
    // at() throws for a row outside 0 to 2, including a negative one, which the cast turns into a
    // huge index.
    const ArcFamilyRow& r = arcFamilyCommands.at(static_cast<size_t>(row));
    switch (operation) {
        case ArchiverOperation::add:
            return r.add;
        case ArchiverOperation::extract:
            return r.extract;
        case ArchiverOperation::remove:
            return r.remove;
    }
    return r.extract;
}

}  // namespace archive
