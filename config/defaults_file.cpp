#include "config/defaults_file.h"

#include "config/text_file.h"
#include "platform/dos/dos.h"

namespace config {

namespace {

struct TextLine {
    std::string Settings::*field;
    int limit;  // bytes of the reading buffer, terminator included
    const char* missing;
};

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
    std::string text;
    for (const TextLine& line : textLines) {
        text += settings.*line.field;
        text += "\r\n";
    }
    for (int number : {settings.bbsType, video.useBiosVideo, video.cgaSnow, video.monochrome}) {
        text += std::to_string(number);
        text += "\r\n";
    }
    int handle = dos::createFile(dosPath);
    if (handle < 0) return WriteResult::createFailed;
    if (afterCreate) afterCreate();
    bool wrote =
        dos::writeFile(handle, text.data(), text.size()) == static_cast<int64_t>(text.size());
    bool closed = dos::closeFile(handle);
    return wrote && closed ? WriteResult::written : WriteResult::writeFailed;
}

}  // namespace config
