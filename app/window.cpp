#include "app/window.h"

#include <SDL.h>

#include <atomic>
#include <climits>

#include "app/centring.h"
#include "app/menu_items.h"
#include "app/window_proc.h"
#include "app/window_size.h"
#include "app/window_wait.h"
#include "graphics/display.h"
#include "input/bindings.h"
#include "input/gamepad.h"
#include "platform/clock.h"

namespace {
struct WindowLayer {
    SDL_Window* window;
    bool quitPending;  // a posted quit message, taken before anything else
    bool hooked;
    MessageSourceHooks hooks;
};
WindowLayer layer{nullptr, false, false, {}};

// Registered on the main thread at window creation, read by any thread.
std::atomic<uint32_t> wakeEventType{0};

SDL_Window* AsSdl(WindowHandle window) {
    return static_cast<SDL_Window*>(window);
}

// The classic virtual-key code of a key, 0 for keys the game has no use for.
// Digits and the keypad go by position, so the keypad digits arrive as such
// whatever the Num Lock state; letters follow the keyboard layout.
uint32_t VirtualKey(const SDL_Keysym& key) {
    const SDL_Scancode code = key.scancode;
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return Vk0 + 1 + (code - SDL_SCANCODE_1);
    if (code == SDL_SCANCODE_0) return Vk0;
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return VkNumpad0 + 1 + (code - SDL_SCANCODE_KP_1);
    if (code == SDL_SCANCODE_KP_0) return VkNumpad0;
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return VkF1 + (code - SDL_SCANCODE_F1);
    switch (code) {
        case SDL_SCANCODE_SPACE:
            return VkSpace;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return VkReturn;
        case SDL_SCANCODE_ESCAPE:
            return VkEscape;
        case SDL_SCANCODE_BACKSPACE:
            return VkBack;
        case SDL_SCANCODE_TAB:
            return VkTab;
        case SDL_SCANCODE_LEFT:
            return VkLeft;
        case SDL_SCANCODE_UP:
            return VkUp;
        case SDL_SCANCODE_RIGHT:
            return VkRight;
        case SDL_SCANCODE_DOWN:
            return VkDown;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            return VkShift;
        case SDL_SCANCODE_LCTRL:
        case SDL_SCANCODE_RCTRL:
            return VkControl;
        case SDL_SCANCODE_LALT:
        case SDL_SCANCODE_RALT:
            return VkMenu;
        default:
            break;
    }
    if (key.sym >= SDLK_a && key.sym <= SDLK_z) return VkA + (key.sym - SDLK_a);
    return 0;
}

// Every key with a place on the keyboard comes through, with that place
// beside its code (input/bindings.h): any of them may be bound.
WindowMessage KeyMessage(const SDL_KeyboardEvent& event) {
    const uint32_t vk = VirtualKey(event.keysym);
    const auto position = static_cast<uint32_t>(event.keysym.scancode);
    if (vk == 0 && (position == 0 || position >= KeyPositionCount)) return {MsgNone, 0, 0};
    const auto place = static_cast<int32_t>((position & 0x1FF) << KeyPositionShift);
    // F10, Alt itself and anything pressed with Alt are system keys, as on
    // the desktop the game comes from: they never reach the key state.
    const bool system = vk == VkF10 || vk == VkMenu || (event.keysym.mod & KMOD_ALT) != 0;
    const bool down = event.type == SDL_KEYDOWN;
    const uint32_t message =
        system ? (down ? MsgSysKeyDown : MsgSysKeyUp) : (down ? MsgKeyDown : MsgKeyUp);
    return {message, vk, place | (down && event.repeat ? KeyRepeated : 0)};
}

// x | y << 16 in playfield pixels, whatever the scale; y is negative over the menu bar.
int32_t PlayfieldPoint(LayoutPoint output) {
    const LayoutPoint p = PlayfieldPointAt(CurrentPresentationLayout(), output.x, output.y);
    return static_cast<int32_t>((static_cast<uint32_t>(p.x) & 0xFFFFu) |
                                (static_cast<uint32_t>(p.y) << 16));
}

WindowMessage ButtonMessage(const SDL_MouseButtonEvent& event) {
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const LayoutPoint at = OutputPoint(event.x, event.y);
    const bool overBar = IsOnBar(CurrentPresentationLayout(), at.x, at.y);
    if (event.button == SDL_BUTTON_LEFT && down && overBar) {
        const int barX = PlayfieldPointAt(CurrentPresentationLayout(), at.x, at.y).x;
        return {MsgMenuBarClick, static_cast<uint32_t>(barX), 0};
    }
    // A press on the bar is not the playfield's; a release anywhere is, as
    // the held button keeps the mouse.
    if (down && overBar) return {MsgNone, 0, 0};
    uint32_t message = MsgNone;
    if (event.button == SDL_BUTTON_LEFT) message = down ? MsgLButtonDown : MsgLButtonUp;
    if (event.button == SDL_BUTTON_RIGHT) message = down ? MsgRButtonDown : MsgRButtonUp;
    if (message == MsgNone) return {MsgNone, 0, 0};
    return {message, 0, PlayfieldPoint(at)};
}

WindowMessage MotionMessage(const SDL_MouseMotionEvent& event) {
    const LayoutPoint at = OutputPoint(event.x, event.y);
    TrackPointerForMenuBar(at.y);
    return {MsgMouseMove, 0, PlayfieldPoint(at)};
}

// The pad's buttons by where they sit, whatever their labels say.
uint32_t PadButtonOf(uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadSouth;
        case SDL_CONTROLLER_BUTTON_B:
            return PadEast;
        case SDL_CONTROLLER_BUTTON_X:
            return PadWest;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadNorth;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return PadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadRight;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadRightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return PadLeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return PadRightStick;
        default:
            return PadOther;
    }
}

WindowMessage PadMessage(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const uint32_t button = PadButtonOf(event.cbutton.button);
            if (button == PadOther) break;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            return {down ? MsgPadButtonDown : MsgPadButtonUp, button, event.cbutton.which};
        }
        case SDL_CONTROLLERDEVICEADDED:
            return {MsgPadAdded, static_cast<uint32_t>(event.cdevice.which), 0};
        case SDL_CONTROLLERDEVICEREMOVED:
            return {MsgPadRemoved, 0, event.cdevice.which};
        default:
            break;
    }
    return {MsgNone, 0, 0};
}

WindowMessage WindowEventMessage(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (SDL_IsTextInputActive()) SDL_StopTextInput();
            return {MsgActivate, ActivateActive, 0};
        case SDL_WINDOWEVENT_FOCUS_LOST:
            return {MsgActivate, ActivateInactive, 0};
        case SDL_WINDOWEVENT_MINIMIZED:
            return {MsgSize, SizeMinimized, 0};
        case SDL_WINDOWEVENT_RESTORED:
            return {MsgSize, SizeRestored, 0};
        case SDL_WINDOWEVENT_MAXIMIZED:
            return {MsgSize, SizeMaximized, 0};
        case SDL_WINDOWEVENT_CLOSE:
            return {MsgClose, 0, 0};
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateWindowLayout(layer.window);
            return {MsgResized, 0, 0};
        case SDL_WINDOWEVENT_EXPOSED:
            return {MsgPaint, 0, 0};
        default:
            return {MsgNone, 0, 0};
    }
}

// Every event becomes one message; events the game has no use for become
// MsgNone, so a waiting event never leaves the blocking get stuck.
WindowMessage Translate(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return KeyMessage(event.key);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return ButtonMessage(event.button);
        case SDL_MOUSEMOTION:
            return MotionMessage(event.motion);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            return PadMessage(event);
        case SDL_WINDOWEVENT:
            return WindowEventMessage(event.window);
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return {MsgImeNotify, ImeSetOpenStatus, 0};
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
            if (event.adevice.iscapture) break;
            return {MsgAudioDeviceChange, event.type == SDL_AUDIODEVICEADDED ? 1u : 0u, 0};
        default:
            break;
    }
    const uint32_t wake = wakeEventType.load();
    if (wake != 0 && event.type == wake) return {MsgWake, 0, 0};
    return {MsgNone, 0, 0};
}

// Looks only at what SDL has queued: the wait (and the blocking get) read the
// system's events, so a frame's wait reads them once rather than at every
// look. Not SDL_PollEvent: it reports an empty queue once per poll cycle even
// when events are waiting.
bool SdlPeek() {
    return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

// SDL's own rule for when its wait must poll: a joystick's input is read
// only by pumping.
bool JoysticksAttached() {
    return SDL_WasInit(SDL_INIT_JOYSTICK) != 0 && SDL_NumJoysticks() > 0;
}

bool SdlGet(WindowMessage* out) {
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) return false;  // no event source left: nothing can go on
    if (event.type == SDL_QUIT) return false;
    *out = Translate(event);
    return true;
}

struct Borders {
    int top, left, bottom, right;
    bool operator==(const Borders&) const = default;
};

// The window manager's frame around the client area; zero until it is known.
Borders WindowBorders(SDL_Window* window) {
    Borders frame{};
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = Borders{};
    return frame;
}

// The frame arrives as a window property some time after mapping; wait for it
// briefly so the centring counts it. Drivers without frames answer at once.
Borders AwaitBorders(SDL_Window* window) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        int top = 0;
        if (SDL_GetWindowBordersSize(window, &top, nullptr, nullptr, nullptr) != 0 || top > 0)
            break;
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    return WindowBorders(window);
}

// Centres the whole framed window in the usable bounds of its display.
void MoveToCentre(SDL_Window* window, Rect work, Borders frame) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const WindowPlace place = CentredPosition(work, work, width + frame.left + frame.right,
                                              height + frame.top + frame.bottom);
    SDL_SetWindowPosition(window, place.x + frame.left, place.y + frame.top);
}

void PlaceAndShow(SDL_Window* window) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) {
        SDL_ShowWindow(window);
        return;
    }
    const Rect work{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    const Borders before = WindowBorders(window);
    MoveToCentre(window, work, before);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    const Borders after = AwaitBorders(window);
    if (!(after == before)) MoveToCentre(window, work, after);
}

// Without a desktop SDL falls back to drawing off screen, where nobody could
// see or play the game; that driver is taken only when asked for by name.
bool OffscreenByDefault() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver && SDL_strcasecmp(driver, "offscreen") == 0 &&
           !(asked && SDL_strcasestr(asked, "offscreen"));
}
}  // namespace

WindowHandle CreateMainWindow(int magnification) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    if (OffscreenByDefault()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Closing the window is a close message the game answers, not a quit of its own.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Resizable so that the window manager's maximise works; whatever size
    // the window takes, the picture keeps a whole scale (window_size.h). Where
    // the platform sizes the window itself (the browser's page), it stays as
    // it is made.
    const Uint32 flags = SDL_WINDOW_HIDDEN |
                         (WindowSizesAreOurs ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : 0);
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          PlayfieldWidth, PlayfieldHeight + MenuBarHeight, flags);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    layer.window = window;
    AttachDisplayWait(window);
    SetWindowScale(window, magnification);
    if (wakeEventType.load() == 0) {
        const uint32_t type = SDL_RegisterEvents(1);
        if (type != static_cast<uint32_t>(-1)) wakeEventType.store(type);
    }
    SDL_StopTextInput();
    DispatchWindowMessage({MsgCreate, 0, 0});
    return window;
}

void SetWindowCaption(WindowHandle window, const char* caption) {
    if (window) SDL_SetWindowTitle(AsSdl(window), caption ? caption : "");
}

void CentreWindow(WindowHandle window) {
    if (window) PlaceAndShow(AsSdl(window));
}

void DestroyMainWindow(WindowHandle window) {
    if (!window) return;
    if (layer.window == window) DetachDisplayWait();
    SDL_DestroyWindow(AsSdl(window));
    if (layer.window == window) layer.window = nullptr;
}

WindowHandle MainWindow() {
    return layer.window;
}

bool PeekWindowMessage() {
    if (layer.quitPending) return true;
    return layer.hooked ? layer.hooks.peek() : SdlPeek();
}

bool GetWindowMessage(WindowMessage* out) {
    if (layer.quitPending) {
        layer.quitPending = false;
        return false;
    }
    return layer.hooked ? layer.hooks.get(out) : SdlGet(out);
}

void WaitForWindowMessage(uint32_t timeoutMs) {
    if (layer.quitPending) return;
    if (!layer.hooked) {
        SDL_WaitEventTimeout(nullptr, timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs));
    } else if (layer.hooks.wait) {
        layer.hooks.wait(timeoutMs);
    } else {
        SleepMs(timeoutMs);
    }
}

PreciseWait WaitForWindowMessageUntil(uint64_t deadline) {
    if (layer.quitPending) return PreciseWait::Message;
    if (layer.hooked || !PreciseCounterIsReal() || !DisplayWaitAttached() || JoysticksAttached())
        return PreciseWait::Unavailable;
    for (;;) {
        // One pump drains what the connection has read (the presentation's
        // round trip reads events too) and sends what is queued for it.
        SDL_PumpEvents();
        if (SdlPeek()) return PreciseWait::Message;
        switch (WaitOnDisplay(deadline)) {
            case DisplayWaitEnd::Deadline:
                return PreciseWait::Deadline;
            case DisplayWaitEnd::Unavailable:
                return PreciseWait::Unavailable;
            case DisplayWaitEnd::Readable:
                break;  // pumped at the top; it may be nothing SDL passes on
        }
    }
}

void DispatchWindowMessage(const WindowMessage& message) {
    MainWindowProc(layer.window, message.message, message.wParam, message.lParam);
}

void PostQuitMessage(int) {
    layer.quitPending = true;
}

void PostWakeMessage() {
    const uint32_t type = wakeEventType.load();
    if (type == 0) return;
    SDL_Event event{};
    event.type = type;
    if (SDL_PushEvent(&event) == 1) InterruptDisplayWait();
}

void BringWindowForward(WindowHandle window) {
    if (!window) return;
    SDL_Window* sdl = AsSdl(window);
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdl);
    SDL_ShowWindow(sdl);
    SDL_RaiseWindow(sdl);
}

void SetWindowIcon(WindowHandle window, const unsigned char* bmp, size_t size) {
    if (!window || !bmp || size == 0 || size > INT_MAX) return;
    SDL_RWops* stream = SDL_RWFromConstMem(bmp, static_cast<int>(size));
    if (!stream) return;
    SDL_Surface* icon = SDL_LoadBMP_RW(stream, 1);
    if (!icon) return;
    SDL_SetWindowIcon(AsSdl(window), icon);
    SDL_FreeSurface(icon);
}

void CloseInputMethod(WindowHandle) {
    SDL_StopTextInput();
}

void SetMessageSourceHooks(const MessageSourceHooks* hooks) {
    layer.hooked = hooks && hooks->peek && hooks->get;
    layer.hooks = layer.hooked ? *hooks : MessageSourceHooks{};
    layer.quitPending = false;
}

MessageSourceHooks SdlMessageSource() {
    return {SdlPeek, SdlGet, nullptr};
}

WindowGeometry ReadWindowGeometry(WindowHandle window) {
    WindowGeometry g{};
    if (!window) return g;
    SDL_Window* sdl = AsSdl(window);
    SDL_GetWindowPosition(sdl, &g.x, &g.y);
    SDL_GetWindowSize(sdl, &g.width, &g.height);
    SDL_GetWindowSizeInPixels(sdl, &g.pixelWidth, &g.pixelHeight);
    WindowFrame& f = g.frame;
    if (SDL_GetWindowBordersSize(sdl, &f.top, &f.left, &f.bottom, &f.right) != 0) f = WindowFrame{};
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    g.shown = (flags & SDL_WINDOW_SHOWN) != 0;
    g.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    g.maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    return g;
}

bool WindowIsFullScreen(WindowHandle window) {
    return window && (SDL_GetWindowFlags(AsSdl(window)) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool WindowUsableArea(WindowHandle window, Rect* area) {
    if (!window) return false;
    const int display = SDL_GetWindowDisplayIndex(AsSdl(window));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return false;
    *area = Rect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    return true;
}

void SetWindowMinimumSize(WindowHandle window, int width, int height) {
    if (window) SDL_SetWindowMinimumSize(AsSdl(window), width, height);
}

void SizeWindowTo(WindowHandle window, int width, int height) {
    if (window) SDL_SetWindowSize(AsSdl(window), width, height);
}

void PlaceWindowAt(WindowHandle window, int x, int y) {
    if (window) SDL_SetWindowPosition(AsSdl(window), x, y);
}

void RestoreMaximisedWindow(WindowHandle window) {
    if (window) SDL_RestoreWindow(AsSdl(window));
}

void SetWindowFullScreenMode(WindowHandle window, bool on) {
    if (window) SDL_SetWindowFullscreen(AsSdl(window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void AwaitWindowManager() {
    SDL_PumpEvents();
    SDL_Delay(5);
}
