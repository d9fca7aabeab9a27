#include "app/menu_bar.h"

#include "app/chrome_canvas.h"
#include "app/menu_commands.h"
#include "app/options.h"
#include "app/platform_choices.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "app/window/window_size.h"
#include "graphics/display.h"
#include "input/bindings.h"
#include "input/gamepad.h"

namespace {
constexpr uint32_t BarEdge = 0xA0A0A0;
constexpr uint32_t HotText = 0xFFFFFF;
constexpr uint32_t PopupColour = 0xF8F8F8;
constexpr uint32_t PopupBorder = 0x808080;
constexpr uint32_t SeparatorColour = 0xC0C0C0;
constexpr uint32_t QuietText = 0x808080;  // headings and key hints
constexpr uint32_t Transparent = 0xFF000000;

constexpr int ItemHeight = 20;
constexpr int SeparatorHeight = 9;
constexpr int PopupPad = 2;
constexpr int TextLeft = 14;
constexpr int MaxItems = 20;

enum class Kind { Item, Separator, Heading };
enum class Mark { None, Check, Dot };

struct MenuItem {
    Kind kind;
    const char* text;
    uint32_t command;
    const char* hint;  // right-aligned beside the text, or null
    Mark mark;         // how the item shows it is on
    int top;           // within the popup
    int height;
};

struct Popup {
    const char* title;
    int titleLeft, titleWidth;  // on the bar; the popup hangs from titleLeft
    int width;
    MenuItem items[MaxItems];
    int count;
    int height;
};

constexpr int TitleWidth(int letters) {
    return 7 + letters * GlyphAdvance - (GlyphAdvance - GlyphWidth) + 7;
}
constexpr int MenuTitleLeft = 2;
constexpr int OptionsTitleLeft = MenuTitleLeft + TitleWidth(4);

// Stacks the items from the popup's top and sizes it.
void Stack(Popup* popup) {
    int top = PopupPad;
    for (int i = 0; i < popup->count; ++i) {
        MenuItem& item = popup->items[i];
        item.top = top;
        item.height = item.kind == Kind::Separator ? SeparatorHeight : ItemHeight;
        top += item.height;
    }
    popup->height = top + PopupPad;
}

// A title's items from the table of options: those of this platform, and of
// the window sizes those the display takes (all four before there is a window).
Popup MakePopup(int title, WindowHandle window) {
    Popup popup{MenuTitleTexts[title],
                title == TitleMenu ? MenuTitleLeft : OptionsTitleLeft,
                TitleWidth(title == TitleMenu ? 4 : 7),
                title == TitleMenu ? 100 : 172,
                {},
                0,
                0};
    const int fits =
        WindowSizesAreOurs && window ? FittingWindowScale(window, 100) : MaxWindowScale;
    for (int i = 0; i < OptionEntryCount && popup.count < MaxItems; ++i) {
        const OptionEntry& entry = OptionEntries[i];
        if (entry.title != title || entry.row == MenuRow::None) continue;
        if (entry.ownWindowOnly && !WindowSizesAreOurs) continue;
        if (entry.windowScale > fits) continue;
        if (!IsMenuItemPresent(entry)) continue;
        const Kind kind = entry.row == MenuRow::Separator ? Kind::Separator
                          : entry.row == MenuRow::Heading ? Kind::Heading
                                                          : Kind::Item;
        const Mark mark = entry.mark == MenuMark::Check ? Mark::Check
                          : entry.mark == MenuMark::Dot ? Mark::Dot
                                                        : Mark::None;
        popup.items[popup.count++] = {
            kind, entry.label, entry.command, MenuCommandHint(entry), mark, 0, 0};
    }
    Stack(&popup);
    return popup;
}
const Popup MainMenu = MakePopup(TitleMenu, nullptr);

struct MenuPictures {
    uint32_t bar[PlayfieldWidth * MenuBarHeight];
    uint32_t popup[200 * (2 * PopupPad + MaxItems * ItemHeight)];
};
MenuPictures pictures;

// The bar with the open title (-1: none) lit.
void ShowBar(int open) {
    Canvas bar{pictures.bar, PlayfieldWidth, MenuBarHeight};
    FillCanvas(bar, 0, 0, PlayfieldWidth, MenuBarHeight - 1, ChromeFace);
    FillCanvas(bar, 0, MenuBarHeight - 1, PlayfieldWidth, 1, BarEdge);
    const struct {
        const char* text;
        int left, width;
    } titles[2] = {{MenuTitleTexts[TitleMenu], MenuTitleLeft, TitleWidth(4)},
                   {MenuTitleTexts[TitleOptions], OptionsTitleLeft, TitleWidth(7)}};
    for (int t = 0; t < 2; ++t) {
        if (t == open)
            FillCanvas(bar, titles[t].left, 1, titles[t].width, MenuBarHeight - 3, ChromeHighlight);
        DrawCanvasText(bar, titles[t].left + 7, 6, titles[t].text, t == open ? HotText : ChromeText,
                       1);
    }
    SetMenuBarPicture(pictures.bar, PlayfieldWidth, MenuBarHeight);
}

void DrawMark(Canvas popup, const MenuItem& item, uint32_t colour) {
    const int y = item.top + (item.height - GlyphHeight) / 2;
    if (item.mark == Mark::Dot) {
        FillCanvas(popup, 5, y + 2, 3, 3, colour);
        FillCanvas(popup, 6, y + 1, 1, 5, colour);
        FillCanvas(popup, 4, y + 3, 5, 1, colour);
        return;
    }
    static const char* const Tick[GlyphHeight] = {".......", "......#", ".....#.", "#...#..",
                                                  ".#.#...", "..#....", "......."};
    for (int row = 0; row < GlyphHeight; ++row)
        for (int col = 0; col < 7; ++col)
            if (Tick[row][col] == '#') FillCanvas(popup, 3 + col, y + row, 1, 1, colour);
}

// The popup's top in playfield rows: below the bar where a full-screen bar
// covers the playfield's top rows.
int PopupTop() {
    return RowsUnderBar(CurrentPresentationLayout());
}

void ShowPopup(const Popup& popup, int hot) {
    Canvas canvas{pictures.popup, popup.width, popup.height};
    FillCanvas(canvas, 0, 0, popup.width, popup.height, PopupBorder);
    FillCanvas(canvas, 1, 1, popup.width - 2, popup.height - 2, PopupColour);
    for (int i = 0; i < popup.count; ++i) {
        const MenuItem& item = popup.items[i];
        const int textY = item.top + (item.height - GlyphHeight) / 2;
        if (item.kind == Kind::Separator) {
            FillCanvas(canvas, 4, item.top + item.height / 2, popup.width - 8, 1, SeparatorColour);
            continue;
        }
        if (item.kind == Kind::Heading) {
            DrawCanvasText(canvas, 6, textY, item.text, QuietText, 1);
            continue;
        }
        const bool lit = i == hot;
        if (lit)
            FillCanvas(canvas, PopupPad, item.top, popup.width - 2 * PopupPad, item.height,
                       ChromeHighlight);
        const uint32_t colour = lit ? HotText : ChromeText;
        const bool on = IsMenuCommandOn(item.command);
        if (item.mark != Mark::None && on) DrawMark(canvas, item, colour);
        DrawCanvasText(canvas, TextLeft, textY, item.text, colour, 1);
        if (item.hint)
            DrawCanvasText(canvas, popup.width - 6 - CanvasTextWidth(item.hint, 1), textY,
                           item.hint, lit ? HotText : QuietText, 1);
    }
    PresentOverlay(pictures.popup, popup.titleLeft, PopupTop(), popup.width, popup.height);
}

void CloseMenu() {
    ShowBar(-1);
    static const uint32_t nothing = Transparent;
    PresentOverlay(&nothing, 0, 0, 1, 1);  // the last frame again, without the popup
}

int PointX(int32_t lParam) {
    return static_cast<int16_t>(lParam & 0xFFFF);
}
int PointY(int32_t lParam) {
    return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16));
}

bool IsInPopup(const Popup& popup, int x, int y) {
    return x >= popup.titleLeft && x < popup.titleLeft + popup.width && y >= 0 && y < popup.height;
}

// The selectable item under a point of the popup (y from the popup's top), or -1.
int ItemAt(const Popup& popup, int x, int y) {
    if (!IsInPopup(popup, x, y) || x < popup.titleLeft + PopupPad ||
        x >= popup.titleLeft + popup.width - PopupPad)
        return -1;
    for (int i = 0; i < popup.count; ++i) {
        const MenuItem& item = popup.items[i];
        if (item.kind == Kind::Item && y >= item.top && y < item.top + item.height) return i;
    }
    return -1;
}

// The next selectable item from hot in direction step, wrapping round.
int StepItem(const Popup& popup, int hot, int step) {
    int item = hot < 0 ? (step > 0 ? -1 : 0) : hot;
    do item = (item + step + popup.count) % popup.count;
    while (popup.items[item].kind != Kind::Item);
    return item;
}

uint32_t Choose(const Popup& popup, int item) {
    return item >= 0 ? popup.items[item].command : 0;
}

struct OpenMenu {
    WindowHandle window;
    int title;  // 0 "Menu", 1 "Options"
    Popup popup;
    int hot;
    bool keyed;  // opened by the menu key or button: a popup opens with its first item lit

    void Open(int which) {
        title = which;
        popup = which == TitleMenu ? MainMenu : MakePopup(TitleOptions, window);
        hot = keyed ? StepItem(popup, -1, 1) : -1;
        ShowBar(title);
        ShowPopup(popup, hot);
    }
};

// The keys and the pad's buttons inside an open menu: up and down through the
// items, left and right to the other title, Enter (the bottom button, Start)
// chooses, Escape (the right button, Back) or the menu key again closes.
enum class MenuMove { None, Up, Down, Across, Choose, Close };

MenuMove KeyMove(const WindowMessage& m) {
    if (KeyPositionOf(m.lParam) == PositionMenuKey && !(m.lParam & KeyRepeated))
        return MenuMove::Close;
    switch (m.wParam) {
        case VkEscape:
            return MenuMove::Close;
        case VkDown:
            return MenuMove::Down;
        case VkUp:
            return MenuMove::Up;
        case VkLeft:
        case VkRight:
            return MenuMove::Across;
        case VkReturn:
            return MenuMove::Choose;
        default:
            return MenuMove::None;
    }
}

MenuMove PadMove(uint32_t button) {
    if (IsMenuPadButton(button)) return MenuMove::Close;
    switch (button) {
        case PadDown:
            return MenuMove::Down;
        case PadUp:
            return MenuMove::Up;
        case PadLeft:
        case PadRight:
            return MenuMove::Across;
        case PadSouth:
        case PadStart:
            return MenuMove::Choose;
        case PadEast:
        case PadBack:
            return MenuMove::Close;
        default:
            return MenuMove::None;
    }
}

uint32_t RunOpenMenu(WindowHandle window, int title, bool keyed);
}  // namespace

bool IsOnMenuTitle(int x) {
    return MenuTitleAt(x) == 0;
}

int MenuTitleAt(int x) {
    if (x >= MenuTitleLeft && x < MenuTitleLeft + TitleWidth(4)) return 0;
    if (x >= OptionsTitleLeft && x < OptionsTitleLeft + TitleWidth(7)) return 1;
    return -1;
}

int MenuItemAt(int x, int y) {
    return ItemAt(MainMenu, x, y);
}

uint32_t MenuItemCommand(int item) {
    return item >= 0 && item < MainMenu.count ? MainMenu.items[item].command : 0;
}

void InitMenuBar() {
    ShowBar(-1);
}

uint32_t RunMenuLoop(WindowHandle window, int x) {
    const int title = MenuTitleAt(x);
    return title < 0 ? 0 : RunOpenMenu(window, title, false);
}

uint32_t RunMenuLoopFromKeys(WindowHandle window) {
    return RunOpenMenu(window, 0, true);
}

namespace {
uint32_t RunOpenMenu(WindowHandle window, int title, bool keyed) {
    OpenMenu menu{window, 0, {}, -1, keyed};
    HoldMenuBar(true);
    menu.Open(title);
    uint32_t chosen = 0;
    bool open = true;
    WindowMessage m;
    while (open) {
        if (!GetWindowMessage(&m)) {
            PostQuitMessage(0);  // the frame loop must see the quit too
            break;
        }
        const Popup& popup = menu.popup;
        const int px = PointX(m.lParam), py = PointY(m.lParam);
        const bool onBar = py < 0 && py >= -MenuBarHeight;
        const int under = ItemAt(popup, px, py - PopupTop());
        int was = menu.hot;
        MenuMove move = MenuMove::None;
        // Presses belong to the menu, but a key or button let go while it is
        // open must not stay held for the game.
        if (m.message == MsgKeyUp || m.message == MsgLButtonUp || m.message == MsgRButtonUp)
            DispatchWindowMessage(m);
        switch (m.message) {
            case MsgMouseMove:
                // Across the bar the other title opens, as menu bars do.
                if (onBar && MenuTitleAt(px) >= 0 && MenuTitleAt(px) != menu.title) {
                    menu.Open(MenuTitleAt(px));
                    was = menu.hot;
                } else {
                    menu.hot = under;
                }
                break;
            case MsgLButtonDown:
            case MsgRButtonDown:
                if (!IsInPopup(popup, px, py - PopupTop())) open = false;
                break;
            case MsgLButtonUp:  // also the release of a press that dragged down from the title
                if (under >= 0) chosen = Choose(popup, under), open = false;
                break;
            case MsgMenuBarClick:
                // The open title again closes it; the other one opens instead.
                if (MenuTitleAt(static_cast<int>(m.wParam)) >= 0 &&
                    MenuTitleAt(static_cast<int>(m.wParam)) != menu.title) {
                    menu.Open(MenuTitleAt(static_cast<int>(m.wParam)));
                    was = menu.hot;
                } else {
                    open = false;
                }
                break;
            case MsgKeyDown:
                if (IsFullScreenKey(m.message, m.wParam, m.lParam)) {
                    DispatchWindowMessage(m);
                    open = false;
                }
                move = KeyMove(m);
                break;
            case MsgPadButtonDown:
                move = PadMove(m.wParam);
                break;
            case MsgSysKeyDown:
                if (IsFullScreenKey(m.message, m.wParam, m.lParam)) {
                    DispatchWindowMessage(m);
                    open = false;
                }
                break;
            case MsgCommand:  // picked for the menu from outside it (the browser's page)
                chosen = m.wParam & 0xFFFF, open = false;
                break;
            case MsgClose:
            case MsgSize:
                DispatchWindowMessage(m);
                open = false;
                break;
            case MsgActivate:
                DispatchWindowMessage(m);
                if ((m.wParam & 0xFFFF) == ActivateInactive) open = false;
                break;
            case MsgResized:
                menu.Open(menu.title);  // laid out anew: drawn anew
                was = menu.hot;
                break;
            case MsgWake:
            case MsgImeNotify:
            case MsgPadButtonUp:  // a pad lets go even here, so no key stays held
            case MsgPadAdded:
            case MsgPadRemoved:
                DispatchWindowMessage(m);
                break;
            case MsgPaint:
                was = -2;  // uncovered: the popup is drawn again below
                break;
            default:
                break;  // other keys and buttons belong to the menu while it is open
        }
        switch (move) {
            case MenuMove::Down:
            case MenuMove::Up:
                menu.hot = StepItem(popup, menu.hot, move == MenuMove::Down ? 1 : -1);
                break;
            case MenuMove::Across:
                menu.Open(1 - menu.title);
                was = menu.hot;
                break;
            case MenuMove::Choose:
                if (menu.hot >= 0) chosen = Choose(popup, menu.hot), open = false;
                break;
            case MenuMove::Close:
                open = false;
                break;
            case MenuMove::None:
                break;
        }
        if (open && menu.hot != was) ShowPopup(menu.popup, menu.hot);
    }
    HoldMenuBar(false);
    CloseMenu();
    return chosen;
}
}  // namespace
