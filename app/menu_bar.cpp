#include "app/menu_bar.h"

#include "app/chrome_canvas.h"
#include "app/menu_items.h"
#include "app/window.h"
#include "graphics/display.h"

namespace {
constexpr uint32_t BarEdge = 0xA0A0A0;
constexpr uint32_t HotText = 0xFFFFFF;
constexpr uint32_t PopupColour = 0xF8F8F8;
constexpr uint32_t PopupBorder = 0x808080;
constexpr uint32_t SeparatorColour = 0xC0C0C0;
constexpr uint32_t Transparent = 0xFF000000;

constexpr int TitleLeft = 2;
constexpr int TitleWidth = 37;  // "Menu" and 7 pixels either side
constexpr int PopupLeft = TitleLeft;
constexpr int PopupWidth = 100;
constexpr int ItemHeight = 20;
constexpr int SeparatorHeight = 9;
constexpr int PopupPad = 2;
constexpr int MaxPopupHeight = 2 * PopupPad + MaxMenuEntries * ItemHeight;

struct MenuItem {
    const char* text;  // null: the separator
    uint32_t command;
    int top;  // within the popup
    int height;
};
struct MenuLayout {
    MenuItem items[MaxMenuEntries];
    int count;
    int popupHeight;
};

// The platform's entries stacked from the top: items 20 high, the separator 9.
MenuLayout LayOutMenu() {
    MenuLayout layout{};
    int top = PopupPad;
    for (int i = 0; i < MenuEntryCount && i < MaxMenuEntries; ++i) {
        const int height = MenuEntries[i].text ? ItemHeight : SeparatorHeight;
        layout.items[i] = MenuItem{MenuEntries[i].text, MenuEntries[i].command, top, height};
        top += height;
        ++layout.count;
    }
    layout.popupHeight = top + PopupPad;
    return layout;
}
const MenuLayout menu = LayOutMenu();
const int MenuItemCount = menu.count;
const MenuItem* const Items = menu.items;
const int PopupHeight = menu.popupHeight;

struct MenuPictures {
    uint32_t bar[PlayfieldWidth * MenuBarHeight];
    uint32_t popup[PopupWidth * MaxPopupHeight];
};
MenuPictures pictures;

void ShowBar(bool open) {
    Canvas bar{pictures.bar, PlayfieldWidth, MenuBarHeight};
    FillCanvas(bar, 0, 0, PlayfieldWidth, MenuBarHeight - 1, ChromeFace);
    FillCanvas(bar, 0, MenuBarHeight - 1, PlayfieldWidth, 1, BarEdge);
    if (open) FillCanvas(bar, TitleLeft, 1, TitleWidth, MenuBarHeight - 3, ChromeHighlight);
    DrawCanvasText(bar, TitleLeft + 7, 6, "Menu", open ? HotText : ChromeText, 1);
    SetMenuBarPicture(pictures.bar, PlayfieldWidth, MenuBarHeight);
}

void ShowPopup(int hot) {
    Canvas popup{pictures.popup, PopupWidth, PopupHeight};
    FillCanvas(popup, 0, 0, PopupWidth, PopupHeight, PopupBorder);
    FillCanvas(popup, 1, 1, PopupWidth - 2, PopupHeight - 2, PopupColour);
    for (int i = 0; i < MenuItemCount; ++i) {
        const MenuItem& item = Items[i];
        if (!item.text) {
            FillCanvas(popup, 4, item.top + item.height / 2, PopupWidth - 8, 1, SeparatorColour);
            continue;
        }
        if (i == hot)
            FillCanvas(popup, PopupPad, item.top, PopupWidth - 2 * PopupPad, item.height,
                       ChromeHighlight);
        DrawCanvasText(popup, 14, item.top + (item.height - GlyphHeight) / 2, item.text,
                       i == hot ? HotText : ChromeText, 1);
    }
    PresentOverlay(pictures.popup, PopupLeft, 0, PopupWidth, PopupHeight);
}

void CloseMenu() {
    ShowBar(false);
    static const uint32_t nothing = Transparent;
    PresentOverlay(&nothing, 0, 0, 1, 1);  // the last frame again, without the popup
}

int PointX(int32_t lParam) {
    return static_cast<int16_t>(lParam & 0xFFFF);
}
int PointY(int32_t lParam) {
    return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16));
}

bool IsInPopup(int x, int y) {
    return x >= PopupLeft && x < PopupLeft + PopupWidth && y >= 0 && y < PopupHeight;
}

// The next selectable item from hot in direction step, wrapping round.
int StepItem(int hot, int step) {
    int item = hot < 0 ? (step > 0 ? -1 : 0) : hot;
    do item = (item + step + MenuItemCount) % MenuItemCount;
    while (!Items[item].text);
    return item;
}

uint32_t Choose(int item) {
    return item >= 0 ? Items[item].command : 0;
}
}  // namespace

bool IsOnMenuTitle(int x) {
    return x >= TitleLeft && x < TitleLeft + TitleWidth;
}

int MenuItemAt(int x, int y) {
    if (!IsInPopup(x, y) || x < PopupLeft + PopupPad || x >= PopupLeft + PopupWidth - PopupPad)
        return -1;
    for (int i = 0; i < MenuItemCount; ++i)
        if (Items[i].text && y >= Items[i].top && y < Items[i].top + Items[i].height) return i;
    return -1;
}

uint32_t MenuItemCommand(int item) {
    return item >= 0 && item < MenuItemCount ? Items[item].command : 0;
}

void InitMenuBar() {
    ShowBar(false);
}

uint32_t RunMenuLoop(WindowHandle, int x) {
    int magnification = DisplayMagnification() > 0 ? DisplayMagnification() : 1;
    if (!IsOnMenuTitle(x / magnification)) return 0;
    int hot = -1;
    ShowBar(true);
    ShowPopup(hot);
    uint32_t chosen = 0;
    bool open = true;
    WindowMessage m;
    while (open) {
        if (!GetWindowMessage(&m)) {
            PostQuitMessage(0);  // the frame loop must see the quit too
            break;
        }
        int under = MenuItemAt(PointX(m.lParam), PointY(m.lParam));
        int was = hot;
        // Presses belong to the menu, but a key or button let go while it is
        // open must not stay held for the game.
        if (m.message == MsgKeyUp || m.message == MsgLButtonUp || m.message == MsgRButtonUp)
            DispatchWindowMessage(m);
        switch (m.message) {
            case MsgMouseMove:
                hot = under;
                break;
            case MsgLButtonDown:
            case MsgRButtonDown:
                if (!IsInPopup(PointX(m.lParam), PointY(m.lParam))) open = false;
                break;
            case MsgLButtonUp:  // also the release of a press that dragged down from the title
                if (under >= 0) chosen = Choose(under), open = false;
                break;
            case MsgMenuBarClick:
                open = false;
                break;  // the title again closes it
            case MsgKeyDown:
                if (m.wParam == VkEscape) open = false;
                if (m.wParam == VkDown) hot = StepItem(hot, 1);
                if (m.wParam == VkUp) hot = StepItem(hot, -1);
                if (m.wParam == VkReturn && hot >= 0) chosen = Choose(hot), open = false;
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
            case MsgWake:
            case MsgImeNotify:
                DispatchWindowMessage(m);
                break;
            case MsgPaint:
                was = -2;  // uncovered: the popup is drawn again below
                break;
            default:
                break;  // other keys and buttons belong to the menu while it is open
        }
        if (open && hot != was) ShowPopup(hot);
    }
    CloseMenu();
    return chosen;
}
