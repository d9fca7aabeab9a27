#include "app/about_box.h"

#include "app/activation.h"
#include "app/chrome_canvas.h"
#include "app/options.h"
#include "app/window/message_queue.h"
#include "graphics/display.h"
#include "input/gamepad.h"

namespace {

uint32_t boxPixels[AboutWidth * AboutHeight];

void CentreText(Canvas box, int y, const char* text, int scale) {
    DrawCanvasText(box, (AboutWidth - CanvasTextWidth(text, scale)) / 2, y, text, ChromeText,
                   scale);
}

void ShowBox(bool pressed) {
    Canvas box{boxPixels, AboutWidth, AboutHeight};
    FillCanvas(box, 0, 0, AboutWidth, AboutHeight, BoxBorder);
    FillCanvas(box, 1, 1, AboutWidth - 2, AboutHeight - 2, ChromeFace);
    CentreText(box, 16, GameTitle, 2);
    CentreText(box, 44, AboutVersion(), 1);
    CentreText(box, 58, AboutReleaseDate, 1);
    CentreText(box, 82, AboutMaker, 1);
    // OK is the default button: a blue edge shows it has the focus.
    int x = AboutOkLeft - AboutLeft, y = AboutOkTop - AboutTop;
    FillCanvas(box, x, y, AboutOkWidth, AboutOkHeight, ChromeHighlight);
    FillCanvas(box, x + 2, y + 2, AboutOkWidth - 4, AboutOkHeight - 4,
               pressed ? BoxButtonPressed : BoxButtonFace);
    CentreText(box, y + (AboutOkHeight - GlyphHeight) / 2 + (pressed ? 1 : 0), "OK", 1);
    PresentOverlay(boxPixels, AboutLeft, AboutTop, AboutWidth, AboutHeight);
}

bool IsOnOk(int32_t lParam) {
    int x = static_cast<int16_t>(lParam & 0xFFFF);
    int y = static_cast<int16_t>(static_cast<uint32_t>(lParam) >> 16);
    return x >= AboutOkLeft && x < AboutOkLeft + AboutOkWidth && y >= AboutOkTop &&
           y < AboutOkTop + AboutOkHeight;
}

// The box has the focus while it is open, as a dialog box takes it from its
// owner: the window is deactivated when the box opens and activated again
// when it closes, which clears keys released meanwhile. Focus changes while it
// is open are the box's, and only say whether the window gets it back.
void TrackFocus(const WindowMessage& m, bool* focused) {
    if (m.message == MsgActivate) *focused = (m.wParam & 0xFFFF) != ActivateInactive;
    if (m.message == MsgSize && m.wParam == SizeMinimized) *focused = false;
    if (m.message == MsgSize && (m.wParam == SizeRestored || m.wParam == SizeMaximized))
        *focused = true;
}
}  // namespace

const char* AboutVersion() {
    return "Version " TOBBLE_VERSION;
}

int RunAboutBox(WindowHandle) {
    bool pressed = false;  // the left button went down on OK
    bool focused = AppActive != 0;
    DispatchWindowMessage({MsgActivate, ActivateInactive, 0});
    ShowBox(false);
    WindowMessage m;
    for (;;) {
        if (!GetWindowMessage(&m)) return 0;
        bool closes = false;
        switch (m.message) {
            case MsgKeyDown:
            case MsgSysKeyDown:
                // Full screen comes and goes with the box open; other keys are the box's.
                if (IsFullScreenKey(m.message, m.wParam, m.lParam)) {
                    DispatchWindowMessage(m);
                    ShowBox(pressed);
                    break;
                }
                closes = m.message == MsgKeyDown && (m.wParam == VkReturn || m.wParam == VkSpace);
                break;
            case MsgLButtonDown:
                pressed = IsOnOk(m.lParam);
                if (pressed) ShowBox(true);
                break;
            case MsgLButtonUp:
                closes = pressed && IsOnOk(m.lParam);
                if (pressed && !closes) ShowBox(false);
                pressed = false;
                break;
            // Escape and closing the window (Alt+F4) leave the box open.
            case MsgClose:
            case MsgMenuBarClick:
                break;
            case MsgActivate:
            case MsgSize:
                TrackFocus(m, &focused);
                ShowBox(pressed);
                break;
            case MsgWake:
            case MsgImeNotify:
            case MsgResized:
                DispatchWindowMessage(m);
                ShowBox(pressed);
                break;
            case MsgPaint:
                ShowBox(pressed);
                break;
            case MsgPadButtonDown:  // the pad's bottom button is its Enter
                closes = m.wParam == PadSouth || m.wParam == PadStart;
                break;
            case MsgPadButtonUp:  // a pad lets go even here, so no key stays held
            case MsgPadAdded:
            case MsgPadRemoved:
                DispatchWindowMessage(m);
                break;
            default:
                break;
        }
        if (closes) break;
    }
    static const uint32_t nothing = 0xFF000000;
    PresentOverlay(&nothing, 0, 0, 1, 1);  // the last frame again, without the box
    if (focused) DispatchWindowMessage({MsgActivate, ActivateActive, 0});
    return 1;
}
