#pragma once
// The window procedure's own messages and their codes: window life, activation,
// menu commands, and what the window layer adds (a later start's wake-up, a
// click on the menu bar, an audio output coming or going, an uncovered part of
// the window). The key and button messages live in input/messages.h; the ids
// here fill the rest of the one numbering both share.
#include <cstdint>

#include "input/messages.h"

struct WindowMessage {
    uint32_t message;
    uint32_t wParam;
    int32_t lParam;
};

inline constexpr uint32_t MsgCreate = 1;
// wParam: SizeRestored, SizeMinimized or SizeMaximized.
inline constexpr uint32_t MsgSize = 2;
// wParam low word: ActivateInactive, ActivateActive or ActivateClick.
inline constexpr uint32_t MsgActivate = 3;
inline constexpr uint32_t MsgClose = 4;
// Never dispatched: GetWindowMessage reports it by returning false.
inline constexpr uint32_t MsgQuit = 5;
// lParam: x | y << 16 in playfield pixels (y < 0 over the menu bar).
inline constexpr uint32_t MsgMouseMove = 14;
// wParam low word: the command id.
inline constexpr uint32_t MsgCommand = 15;
// wParam: SysCommandKeyMenu, SysCommandScreenSave, SysCommandMonitorPower, ...
inline constexpr uint32_t MsgSysCommand = 16;
// wParam: ImeSetOpenStatus, ...
inline constexpr uint32_t MsgImeNotify = 17;
// Another start asked this instance to come forward.
inline constexpr uint32_t MsgWake = 18;
// A left click on the menu bar; wParam: x in bar pixels (playfield pixels, whatever the scale).
inline constexpr uint32_t MsgMenuBarClick = 19;
// An audio output was added or removed.
inline constexpr uint32_t MsgAudioDeviceChange = 20;
// Part of the window was uncovered and must be drawn again.
inline constexpr uint32_t MsgPaint = 21;
// The window's size or full screen changed; the layout is new already.
inline constexpr uint32_t MsgResized = 22;
// A pad's button; wParam: the PadButton, lParam: the pad's id.
inline constexpr uint32_t MsgPadButtonDown = 23;
inline constexpr uint32_t MsgPadButtonUp = 24;
// A pad plugged in (wParam: its index among the attached devices) or out (lParam: its id).
inline constexpr uint32_t MsgPadAdded = 25;
inline constexpr uint32_t MsgPadRemoved = 26;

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
