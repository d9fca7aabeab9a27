#pragma once
// The game's names: its title, its family's and the window caption made of them.
inline constexpr const char* GameTitle = "Tobble";
inline constexpr const char* FamilyName = "Lumovat";
inline constexpr const char* CaptionFormat = "[ %s ] %s";
