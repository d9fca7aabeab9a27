#include "app/window/sdl_events.h"

#include <SDL.h>

#include <atomic>
#include <climits>

#include "app/window/sdl_window.h"
#include "app/window/window_size.h"
#include "app/window/window_wait.h"
#include "graphics/display.h"
#include "input/bindings.h"
#include "input/gamepad.h"
#include "platform/clock.h"

namespace {
// Registered on the main thread at window creation, read by any thread; the
// posted command's type follows the wake-up's.
std::atomic<uint32_t> wakeEventType{0};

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
            WindowSizeChanged(MainWindow());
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
    if (wake != 0 && event.type == wake + 1)
        return {MsgCommand, static_cast<uint32_t>(event.user.code), 0};
    return {MsgNone, 0, 0};
}

// SDL's own rule for when its wait must poll: a joystick's input is read
// only by pumping.
bool JoysticksAttached() {
    return SDL_WasInit(SDL_INIT_JOYSTICK) != 0 && SDL_NumJoysticks() > 0;
}
}  // namespace

void RegisterWakeMessage() {
    if (wakeEventType.load() == 0) {
        const uint32_t type = SDL_RegisterEvents(2);
        if (type != static_cast<uint32_t>(-1)) wakeEventType.store(type);
    }
}

namespace {
// One of our own events: the wake-up (0) or the posted command (1).
void PushOwnEvent(uint32_t which, int32_t code) {
    const uint32_t type = wakeEventType.load();
    if (type == 0) return;
    SDL_Event event{};
    event.type = type + which;
    event.user.code = code;
    if (SDL_PushEvent(&event) == 1) InterruptDisplayWait();
}
}  // namespace

void PostWakeMessage() {
    PushOwnEvent(0, 0);
}

void PostCommandMessage(uint32_t command) {
    PushOwnEvent(1, static_cast<int32_t>(command));
}

// Looks only at what SDL has queued: the wait (and the blocking get) read the
// system's events, so a frame's wait reads them once rather than at every
// look. Not SDL_PollEvent: it reports an empty queue once per poll cycle even
// when events are waiting.
bool SdlPeek() {
    return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool SdlGet(WindowMessage* out) {
    SDL_Event event;
    if (!SDL_WaitEvent(&event)) return false;  // no event source left: nothing can go on
    if (event.type == SDL_QUIT) return false;
    *out = Translate(event);
    return true;
}

void SdlWait(uint32_t timeoutMs) {
    SDL_WaitEventTimeout(nullptr, timeoutMs > INT_MAX ? INT_MAX : static_cast<int>(timeoutMs));
}

PreciseWait SdlWaitUntil(uint64_t deadline) {
    if (!PreciseCounterIsReal() || !DisplayWaitAttached() || JoysticksAttached())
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
