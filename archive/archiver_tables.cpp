/*
 * Finds the program and switch for an operation, in the type's own row or, for the ARC family, in
 * the row picked from its menu.
 */
#include "archive/archiver_tables.h"

#include "archive/archive_kinds.h"

namespace archive {

std::optional<ArchiverCommand> archiverCommand(ArchiveType type, ArchiverOperation operation) {
    const ArchiveKind* kind = archiveKind(type);
    if (!kind) return std::nullopt;
    switch (operation) {
        case ArchiverOperation::add:
            return kind->add;
        case ArchiverOperation::extract:
            return kind->extract;
        case ArchiverOperation::remove:
            return kind->remove;
    }
    return std::nullopt;
}

ArchiverCommand arcFamilyCommand(int row, ArchiverOperation operation) {
    // at() throws std::out_of_range for a row outside 0 to 2; -1 becomes a huge index and throws
    // too.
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
