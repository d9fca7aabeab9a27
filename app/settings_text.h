#pragma once
// The settings file's text: one "key = value" a line, in any order, with
// lines the game does not know (comments, keys of other versions, anything)
// kept as they are when the game rewrites the file.
//
//   window-scale = auto      1 to 4, or auto: the largest that fits
//   full-screen = off
//   music = on
//   sound-effects = on
//   demo-on-title = off      the best game plays after 30 s on the title
//
// Keys and values are read without regard to case; on, yes, true and 1 are
// on, off, no, false and 0 are off. A value that cannot be read, a key given
// twice (the last readable one counts), a file of garbage: whatever cannot be
// read leaves that setting at its default. A UTF-8 byte-order mark before the
// first line is passed over, and kept when the text is rewritten.
#include <cstdint>
#include <string>
#include <string_view>

struct Settings {
    int32_t windowScale;  // 1 to 4; 0: not chosen, the largest that fits
    bool fullScreen;
    bool music;
    bool soundEffects;
    bool demoOnTitle = false;  // last, so that older initialisers still hold
};

inline constexpr Settings DefaultSettings{0, false, true, true, false};

Settings ParseSettings(std::string_view text);
// The old text with every line of our keys rewritten to the settings and the
// keys it lacks added at the end; every other byte of it is kept.
std::string FormatSettings(std::string_view oldText, const Settings& settings);
// A change from before to after: only the lines of the keys whose values
// differ are rewritten, so what another copy of the game or the player wrote
// there meanwhile stays; a key the text lacks is added, changed or not.
std::string FormatSettings(std::string_view oldText, const Settings& before, const Settings& after);

// Settings kept in lines of their own, outside the record (the controls and
// volumes: app/settings_controls.h). The value of the first line at or after
// from that sets key (any case), and where the search goes on; npos when none.
size_t NextSettingValue(std::string_view text, std::string_view key, size_t from,
                        std::string_view* value);
// The text with every line of key set to value, or one added at the end;
// every other byte is kept.
std::string WithSettingValue(std::string_view oldText, std::string_view key,
                             std::string_view value);
// 1 on, 0 off, -1 neither, as the switches above are read.
int ReadSettingSwitch(std::string_view value);
