// The help window: the text of the chosen category page by page, its links as a bar menu.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/kit/help.h"
#include "platform/kit/help_file.h"
#include "platform/kit/help_state.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

namespace kit {

namespace {

// The inside must match helpPageRows and helpPageColumns: rows 4 to 20 are 17, columns 9 to 70 are
// 62.
constexpr int helpTop = 3, helpLeft = 8, helpBottom = 21, helpRight = 71;
constexpr int indicatorColumn = 52;
constexpr int indicatorWidth = 9;
constexpr char pressAKey[] = "\nPress a key to continue.";

// A page as it lands in the window: long lines wrap, and when there are more rows than the
// window holds the first ones scroll away. Each cell knows the link it belongs to.
struct PageLayout {
    std::vector<std::string> rows;
    // Same shape as `rows`: one entry for each character. layOut adds to and drops from both
    // together.
    std::vector<std::vector<int>> cellLink;  // -1 outside links
    std::vector<std::string> linkTexts;      // the links still visible, in text order
};

// The links of each line, so that a page costs its length and not its length times its links.
std::vector<std::vector<int>> linksByLine(const HelpPage& page) {
    std::vector<std::vector<int>> byLine(page.lines.size());
    for (size_t k = 0; k < page.links.size(); ++k) {
        const int line = page.links[k].line;
        // Links are added in ascending order, which layOut relies on when two of them overlap.
        if (line >= 0 && line < static_cast<int>(byLine.size()))
            byLine[static_cast<size_t>(line)].push_back(static_cast<int>(k));
    }
    return byLine;
}

// Works in four steps: mark the link of each character, wrap the lines into rows, drop the rows
// that do not fit, then renumber the links that are left. Marking comes before wrapping, so a link
// broken over two rows remains one link.
PageLayout layOut(const HelpPage& page) {
    PageLayout out;
    std::vector<int> visible(page.links.size(), 0);
    const std::vector<std::vector<int>> byLine = linksByLine(page);
    for (size_t line = 0; line < page.lines.size(); ++line) {
        const std::string& text = page.lines[line];
        // The link of each character; a later link over an earlier one wins.
        std::vector<int> linkAt(text.size(), -1);
        for (int k : byLine[line]) {
            const HelpLink& l = page.links[static_cast<size_t>(k)];
            for (size_t i = static_cast<size_t>(std::max(l.column, 0));
                 i < text.size() && i < l.column + l.text.size(); ++i)
                linkAt[i] = k;
        }
        // Each line starts a row even when it is empty, so blank lines keep their place.
        out.rows.emplace_back();
        out.cellLink.emplace_back();
        for (size_t i = 0; i < text.size(); ++i) {
            // A row is added only when another character needs it: 79 characters give rows of 62
            // and 17, while exactly 62 give one row.
            if (static_cast<int>(out.rows.back().size()) == helpPageColumns) {
                out.rows.emplace_back();
                out.cellLink.emplace_back();
            }
            out.rows.back() += text[i];
            out.cellLink.back().push_back(linkAt[i]);
        }
    }
    if (static_cast<int>(out.rows.size()) > helpPageRows) {
        // With 20 rows the first 3 go and the last 17 stay.
        size_t drop = out.rows.size() - helpPageRows;
        out.rows.erase(out.rows.begin(), out.rows.begin() + static_cast<std::ptrdiff_t>(drop));
        out.cellLink.erase(out.cellLink.begin(),
                           out.cellLink.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    // A link counts as visible while at least one of its cells remains.
    for (const std::vector<int>& row : out.cellLink) {
        for (int link : row) {
            if (link >= 0) visible[link] = 1;
        }
    }
    // Renumber the cells to the visible links only.
    std::vector<int> number(page.links.size(), -1);
    for (size_t k = 0; k < page.links.size(); ++k) {
        if (!visible[k]) continue;
        // If link 0 of three has scrolled away, links 1 and 2 become 0 and 1. The cells then index
        // linkTexts directly, as the menu expects.
        number[k] = static_cast<int>(out.linkTexts.size());
        out.linkTexts.push_back(page.links[k].text);
    }
    for (std::vector<int>& row : out.cellLink) {
        for (int& link : row) {
            if (link >= 0) link = number[link];
        }
    }
    return out;
}

// Every byte is one cell: help text is CP437, so no byte run may be taken for UTF-8.
void drawCells(const PageLayout& layout, int onlyLink, int attr) {
    const HelpAttributes& a = helpState().attributes;
    for (size_t r = 0; r < layout.rows.size(); ++r) {
        for (size_t c = 0; c < layout.rows[r].size(); ++c) {
            int link = layout.cellLink[r][c];
            // A negative `onlyLink` draws the whole page. Otherwise only that link's cells are
            // rewritten, which is how the bar moves without a full redraw.
            if (onlyLink >= 0 && link != onlyLink) continue;
            // A negative `attr` picks the link or text colour for each cell.
            int cellAttr = attr >= 0 ? attr : (link >= 0 ? a.link : a.text);
            writeAt(static_cast<int>(r), static_cast<int>(c), cellAttr,
                    std::string(1, layout.rows[r][c]));
        }
    }
}

// The indicator on the frame, kept to be drawn again when a resize moves the window (its frame
// is drawn anew then).
std::string shownIndicator;

void drawIndicator(int page, bool morePages) {
    std::string border(indicatorWidth, static_cast<char>(boxGlyphs(boxSingle).bottom));
    std::string text = border;
    if (page > 0 && morePages) {
        text = "PgUp/PgDn";
    } else if (morePages) {
        text.replace(indicatorWidth - 4, 4, "PgDn");
    } else if (page > 0) {
        text.replace(0, 4, "PgUp");
    }
    shownIndicator = text;
    writeOnBorder(1, indicatorColumn, helpState().attributes.frame, text);
}

void clearHelpWindow() {
    // The frame attribute is in force during the clear; the text attribute is left set for what is
    // written next.
    setWindowAttribute(helpState().attributes.frame);
    clearWindow();
    setWindowAttribute(helpState().attributes.text);
}

// Where the last Enter was clicked inside the window, or row -1 when it was typed.
int clickRow = -1, clickCol = -1;

// A key for the help window; the mouse moves and clicks as arrows, Enter and Esc.
int readHelpKey() {
    clickRow = -1;
    for (;;) {
        int key = readKey();
        if (key != keyMouse) return key;
        MouseEvent e = lastMouseEvent();
        if (e.wheel < 0) return keyUp;
        if (e.wheel > 0) return keyDown;
        if (!e.pressed) continue;
        if (e.button == 2) return keyEsc;
        if (e.button != 1) continue;
        // The window may have moved with a resize since it opened.
        const Rect inside = windowInside(activeWindow());
        clickRow = e.row - inside.top;
        clickCol = e.col - inside.left;
        return keyEnter;
    }
}

// Gives -1 for a typed Enter, for a click outside the text and for a click on text that belongs to
// no link. The menu then follows the link under the bar.
int clickedLink(const PageLayout& layout) {
    if (clickRow < 0 || clickRow >= static_cast<int>(layout.rows.size())) return -1;
    const std::vector<int>& row = layout.cellLink[clickRow];
    return clickCol >= 0 && clickCol < static_cast<int>(row.size()) ? row[clickCol] : -1;
}

// Returns after one key or click, whatever it is; the caller decides what is shown next.
void showMessage(const std::string& text, const std::string& shown) {
    clearHelpWindow();
    windowGotoxy(0, 0);
    windowPuts(text);
    windowPutsGlyphs(shown);
    windowPuts(pressAKey);
    readHelpKey();
}

char upperCase(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Only `follow` comes with a link text, handed back through `chosen`.
enum class PageAction { close, previous, next, follow };

// Keys on a page with links: a bar menu over them. Returns what leaves the menu.
PageAction runLinkMenu(const PageLayout& layout, int page, bool morePages, std::string& chosen) {
    const HelpAttributes& a = helpState().attributes;
    // Must be at least 1, as the bar moves modulo this count; showPages comes here only when the
    // page has links.
    int count = static_cast<int>(layout.linkTexts.size());
    int bar = 0;
    for (;;) {
        drawCells(layout, bar, a.bar);
        int key = readHelpKey();
        int next = bar;
        if (key == keyEsc) return PageAction::close;
        // PgUp on the first page and PgDn on the last fall through and leave the bar where it is.
        if (key == keyPgUp && page > 0) return PageAction::previous;
        if (key == keyPgDn && morePages) return PageAction::next;
        if (key == keyEnter) {
            int clicked = clickedLink(layout);
            chosen = layout.linkTexts[clicked >= 0 ? clicked : bar];
            return PageAction::follow;
        }
        if (key == keyRight || key == keyDown) next = (bar + 1) % count;
        // Adding count - 1 steps back without going negative: from 0 of 3 links the bar goes to 2.
        if (key == keyLeft || key == keyUp) next = (bar + count - 1) % count;
        if (key == keyHome) next = 0;
        if (key == keyEnd) next = count - 1;
        char typed = static_cast<char>(keyChar(key));
        if (!keyExtended(key) && typed > ' ') {
            // The search starts after the bar and wraps round, so repeating a letter cycles
            // through its links. With Copy, Delete, Clear and the bar on Copy, "c" goes to Clear,
            // and a second "c" back to Copy. The last step tests the bar's own link.
            for (int step = 1; step <= count; ++step) {
                int k = (bar + step) % count;
                if (upperCase(layout.linkTexts[k][0]) == upperCase(typed)) {
                    next = k;
                    break;
                }
            }
        }
        if (next != bar) {
            // The old link gets its normal colour back here; the new bar is drawn at the top of
            // the loop.
            drawCells(layout, bar, a.link);
            bar = next;
        }
    }
}

// With no links to move over, arrows, Enter and clicks of button 1 do nothing here.
PageAction runPlainPage(int page, bool morePages) {
    for (;;) {
        int key = readHelpKey();
        if (key == keyEsc) return PageAction::close;
        if (key == keyPgUp && page > 0) return PageAction::previous;
        if (key == keyPgDn && morePages) return PageAction::next;
    }
}

// Shows the text at `start` from its first page until Esc, following links.
void showPages(HelpFile& file, uint32_t start) {
    // `page` stays within the text because `previous` is returned only above page 0 and `next`
    // only when a page break was read.
    int page = 0;
    for (;;) {
        HelpPage content;
        // Each turn reads the page afresh from the file, counting breaks from `start`.
        file.readPage(start, page, content);
        PageLayout layout = layOut(content);
        clearHelpWindow();
        drawCells(layout, -1, -1);
        drawIndicator(page, content.morePages);
        std::string chosen;
        PageAction action = layout.linkTexts.empty()
                                ? runPlainPage(page, content.morePages)
                                : runLinkMenu(layout, page, content.morePages, chosen);
        switch (action) {
            case PageAction::close:
                return;
            case PageAction::previous:
                --page;
                break;
            case PageAction::next:
                ++page;
                break;
            case PageAction::follow: {
                uint32_t target = 0;
                // When the name is not found `start` is unchanged, so after the message the same
                // text is shown again from its first page.
                if (file.findCategoryNamed(chosen, target)) {
                    start = target;
                } else {
                    showMessage("Help category not found:  ", chosen);
                }
                page = 0;
                break;
            }
        }
    }
}

void showCategory(int category) {
    const std::string& path = helpState().path;
    // Closed by its destructor on each way out, including the early returns.
    HelpFile file;
    if (!file.open(path)) {
        showMessage("Help file not found:  ", path);
        return;
    }
    uint32_t start = 0;
    if (!file.findCategory(category, start)) {
        showMessage("Help category not found:  ", std::to_string(category));
        return;
    }
    showPages(file, start);
}

int chooseCategory() {
    const HelpState& s = helpState();
    if (s.current != 0) return s.current;
    // Looks from the newest saved category to the oldest: with current 0 and a stack of 5, 0 the
    // choice is 5.
    for (auto it = s.stack.rbegin(); it != s.stack.rend(); ++it) {
        if (*it != 0) return *it;
    }
    return 0;
}

}  // namespace

void showHelp() {
    HelpState& s = helpState();
    if (!s.started) return;
    int keptCategory = s.current;
    bool keptEsc = escEnabled();
    HotKeys keptHotKeys = hotKeys();
    bool keptMouse = mouseReporting();
    bool keptCursor = cursorVisible();
    setEscEnabled(true);
    setHotKeys({});

    int handle = openCentredWindow({helpTop, helpLeft, helpBottom, helpRight}, boxSingle,
                                   s.attributes.frame, s.attributes.frame);
    if (handle > 0) {
        windowTitle("[ Help ]", titleCentre, s.attributes.frame);
        shownIndicator.clear();
        setWindowRedraw(handle, [] {
            if (!shownIndicator.empty())
                writeOnBorder(1, indicatorColumn, helpState().attributes.frame, shownIndicator);
        });
        if (s.afterOpen) s.afterOpen();
        if (mouseAvailable()) setMouseReporting(true);
        hideCursor();
        int category = chooseCategory();
        if (category == 0) {
            showMessage("No help category defined.", "");
        } else {
            showCategory(category);
        }
        closeWindow(handle);
    }

    if (keptCursor) showCursor();
    setEscEnabled(keptEsc);
    setMouseReporting(keptMouse);
    setHotKeys(keptHotKeys);
    s.current = keptCategory;
}

}  // namespace kit
