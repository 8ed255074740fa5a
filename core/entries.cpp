// A window's entries: the records, their names and, in sysop mode, their FILES.BBS fields.
#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/kit.h"

namespace core {

namespace {

// The store is made with the first name added; releasing a window's entries drops it, and
// entryName then gives an empty name.
dos::NameStore& namesOf(FileWindow& fw) {
    if (!fw.names) fw.names = std::make_shared<dos::NameStore>();
    return *fw.names;
}

}  // namespace

std::string_view entryName(const FileWindow& fw, const FileEntry& entry) {
    if (!fw.names) return {};
    return fw.names->view(entry.nameAt, entry.nameLength);
}

std::string_view entryName(const FileWindow& fw, int index) {
    return entryName(fw, fw.entries[static_cast<size_t>(index)]);
}

std::string dateText(const FileEntry& entry) {
    // Both marker times are caught before unpacking, as they are not times of day.
    if (entry.time == missingTime) return "Missing";
    if (entry.time == noTime) return "";
    const dos::DosDateTime when = dos::unpackDateTime(entry.date, entry.time);
    // Two year digits in every century, so the text keeps its eight characters.
    return kit::formatText("%02d-%02d-%02d", when.month, when.day, when.year % 100);
}

std::string timeText(const FileEntry& entry) {
    if (entry.time == missingTime || entry.time == noTime) return "";
    const dos::DosDateTime when = dos::unpackDateTime(entry.date, entry.time);
    return kit::formatText("%02d:%02d:%02d", when.hour, when.minute, when.second);
}

// The name goes into the window's store, and its place there overwrites the name fields `facts`
// came with. lastIndex is left to the caller.
int appendEntry(FileWindow& fw, std::string_view name, const FileEntry& facts) {
    const dos::NameRef ref = namesOf(fw).add(name);
    fw.entries.push_back(facts);
    fw.entries.back().nameAt = ref.at;
    fw.entries.back().nameLength = ref.length;
    // Once list fields are in use they grow with the entries, so one index serves both; otherwise
    // they stay empty.
    if (!fw.listFields.empty()) fw.listFields.resize(fw.entries.size());
    return static_cast<int>(fw.entries.size()) - 1;
}

// The name itself stays in the store, so the nameAt of the other entries still holds. Cursor and
// lastIndex are left to the caller.
void eraseEntry(FileWindow& fw, int index) {
    const auto at = static_cast<size_t>(index);
    fw.entries.erase(fw.entries.begin() + index);
    if (at < fw.listFields.size()) fw.listFields.erase(fw.listFields.begin() + index);
}

// Makes the fields on first use. The reference holds only until the vector is resized again, as
// appendEntry may do.
ListFields& listFields(FileWindow& fw, int index) {
    if (fw.listFields.size() < fw.entries.size()) fw.listFields.resize(fw.entries.size());
    return fw.listFields[static_cast<size_t>(index)];
}

const std::string& entryDescription(const FileWindow& fw, int index) {
    static const std::string none;
    // A negative index becomes a huge size_t here, so it too yields the shared empty string.
    const auto at = static_cast<size_t>(index);
    return at < fw.listFields.size() ? fw.listFields[at].description : none;
}

}  // namespace core
