#pragma once
// Window message ids and virtual-key codes. The window layer turns SDL events
// into these messages; the window procedure routes them. Key codes follow
// the classic virtual-key numbering so the key tables read as the game's
// own documentation does (0x31 is the main-keyboard 1, 0x61 the keypad 1).
#include <cstdint>

enum MessageId : uint32_t {
    MsgNone = 0,
    MsgCreate,
    MsgSize,          // wParam: SizeRestored, SizeMinimized or SizeMaximized
    MsgActivate,      // wParam low word: ActivateInactive, ActivateActive, ActivateClick
    MsgClose,
    MsgQuit,          // never dispatched: GetWindowMessage reports it by returning false
    MsgKeyDown,       // wParam: virtual-key code
    MsgKeyUp,
    MsgSysKeyDown,    // F10 and keys with Alt held; never recorded as keys
    MsgSysKeyUp,
    MsgLButtonDown,
    MsgLButtonUp,
    MsgRButtonDown,
    MsgRButtonUp,
    MsgMouseMove,     // lParam: x | y << 16 in playfield pixels (y < 0 over the menu bar)
    MsgCommand,       // wParam low word: command id
    MsgSysCommand,    // wParam: SysCommandKeyMenu, SysCommandScreenSave, SysCommandMonitorPower, ...
    MsgImeNotify,     // wParam: ImeSetOpenStatus, ...
    MsgWake,          // another start asked this instance to come forward
    MsgMenuBarClick,  // a left click on the menu bar; wParam: x in bar (playfield) pixels
    MsgAudioDeviceChange,  // an audio output was added or removed
    MsgResized,            // the window's size or full screen changed; the layout is new already
    MsgPadButtonDown,      // wParam: PadButton; lParam: the pad's id
    MsgPadButtonUp,
    MsgPadAdded,           // wParam: the device's index among the attached ones
    MsgPadRemoved,         // lParam: the pad's id
};

// Set in lParam of a key-down that the keyboard repeats while the key is held.
inline constexpr int32_t KeyRepeated = 1 << 30;

inline constexpr uint32_t SizeRestored = 0;
inline constexpr uint32_t SizeMinimized = 1;
inline constexpr uint32_t SizeMaximized = 2;

inline constexpr uint32_t ActivateInactive = 0;
inline constexpr uint32_t ActivateActive = 1;
inline constexpr uint32_t ActivateClick = 2;

inline constexpr uint32_t SysCommandKeyMenu = 0xF100;
inline constexpr uint32_t SysCommandScreenSave = 0xF140;
inline constexpr uint32_t SysCommandMonitorPower = 0xF170;
inline constexpr uint32_t ImeSetOpenStatus = 8;

// Menu command ids.
inline constexpr uint32_t CommandClose = 40002;
inline constexpr uint32_t CommandReset = 40011;
inline constexpr uint32_t CommandAbout = 40013;
inline constexpr uint32_t CommandVolume = 40015;

// Virtual-key codes the game and the window layer use.
inline constexpr uint32_t VkBack = 0x08;
inline constexpr uint32_t VkTab = 0x09;
inline constexpr uint32_t VkReturn = 0x0D;
inline constexpr uint32_t VkShift = 0x10;
inline constexpr uint32_t VkControl = 0x11;
inline constexpr uint32_t VkMenu = 0x12;  // Alt
inline constexpr uint32_t VkEscape = 0x1B;
inline constexpr uint32_t VkSpace = 0x20;
inline constexpr uint32_t VkLeft = 0x25;
inline constexpr uint32_t VkUp = 0x26;
inline constexpr uint32_t VkRight = 0x27;
inline constexpr uint32_t VkDown = 0x28;
inline constexpr uint32_t Vk0 = 0x30;       // '0' .. '9' are 0x30 .. 0x39
inline constexpr uint32_t VkA = 0x41;       // 'A' .. 'Z' are 0x41 .. 0x5A
inline constexpr uint32_t VkNumpad0 = 0x60; // keypad 0 .. 9 are 0x60 .. 0x69
inline constexpr uint32_t VkF1 = 0x70;      // F1 .. F12 are 0x70 .. 0x7B
inline constexpr uint32_t VkF2 = 0x71;
inline constexpr uint32_t VkF10 = 0x79;
inline constexpr uint32_t VkF11 = 0x7A;
