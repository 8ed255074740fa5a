// The selection loop of the archive contents window: five rows of the listing, a highlight,
// member tags and the room their names take on the command line.
#include <algorithm>
#include <optional>

#include "archiving/archive_window.h"
#include "core/core.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"

namespace core {

namespace {

constexpr int memberAttr = kit::attrYellowOnBlack;
constexpr int highlightAttr = kit::attrBlackOnGrey;

struct Selection {
    int count = 0;       // lineCount
    int top = 0;         // index on the first row
    int row = 0;         // highlighted row, 0..4
    int lastShown = 0;   // index on the bottom row; may be count (a blank row)
    int roomUsed = 0;    // tagged names, each with its blank
    int pageRows = 5;    // rows of the list area
    int nameWidth = 12;  // the name column: as wide as the longest name needs, if there is room
    int current() const { return top + row; }
};

// One row of the list: the tag byte and the report line, from column 1. A name longer than
// twelve cells, which the report puts on a row of its own, is cut visibly (eleven cells and
// '~') so that every member keeps one row and its figures.
std::string memberRow(const Program& p, int index, int nameWidth) {
    const archive::ArchiveListing& listing = p.listing;
    const archive::MemberRecord& member = listing.members[static_cast<size_t>(index)];
    std::string row(1, static_cast<char>(listing.memberTags[static_cast<size_t>(index)]));
    row += listNameField(archive::shownName(member.storedName), nameWidth);
    row += "  ";
    row += archive::reportFigures(member);
    return row;
}

// Draws member `index` on `row`, or blanks the row when the index is past the last member.
void drawMember(const Program& p, const Selection& s, int row, int index, bool highlighted) {
    std::string blank(static_cast<size_t>(kit::windowCols()), ' ');
    kit::writeAt(row, 0, memberAttr, blank);
    if (index < 0 || index >= p.listing.lineCount()) return;
    kit::writeAt(row, 1, highlighted ? highlightAttr : memberAttr,
                 memberRow(p, index, s.nameWidth));
}

void drawPage(const Program& p, const Selection& s) {
    for (int r = 0; r < s.pageRows; ++r) drawMember(p, s, r, s.top + r, false);
}

void highlight(const Program& p, const Selection& s, bool on) {
    drawMember(p, s, s.row, s.current(), on);
}

void home(const Program& p, Selection& s) {
    s.top = 0;
    s.lastShown = std::min(s.pageRows - 1, s.count - 1);
    s.row = 0;
    drawPage(p, s);
}

void end(const Program& p, Selection& s) {
    s.lastShown = s.count - 1;
    s.top = std::max(s.lastShown - (s.pageRows - 1), 0);
    s.row = std::min(s.pageRows - 1, s.count - 1);
    drawPage(p, s);
}

void pageUp(const Program& p, Selection& s) {
    if (s.top == 0) return;
    s.top = std::max(s.top - s.pageRows, 0);
    s.lastShown = s.top + s.pageRows - 1;
    s.row = 0;
    drawPage(p, s);
}

void pageDown(const Program& p, Selection& s) {
    if (s.lastShown >= s.count - 1) return;
    s.lastShown = std::min(s.lastShown + s.pageRows, s.count);
    s.top = s.lastShown - (s.pageRows - 1);
    s.row = 0;
    drawPage(p, s);
}

void down(const Program& p, Selection& s) {
    if (s.row + 1 > s.pageRows - 1) {
        if (s.lastShown >= s.count - 1) return;
        highlight(p, s, false);
        kit::scrollWindowUp(1);
        ++s.top;
        ++s.lastShown;
    } else {
        highlight(p, s, false);
        ++s.row;
    }
    if (s.current() >= s.count) s.row = 0;  // the highlight wraps to the page's first row
}

void up(const Program& p, Selection& s) {
    if (s.row > 0) {
        highlight(p, s, false);
        --s.row;
    } else {
        if (s.top == 0) return;
        highlight(p, s, false);
        kit::scrollWindowDown(1);
        --s.top;
        --s.lastShown;
    }
    // Never past the last member.
    if (s.current() >= s.count) s.row = std::max(s.count - 1 - s.top, 0);
}

void toggleMemberTag(Program& p, Selection& s) {
    archive::ArchiveListing& listing = p.listing;
    size_t m = static_cast<size_t>(s.current());
    int room = static_cast<int>(listing.memberNames[m].size()) + 1;
    if (listing.memberTags[m] == archive::memberTagged) {
        listing.memberTags[m] = archive::memberUntagged;
        --listing.taggedMemberCount;
        s.roomUsed -= room;
    } else {
        listing.memberTags[m] = archive::memberTagged;
        ++listing.taggedMemberCount;
        s.roomUsed += room;
    }
    drawMemberStatus(p, s.roomUsed);
}

void untagAllMembers(Program& p, Selection& s) {
    std::fill(p.listing.memberTags.begin(), p.listing.memberTags.end(), archive::memberUntagged);
    p.listing.taggedMemberCount = 0;
    s.roomUsed = 0;
    drawMemberStatus(p, 0);
    kit::pushKey(kit::keyHome);
}

// Twelve cells as the report's heading has them; wider only for longer names, as far as the
// screen's width allows.
int memberNameWidth(const Program& p) {
    int widest = 12;
    for (const archive::MemberRecord& member : p.listing.members)
        widest = std::max(widest, kit::displayWidth(archive::shownName(member.storedName)));
    return std::min(widest, p.geometry.memberNameWidth);
}

// The header's titles over the name column's width.
void fitHeader(Program& p, const Selection& s) {
    if (p.listingNameCells == s.nameWidth) return;
    p.listingNameCells = s.nameWidth;
    drawListingHeader(p);
}

// After a resize: the page takes the list area's rows, and the current member stays shown.
void fitPage(Program& p, Selection& s) {
    s.pageRows = p.geometry.memberRows;
    s.nameWidth = memberNameWidth(p);
    p.listingNameCells = s.nameWidth;
    const int current = s.current();
    if (s.row > s.pageRows - 1) {
        s.row = s.pageRows - 1;
        s.top = current - s.row;
    }
    s.lastShown = std::min(s.top + s.pageRows - 1, s.count - 1);
}

void redrawSelection(Program& p, Selection& s) {
    fitPage(p, s);
    drawPage(p, s);
    highlight(p, s, true);
}

// While the selection runs, a resize draws the page again through this. A chosen member's
// page stays on screen under what runs next (a prompt, a question, the viewer), so it keeps
// its own copy of the selection and is laid out again until the view area is cleared.
struct ViewAreaRedraw {
    Program& p;
    std::optional<Selection> chosen;
    ViewAreaRedraw(Program& program, Selection& s) : p(program) {
        p.redrawViewArea = [&program, &s] { redrawSelection(program, s); };
    }
    ~ViewAreaRedraw() {
        if (!chosen) {
            p.redrawViewArea = nullptr;
            return;
        }
        p.redrawViewArea = [&program = p, s = *chosen]() mutable { redrawSelection(program, s); };
    }
    ViewAreaRedraw(const ViewAreaRedraw&) = delete;
    ViewAreaRedraw& operator=(const ViewAreaRedraw&) = delete;
};

// An archive without members has nothing to choose: said in the list area, then the
// selection ends as Esc would.
int noMembers(Program& p) {
    kit::windowGotoxy(0, 0);
    kit::windowPuts(" The archive holds no members.");
    messageAndWait(p, "Press any key to continue...");
    clearViewArea(p);
    return -1;
}

}  // namespace

int selectMember(Program& p) {
    HelpCategoryScope help(p, 303);
    showStatus(p, "<Enter> selects file, <Esc> exits without selection");

    archive::ArchiveListing& listing = p.listing;
    Selection s;
    s.pageRows = p.geometry.memberRows;
    s.nameWidth = memberNameWidth(p);
    fitHeader(p, s);
    s.count = listing.lineCount();
    listing.taggedMemberCount = 0;
    listing.memberTags.assign(static_cast<size_t>(s.count), archive::memberUntagged);
    if (s.count == 0) return noMembers(p);
    s.lastShown = std::min(s.pageRows - 1, s.count - 1);
    drawPage(p, s);
    highlight(p, s, true);
    ViewAreaRedraw redraw(p, s);
    // The first pass runs Del, which pushes Home: tags cleared, counted and drawn from the top.
    kit::pushKey(kit::keyDel);

    for (;;) {
        readCommandKey(p);
        if (p.ended) return -1;
        if (!p.lastKeyExtended) {
            if (p.lastKey == kit::keyChar(kit::keyEnter)) {
                redraw.chosen = s;
                return s.current();
            }
            if (p.lastKey == kit::keyChar(kit::keyEsc)) {
                highlight(p, s, false);
                clearViewArea(p);
                return -1;
            }
            continue;
        }
        switch (p.lastKey) {
            case kit::keyScan(kit::keyHome):
                home(p, s);
                break;
            case kit::keyScan(kit::keyEnd):
                end(p, s);
                break;
            case kit::keyScan(kit::keyPgUp):
                pageUp(p, s);
                break;
            case kit::keyScan(kit::keyPgDn):
                pageDown(p, s);
                break;
            case kit::keyScan(kit::keyDown):
                down(p, s);
                break;
            case kit::keyScan(kit::keyUp):
                up(p, s);
                break;
            case kit::keyScan(kit::keyIns):
                // As in the file windows: the next key moves down, so Ins runs down a list.
                toggleMemberTag(p, s);
                kit::pushKey(kit::keyDown);
                break;
            case kit::keyScan(kit::keyDel):
                untagAllMembers(p, s);
                break;
            default:
                continue;
        }
        highlight(p, s, true);
    }
}

}  // namespace core
