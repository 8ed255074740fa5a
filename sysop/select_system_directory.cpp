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

// The first `cells` cells of a text, not padded.
std::string firstCells(const std::string& text, int cells) {
    int width = kit::displayWidth(text);
    return width <= cells ? text : kit::fitToCells(text, cells);
}

}  // namespace

std::string systemDirectoryLine(const BbsArea& area) {
    // "%-35s " and at most 35 cells of the name, cut to 70: a longer path is shown whole up
    // to there, and still picked whole.
    std::string line = area.path;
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
    style.borderAttr = 4;
    style.textAttr = kit::attrYellowOnBlack;
    style.barAttr = 127;
    style.firstItem = 0;
    style.onOpen = [] {
        kit::windowTitle("Select BBS System Directory", kit::titleCentre, kit::attrYellowOnBlack);
    };
    int chosen = kit::pickList(lines, style);
    core::fallingSweep(p);
    if (chosen == kit::pickNoWindow) {
        core::fatalExit(p, "\r\nError - Could not open a window...\r\n");
        return std::nullopt;
    }
    if (chosen < 0 || static_cast<size_t>(chosen) >= areas.size()) return std::nullopt;
    return areas[static_cast<size_t>(chosen)].path;
}

}  // namespace sysop
