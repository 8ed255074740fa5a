/*
 * Reads and writes the settings as plain text, one value per line: eight texts, then four numbers.
 * One table drives both directions for the texts, so their order cannot drift apart; the numbers
 * are listed separately in each function and must keep the same order in both.
 */
#include "config/defaults_file.h"

#include <vector>

#include "config/text_file.h"
#include "platform/dos/dos.h"

namespace config {

namespace {

struct TextLine {
    std::string Settings::*field;
    int limit;  // bytes of the reading buffer, terminator included
    const char* missing;
};

// A row's position here is its line in the file, so moving or inserting one misreads files already
// saved. The limit of 75 leaves 74 characters for the description.
constexpr TextLine textLines[] = {
    {&Settings::viewerCommand, 60, ""}, {&Settings::tempPath, 80, ""},
    {&Settings::leftStartPath, 80, ""}, {&Settings::rightStartPath, 80, ""},
    {&Settings::bbsPath, 80, ""},       {&Settings::defaultDescription, 75, ""},
    {&Settings::autosave, 5, "N"},      {&Settings::returnToStartPath, 5, "N"},
};

}  // namespace

bool readDefaultsFile(const std::string& dosPath, Settings& settings, VideoNumbers& video) {
    TextFile file;
    if (!openTextFile(dosPath, file)) return false;
    for (const TextLine& line : textLines) {
        std::string& field = settings.*line.field;
        field = line.missing;
        readSettingLine(field, line.limit, file);
    }
    int* numbers[] = {&settings.bbsType, &video.useBiosVideo, &video.cgaSnow, &video.monochrome};
    for (int* number : numbers) {
        *number = 0;
        readSettingNumber(file, *number);
    }
    closeTextFile(file);
    return true;
}

WriteResult writeDefaultsFile(const std::string& dosPath, const Settings& settings,
                              const VideoNumbers& video, const std::function<void()>& afterCreate) {
    std::vector<std::string> lines;
    for (const TextLine& line : textLines) lines.push_back(settings.*line.field);
    for (int number : {settings.bbsType, video.useBiosVideo, video.cgaSnow, video.monochrome})
        lines.push_back(std::to_string(number));
    if (afterCreate) afterCreate();
    // A new file renamed over the old one: a full disk must not leave a half-written file in
    // place of good settings.
    if (dos::writeTextLines(dosPath, lines)) return WriteResult::written;
    // Asked straight after the failed write, before another dos call can replace the error.
    return dos::lastError() == dos::errPathNotFound ? WriteResult::createFailed
                                                    : WriteResult::writeFailed;
}

}  // namespace config
