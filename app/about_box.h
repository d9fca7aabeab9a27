#pragma once
// The modal About box: the game title, the version, a release date, the maker
// and OK.
#include "app/box_style.h"
#include "app/game_title.h"  // GameTitle, shown at the top of the box
#include "platform/window_handle.h"

inline constexpr const char* AboutReleaseDate = "2026-12";
inline constexpr const char* AboutMaker = "Quorvel";
// "Version " and the project's version, which the build passes in.
const char* AboutVersion();

// Where the box and its OK button lie, in playfield pixels.
inline constexpr int AboutWidth = 130;
inline constexpr int AboutHeight = 150;
inline constexpr int AboutLeft = CentredBoxLeft(AboutWidth);
inline constexpr int AboutTop = CentredBoxTop(AboutHeight);
inline constexpr int AboutOkLeft = AboutLeft + 15;
inline constexpr int AboutOkTop = AboutTop + 112;
inline constexpr int AboutOkWidth = 100;
inline constexpr int AboutOkHeight = 26;

// Runs the box until OK, Enter or Space closes it (Escape does not).
// Returns 0 when the quit message arrived while it was open.
int RunAboutBox(WindowHandle window);
