#pragma once
// Every option of the game, and every item of its menu bar, is one entry of
// one table: where it sits in the menus and what it says there, its command,
// how it shows that it is on, its line in the settings file (name, parser and
// writer; the default is what the writer makes of DefaultSettings) and which
// handler carries it out. The menus (app/menu_bar.cpp), the settings file's
// text (app/settings_text.cpp), the commands (app/menu_commands.cpp) and the
// browser page's list of menus (tools/menus) are all made from it, so adding
// an option is one entry here and its case in its handler.
#include <cstdint>
#include <string>
#include <string_view>

#include "input/bindings.h"
#include "sound/volume_levels.h"

// The values of the options, as the settings file holds them.
struct Settings {
    int32_t windowScale;  // 1 to 4; 0: not chosen, the largest that fits
    bool fullScreen;
    bool music;
    bool soundEffects;
    bool demoOnTitle = false;  // the rest last, so that shorter initialisers still hold
    Bindings bindings = DefaultBindings();
    int musicVolume = MaxVolumeLevel;  // 0 to 10
    int effectsVolume = MaxVolumeLevel;
    bool pauseOnFocusLoss = false;
    // The score board: on when both are set (online/board_client.h).
    std::string boardUrl = "";   // http:// or https://; empty: no board
    std::string boardName = "";  // 3 to 12 printable characters; empty: none chosen
};

inline const Settings DefaultSettings{0, false, true, true, false};

// The commands of "Options" (those of "Menu" are the window's own:
// app/window/window_messages.h).
inline constexpr uint32_t CommandWindowScale = 40100;  // + 1 to 4: the window at that scale
inline constexpr uint32_t CommandFullScreen = 40110;
inline constexpr uint32_t CommandMusic = 40111;
inline constexpr uint32_t CommandSoundEffects = 40112;
inline constexpr uint32_t CommandMusicVolume = 40113;
inline constexpr uint32_t CommandEffectsVolume = 40114;
inline constexpr uint32_t CommandPauseOnFocusLoss = 40115;
inline constexpr uint32_t CommandControls = 40116;
inline constexpr uint32_t CommandDemoOnTitle = 40120;  // the recorded games: 40120 on
inline constexpr uint32_t CommandBestGames = 40121;    // opens "Best games...", no option
inline constexpr uint32_t CommandScoreBoard = 40122;   // opens "Score board...", no option
inline constexpr uint32_t CommandDayGame = 40123;      // the day's game of the score board

// The titles of the menu bar, left to right.
enum MenuTitle : int8_t { TitleNone = -1, TitleMenu, TitleOptions, MenuTitleCount };
inline constexpr const char* MenuTitleTexts[MenuTitleCount] = {"Menu", "Options"};

enum class MenuRow : uint8_t { None, Item, Separator, Heading };
enum class MenuMark : uint8_t { None, Check, Dot };
// Who carries a command out (app/menu_commands.cpp): the window's own
// commands, the window and sound options (app/options.h), or the controls
// and volumes (app/controls_options.h).
enum class OptionHandler : uint8_t { None, Window, Options, Controls };
// When an item is in its menu: always, or only while the score board is on
// and has said what the day's game starts from.
enum class MenuPresence : uint8_t { Always, DayGameKnown };

struct OptionEntry {
    // The menu: which title, what kind of row, its text and command.
    MenuTitle title;
    MenuRow row;
    const char* label;
    uint32_t command;
    MenuMark mark;
    const char* keyHint;  // shown right of the text ("Alt+Enter"), or null
    // Only where the game has a window of its own to size and the desktop's
    // volume control beside it; the browser's page does those itself.
    bool ownWindowOnly;
    int windowScale;  // 1 to 4: a size, listed only where the display takes it
    OptionHandler handler;
    // The settings file's line: its key (null: none), whether a new file
    // lists it (the others are written once they differ from what the file
    // says), the parser (false: the value cannot be read and the setting
    // stays) and the writer.
    const char* key;
    bool listedWhenNew;
    bool (*read)(std::string_view value, Settings* settings);
    std::string (*write)(const Settings& settings);
    // The key and button lines: they settle together (a key two lines name
    // stays with the first), so a change of one rewrites them all.
    bool settledTogether = false;
    MenuPresence presence = MenuPresence::Always;
};

inline constexpr int MaxOptionEntries = 64;
extern const OptionEntry OptionEntries[];
extern const int OptionEntryCount;

// The entry of a command, or null.
const OptionEntry* FindOption(uint32_t command);
// After every line is read: a key or pad button two actions name stays with
// the first of them.
void SettleSettings(Settings* settings);
