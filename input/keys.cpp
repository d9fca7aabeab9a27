#include "input/keys.h"

#include <cstring>

#include "input/messages.h"

// The capture flag is kept exactly as the game has always tracked it, but no
// capture call goes with it: SDL already keeps sending button releases to the
// window while a button is held, which is all the capture was for.

KeyState keyState{};

void InitKeys() {
    keyState = KeyState{};
}

void ClearKeys() {
    std::memset(keyState.held, 0, sizeof keyState.held);
    std::memset(keyState.previous, 0, sizeof keyState.previous);
    std::memset(keyState.newlyPressed, 0, sizeof keyState.newlyPressed);
    std::memset(keyState.keyboardHeld, 0, sizeof keyState.keyboardHeld);
    std::memset(keyState.padHolds, 0, sizeof keyState.padHolds);
    std::memset(keyState.tapped, 0, sizeof keyState.tapped);
    keyState.mouseButtons = 0;
    ++keyState.clears;
}

namespace {
constexpr uint32_t kLeftButton = 0x01;
constexpr uint32_t kRightButton = 0x10;

void PressButton(uint32_t bit) {
    keyState.mouseButtons |= bit;
    if (keyState.captureFlag == 0) keyState.captureFlag = 1;
}

void ReleaseButton(uint32_t bit, uint32_t other) {
    keyState.mouseButtons &= ~bit;
    if ((keyState.mouseButtons & other) == 0) keyState.captureFlag = 0;
}

// Only a key that was up is a new press: a repeat while it is held marks
// nothing, so a release after it shows at the next frame as it always has.
void Press(uint32_t code) {
    if (keyState.held[code] == 0) keyState.tapped[code] = 1;
    keyState.held[code] = 1;
}
}  // namespace

namespace {
uint32_t inputPresses = 0;
}  // namespace

uint32_t InputPressCount() {
    return inputPresses;
}

void NoteInputPress() {
    ++inputPresses;
}

void HandleInputMessage(WindowHandle, uint32_t message, uint32_t parameter) {
    if (message == MsgKeyDown || message == MsgLButtonDown || message == MsgRButtonDown)
        ++inputPresses;
    switch (message) {
        case MsgKeyDown:
            if (parameter >= 256) break;
            Press(parameter);
            keyState.keyboardHeld[parameter] = 1;
            break;
        case MsgKeyUp:
            if (parameter >= 256) break;
            keyState.keyboardHeld[parameter] = 0;
            keyState.held[parameter] = keyState.padHolds[parameter] != 0;
            break;
        case MsgLButtonDown:
            PressButton(kLeftButton);
            break;
        case MsgRButtonDown:
            PressButton(kRightButton);
            break;
        case MsgLButtonUp:
            ReleaseButton(kLeftButton, kRightButton);
            break;
        case MsgRButtonUp:
            ReleaseButton(kRightButton, kLeftButton);
            break;
        default:
            break;
    }
}

void UpdateKeys() {
    for (uint32_t code = 0; code < 256; ++code) {
        const uint8_t now = static_cast<uint8_t>(GetFrameKey(code));
        keyState.newlyPressed[code] = keyState.previous[code] == 0 && now != 0;
        keyState.previous[code] = now;
    }
    MarkKeysSeen();
}

void MarkKeysSeen() {
    std::memset(keyState.tapped, 0, sizeof keyState.tapped);
}

void PressPadKey(uint32_t code) {
    if (code >= 256 || keyState.padHolds[code] == 255) return;
    ++inputPresses;
    ++keyState.padHolds[code];
    Press(code);
}

void ReleasePadKey(uint32_t code) {
    if (code >= 256 || keyState.padHolds[code] == 0) return;
    if (--keyState.padHolds[code] == 0) keyState.held[code] = keyState.keyboardHeld[code];
}

int GetKey(uint32_t code) {
    return code < 256 && keyState.held[code] ? 1 : 0;
}

int GetFrameKey(uint32_t code) {
    return code < 256 && (keyState.held[code] || keyState.tapped[code]) ? 1 : 0;
}

int GetKeyTrigger(uint32_t code) {
    return code < 256 && keyState.newlyPressed[code] ? 1 : 0;
}
