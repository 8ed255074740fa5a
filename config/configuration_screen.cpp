/*
 * Lets the user edit the program's settings on one form, then pick a BBS type from a list, and
 * puts the results into effect. The form writes straight into the caller's Settings and into a
 * temporary set of video answers, which are read from the window kit at the start and handed back
 * to it at the end. Leaving the form with Esc skips the write to disk, but the BBS choice, the
 * tidying of the texts and the video step still run. Saving has to come last, because it stores
 * what those steps leave behind.
 */
#include <string>
#include <vector>

#include "config/settings.h"
#include "config/video_choices.h"
#include "platform/kit/choice_key.h"
#include "platform/kit/form.h"
#include "platform/kit/help.h"
#include "platform/kit/keys.h"
#include "platform/kit/palette.h"
#include "platform/kit/pick_list.h"
#include "platform/kit/screen.h"
#include "platform/kit/video.h"
#include "platform/kit/window.h"

namespace config {

namespace {

constexpr int labelAttr = kit::attrBrownOnBlack;
constexpr int formAttr = kit::attrCyanOnBlack;
constexpr int questionAttr = kit::attrWhiteOnCyan;
constexpr const char* windowFailure = "\r\nMemory allocation failure in window...\r\n";

// The one-character answers of the video choices, which are no settings of their own.
struct VideoAnswers {
    std::string monochrome;
    std::string bios;
    std::string snow;
};

// One line of the form. The buffer points into the Settings or VideoAnswers given to fieldRows, so
// both must outlive the form that edits them.
struct FieldRow {
    const char* label;
    int labelRow;
    int row, col;
    std::string pattern;
    kit::Conversion conversion;
    int helpCategory;
    std::string* buffer;
};

// Path labels stand on the row above their field, the others on the same row. The Y/N labels are
// 39 characters written from column 1, so their fields start at column 40; a label of another
// length would leave a gap or be overwritten.
std::vector<FieldRow> fieldRows(Settings& s, VideoAnswers& v) {
    const std::string path(50, 'F');
    const auto upper = kit::Conversion::upper;
    return {
        // Command names are case-sensitive here, so the viewer keeps the case typed.
        {"File Viewer:", 1, 1, 16, std::string(15, 'F'), kit::Conversion::none, 101,
         &s.viewerCommand},
        {"Temporary Work Directory Path:", 2, 3, 1, path, upper, 102, &s.tempPath},
        {"Default left window startup drive/path:", 4, 5, 1, path, upper, 103, &s.leftStartPath},
        {"Default right window startup drive/path:", 6, 7, 1, path, upper, 104, &s.rightStartPath},
        {"Sysop mode: Path to BBS system files:", 8, 9, 1, path, upper, 105, &s.bbsPath},
        {"Sysop mode: Default description:", 10, 11, 1, std::string(60, '*'), kit::Conversion::none,
         111, &s.defaultDescription},
        {"Force monochrome (Y/N):................", 13, 13, 40, "Y", upper, 106, &v.monochrome},
        {"Use BIOS Video (Y/N):..................", 14, 14, 40, "Y", upper, 107, &v.bios},
        {"CGA Snow Suppression (Y/N):............", 15, 15, 40, "Y", upper, 108, &v.snow},
        {"Autosave defaults on exit (Y/N):.......", 16, 16, 40, "Y", upper, 109, &s.autosave},
        {"Return to startup path on exit (Y/N):..", 17, 17, 40, "Y", upper, 110,
         &s.returnToStartPath},
    };
}

// Gives the capital letter that answeredYes looks for; a small y would count as no.
std::string yesNo(bool on) {
    return on ? "Y" : "N";
}

void setFirstRunDefaults(Settings& s) {
    s.viewerCommand = "README";
    s.autosave = "N";
    s.returnToStartPath = "N";
    s.leftStartPath.clear();
    s.rightStartPath.clear();
    s.tempPath.clear();
    s.bbsPath.clear();
    s.defaultDescription.clear();
    s.bbsType = bbsNone;
}

// The question window, with its default answer Y in yellow and the cursor on it.
int openQuestion(const std::string& question, const Services& services) {
    int window =
        kit::openCentredWindow({9, 24, 13, 57}, kit::boxSingle, questionAttr, questionAttr);
    if (window < 0) {
        services.fatalExit(windowFailure);
        return -1;
    }
    // The escape is split from the A because a hex escape takes in every hex digit that follows,
    // and A is one. The closing backspace puts the cursor back on the Y.
    kit::windowPuts("\n" + question +
                    "\x1b"
                    "A\x3eY\b");
    // Keys typed before the question appeared must not answer it.
    kit::discardTypeAhead();
    return window;
}

// Esc on the first run, after something was typed: the settings would be lost with no file
// behind them. Y keeps them as accepted, N drops them, Esc goes back to the form.
enum class EscAnswer { save, drop, edit };

EscAnswer askSaveOnEsc(const Services& services) {
    int window = openQuestion("Save these settings (Y/n)? ", services);
    // With no window there is no answer to read, so the caller leaves the form as if N had been
    // pressed.
    if (window < 0) return EscAnswer::drop;
    int answer = kit::readChoiceKey("YyNn", 'Y');
    kit::closeWindow(window);
    if (answer == 'Y' || answer == 'y') return EscAnswer::save;
    if (answer == 'N' || answer == 'n') return EscAnswer::drop;
    return EscAnswer::edit;
}

// Runs the form until it is accepted (true) or left with Esc (false).
bool editSettings(Settings& settings, VideoAnswers& answers, const Services& services,
                  bool firstRun) {
    // Each pass builds a new form from the same strings, so an answer other than Y to the closing
    // question brings the fields up again for correction.
    for (;;) {
        // Where the keys of the form are told; Enter alone only moves on.
        services.showStatus(
            "Enter: next field  Enter on last/Ctrl-J: accept  Esc: leave  F1: help");
        kit::Form form = kit::beginForm(formAttr, formAttr);
        for (const FieldRow& f : fieldRows(settings, answers)) {
            kit::writeAt(f.labelRow, 1, labelAttr, f.label);
            kit::addFormField(form, f.row, f.col, *f.buffer, f.pattern, f.conversion,
                              f.helpCategory);
        }
        if (kit::runForm(form) == kit::formCancelled) {
            // Esc leaves at once when the settings were loaded earlier or nothing was typed.
            if (!firstRun || !form.edited) return false;
            EscAnswer answer = askSaveOnEsc(services);
            if (answer == EscAnswer::drop) return false;
            if (answer == EscAnswer::save) {
                // Esc ended the form, so the typed values have to be copied to their strings here;
                // this path then skips the closing question.
                kit::keepFormValues(form);
                return true;
            }
            kit::keepFormValues(form);  // back to the form with what was typed
            continue;
        }
        int question = openQuestion("Is this information correct? ", services);
        if (question < 0) return false;
        int answer = kit::readChoiceKey("YyNn", 'Y');
        kit::closeWindow(question);
        if (answer == 'Y' || answer == 'y') return true;
    }
}

void chooseBbsType(Settings& settings, const Services& services) {
    // Without a path to the BBS files a type has no use, so it is reset and no list is shown.
    if (isBlank(settings.bbsPath)) {
        settings.bbsType = bbsNone;
        return;
    }
    services.showStatus("Select BBS Type");
    std::vector<std::string> names(std::begin(bbsTypeNames), std::end(bbsTypeNames));
    kit::PickListStyle style;
    // With nine names the frame runs from row 5 to row 15 and the names fill rows 6 to 14.
    style.top = 5;
    style.left = 34;
    // Every type in view at once, one row each inside the frame.
    style.bottom = style.top + static_cast<int>(names.size()) + 1;
    style.right = -1;
    style.boxStyle = kit::boxDoubleVertical;
    style.borderAttr = kit::attrRedOnBlack;
    style.textAttr = kit::attrYellowOnBlack;
    style.barAttr = kit::attrWhiteOnGrey;
    // The stored number may lie outside the list; the bar then starts on the first name. The
    // position in the list is itself the BbsType value, so both must keep the same order.
    bool known = settings.bbsType >= 0 && settings.bbsType < static_cast<int>(names.size());
    style.firstItem = known ? settings.bbsType : 0;
    int chosen = kit::pickList(names, style);
    // A negative result means nothing was picked, and the earlier type stays.
    if (chosen >= 0) settings.bbsType = chosen;
}

void normaliseSettings(Settings& s) {
    trimWhiteSpace(s.viewerCommand);
    trimWhiteSpace(s.defaultDescription);
    normalisePath(s.tempPath);
    normalisePath(s.leftStartPath);
    normalisePath(s.rightStartPath);
    normalisePath(s.bbsPath);
}

// The snow answer counts only on a CGA adapter, where it is applied after the BIOS answer.
void applyVideoAnswers(const VideoAnswers& v) {
    kit::setVideoMethod(answeredYes(v.bios) ? bios : direct);
    if (kit::adapterCode() == kit::adapterCga)
        kit::setVideoMethod(answeredYes(v.snow) ? snowFree : direct);
    kit::setVideoMethod(answeredYes(v.monochrome) ? mappingOn : mappingOff);
}

}  // namespace

void configurationScreen(Settings& settings, const Services& services, bool firstRun) {
    kit::HelpCategoryScope help;
    services.risingSweep();
    int window = kit::openCentredWindow({2, 5, 22, 67}, kit::boxDouble, formAttr, formAttr);
    if (window < 0) {
        services.fatalExit(windowFailure);
        return;
    }
    kit::windowTitle("[ Zorbel Configuration Options ]", kit::titleCentre, formAttr);
    // Must come before the form is built, since the form shows what these strings hold.
    if (firstRun) setFirstRunDefaults(settings);
    // The values follow the member order of VideoAnswers: monochrome, BIOS, snow.
    VideoAnswers answers{yesNo(kit::monochromeMapping()), yesNo(kit::useBiosVideo()),
                         yesNo(kit::cgaSnow())};
    kit::showCursor();
    bool accepted = editSettings(settings, answers, services, firstRun);
    kit::closeWindow(window);
    kit::hideCursor();
    services.fallingSweep();
    chooseBbsType(settings, services);
    normaliseSettings(settings);
    applyVideoAnswers(answers);
    // saveDefaults takes the video numbers from the kit, not from the answers, so they must have
    // been applied by now.
    if (accepted) saveDefaults(settings, services);
}

}  // namespace config
