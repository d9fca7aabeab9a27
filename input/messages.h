#pragma once
// Key and mouse-button messages and virtual-key codes, as the key tables read
// them. The window layer (app/) turns SDL events into these; its own messages
// (app/window_messages.h) share the same numbering and take the other ids.
// Key codes follow the classic virtual-key numbering so the key tables read
// as the game's own documentation does (0x31 is the main-keyboard 1, 0x61 the
// keypad 1).
#include <cstdint>

inline constexpr uint32_t MsgNone = 0;
inline constexpr uint32_t MsgKeyDown = 6;  // wParam: virtual-key code
inline constexpr uint32_t MsgKeyUp = 7;
inline constexpr uint32_t MsgSysKeyDown = 8;  // F10 and keys with Alt held; never recorded as keys
inline constexpr uint32_t MsgSysKeyUp = 9;
inline constexpr uint32_t MsgLButtonDown = 10;
inline constexpr uint32_t MsgLButtonUp = 11;
inline constexpr uint32_t MsgRButtonDown = 12;
inline constexpr uint32_t MsgRButtonUp = 13;

// Set in lParam of a key-down that the keyboard repeats while the key is held.
inline constexpr int32_t KeyRepeated = 1 << 30;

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
inline constexpr uint32_t Vk0 = 0x30;        // '0' .. '9' are 0x30 .. 0x39
inline constexpr uint32_t VkA = 0x41;        // 'A' .. 'Z' are 0x41 .. 0x5A
inline constexpr uint32_t VkNumpad0 = 0x60;  // keypad 0 .. 9 are 0x60 .. 0x69
inline constexpr uint32_t VkF1 = 0x70;       // F1 .. F12 are 0x70 .. 0x7B
inline constexpr uint32_t VkF2 = 0x71;
inline constexpr uint32_t VkF10 = 0x79;
inline constexpr uint32_t VkF11 = 0x7A;
