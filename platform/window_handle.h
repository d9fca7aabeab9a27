#pragma once
// The main window as the other subsystems see it: an opaque handle that only
// app/window and graphics/display_service look inside.
using WindowHandle = void*;
