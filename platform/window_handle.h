#pragma once
// The main window as the other subsystems see it: an opaque handle that only
// app/window and graphics/sdl_presenter look inside.
//
// Several operations take the window and do not use it (InitSound,
// InitJoystick, RunGame, RunAboutBox, ReleaseDisplay, OpenVolumeControl,
// CloseInputMethod, HandleInputMessage): they keep the game's own signatures,
// where the window was the owner a device or a dialog was tied to. Our layer
// reaches the one window through app/window, so the parameter is left unnamed.
using WindowHandle = void*;
