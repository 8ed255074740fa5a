// P in sysop mode: a file area picked from the area list.
#include "core/core.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"
#include "platform/kit/pick_list.h"
#include "sysop/sysop.h"

namespace sysop {

namespace {

constexpr int pathCells = 35;
constexpr int nameCells = 35;
constexpr int lineCells = 70;
// In front of an area that no mapped drive holds: it is listed, and refused when picked.
const std::string offDriveMark = "[no drive] ";

// The first `cells` cells of a text, not padded.
std::string firstCells(const std::string& text, int cells) {
    int width = kit::displayWidth(text);
    return width <= cells ? text : kit::fitToCells(text, cells);
}

}  // namespace

std::string systemDirectoryLine(const BbsArea& area) {
    // "%-35s " and at most 35 cells of the name, cut to 70: a longer path is shown whole up
    // to there, and still picked whole.
    std::string line = area.onDrive ? area.path : offDriveMark + area.path;
    int width = kit::displayWidth(line);
    if (width < pathCells) line.append(static_cast<size_t>(pathCells - width), ' ');
    line += ' ';
    line += firstCells(area.name, nameCells);
    return firstCells(line, lineCells);
}

std::optional<std::string> selectSystemDirectory(core::Program& p) {
    const std::vector<BbsArea>& areas = p.sysop.areaList;
    if (areas.empty()) return std::nullopt;
    std::vector<std::string> lines;
    lines.reserve(areas.size());
    for (const BbsArea& area : areas) lines.push_back(systemDirectoryLine(area));

    core::showStatus(p, "Select system directory");
    core::risingSweep(p);
    kit::PickListStyle style;
    style.top = 5;
    style.left = 2;
    style.bottom = 17;
    style.right = 77;
    style.boxStyle = kit::boxDoubleVertical;
    style.borderAttr = kit::attrRedOnBlack;
    style.textAttr = kit::attrYellowOnBlack;
    style.barAttr = kit::attrWhiteOnGrey;
    style.firstItem = 0;
    style.onOpen = [] {
        kit::windowTitle("Select BBS System Directory", kit::titleCentre, kit::attrYellowOnBlack);
    };
    while (true) {
        int chosen = kit::pickList(lines, style);
        if (chosen == kit::pickNoWindow) {
            core::fallingSweep(p);
            core::fatalExit(p, "\r\nError - Could not open a window...\r\n");
            return std::nullopt;
        }
        if (chosen < 0 || static_cast<size_t>(chosen) >= areas.size()) break;
        const BbsArea& area = areas[static_cast<size_t>(chosen)];
        if (area.onDrive) {
            core::fallingSweep(p);
            return area.path;
        }
        // Its text is no DOS path: taken as one, it would name some other directory.
        core::messageAndWait(p, "That area is on no mapped drive...press any key");
        core::showStatus(p, "Select system directory");
        style.firstItem = chosen;
    }
    core::fallingSweep(p);
    return std::nullopt;
}

}  // namespace sysop
