#include "app/window_proc.h"

#include "app/activation.h"
#include "app/controls_options.h"
#include "app/frame_loop.h"
#include "app/instance_guard.h"
#include "app/menu_bar.h"
#include "app/menu_commands.h"
#include "app/options.h"
#include "app/replay_watch.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "app/window/window_messages.h"
#include "graphics/display.h"
#include "input/bindings.h"
#include "input/gamepad.h"
#include "input/joystick.h"
#include "input/keys.h"
#include "platform/log.h"
#include "sound/audio_device.h"

namespace {
// What the desktop would do with a message the game leaves alone; our window
// layer has nothing to add.
intptr_t DefaultWindowProc(WindowHandle, uint32_t, uint32_t, int32_t) {
    return 0;
}

void HandleSize(uint32_t kind) {
    if (kind == SizeRestored || kind == SizeMaximized) ActivateApp();
    if (kind == SizeMinimized) DeactivateApp();
}

void HandleActivate(uint32_t wParam) {
    const uint32_t state = wParam & 0xFFFF;  // the minimised flag above is not looked at
    if (state == ActivateActive || state == ActivateClick) {
        DebugLog("aa\n");
        ActivateApp();
    } else {
        DebugLog("ii\n");
        DeactivateApp();
        PauseOnFocusLoss();
    }
}

void HandlePad(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
        case MsgPadButtonDown:
        case MsgPadButtonUp:
            HandlePadButton(lParam, wParam, message == MsgPadButtonDown);
            break;
        case MsgPadAdded:
            OpenGamepad(static_cast<int>(wParam));
            break;
        case MsgPadRemoved:
            ReleasePad(lParam);  // what it held is let go; nothing else changes
            CloseGamepad(lParam);
            break;
        default:
            break;
    }
}

// A key is recorded as what the player's controls make of it.
void RecordKey(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam) {
    const uint32_t code = BoundKeyCode(wParam, KeyPositionOf(lParam));
    if (code != 0) HandleInputMessage(window, message, code);
}

// The menu bar opened without a mouse; the game stands still until it closes.
void OpenMenuFromKeys(WindowHandle window) {
    NoteInputPress();  // a press, for whatever waits for any input
    const uint32_t command = RunMenuLoopFromKeys(window);
    if (command != 0) RunMenuCommand(window, command);
}

bool IsSwallowedSysCommand(uint32_t command) {
    // Alt and F10 never open a menu; the screen saver and monitor power-down are refused.
    return command == SysCommandKeyMenu || command == SysCommandScreenSave ||
           command == SysCommandMonitorPower;
}
}  // namespace

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
        case MsgCreate:
            AppActive = 1;  // directly: the keys are not cleared at creation
            return 0;
        case MsgSize:
            HandleSize(wParam);
            return 0;
        case MsgActivate:
            HandleActivate(wParam);
            return 0;
        case MsgClose:
            PostQuitMessage(0);  // start-up destroys the window after the main loop
            return 0;
        case MsgKeyDown:
            if (IsFullScreenKey(message, wParam, lParam)) {
                RunMenuCommand(window, CommandFullScreen);
                return 0;
            }
            if (KeyPositionOf(lParam) == PositionMenuKey) {
                if (!(lParam & KeyRepeated)) OpenMenuFromKeys(window);
                return 0;
            }
            RecordKey(window, message, wParam, lParam);
            return 0;
        case MsgSysKeyDown:
            // Alt+Enter; every other system key is left to the desktop.
            if (IsFullScreenKey(message, wParam, lParam)) RunMenuCommand(window, CommandFullScreen);
            return 0;
        case MsgKeyUp:
            RecordKey(window, message, wParam, lParam);
            return 0;
        case MsgLButtonDown:
        case MsgLButtonUp:
        case MsgRButtonDown:
        case MsgRButtonUp:
            HandleInputMessage(window, message, wParam);
            return 0;
        case MsgCommand:
            RunMenuCommand(window, wParam & 0xFFFF);
            return 0;
        case MsgSysCommand:
            if (!IsSwallowedSysCommand(wParam)) DefaultWindowProc(window, message, wParam, lParam);
            return 0;
        case MsgImeNotify:
            if (wParam == ImeSetOpenStatus) CloseInputMethod(window);
            return 0;
        case MsgMenuBarClick: {
            NoteInputPress();  // a click, for whatever waits for any input
            const uint32_t command = RunMenuLoop(window, static_cast<int>(wParam));
            if (command != 0) RunMenuCommand(window, command);
            return 0;
        }
        case MsgPaint:
            // Uncovered while the game stands still: no frame would paint it.
            RepaintFrame();
            return 0;
        case MsgWake: {
            // A later start asked for the window, and perhaps for a replay.
            BringWindowForward(window);
            std::string replay;
            if (TakeHandedReplay(&replay)) RequestReplay(replay);
            return 0;
        }
        case MsgAudioDeviceChange:
            // A headset pulled out leaves the game silent; plugged in, sound comes back.
            RecheckAudioDevice(wParam != 0);
            return 0;
        case MsgPadButtonDown:
            if (IsMenuPadButton(wParam)) {
                OpenMenuFromKeys(window);
                return 0;
            }
            HandlePad(message, wParam, lParam);
            return 0;
        case MsgPadButtonUp:
        case MsgPadAdded:
        case MsgPadRemoved:
            HandlePad(message, wParam, lParam);
            return 0;
        case MsgResized:
            return 0;  // the layout is already new; the next presentation shows it
        default:
            return DefaultWindowProc(window, message, wParam, lParam);
    }
}
