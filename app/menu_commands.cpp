#include "app/menu_commands.h"

#include "app/about_box.h"
#include "app/best_games_box.h"
#include "app/controls_options.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "app/score_board_box.h"
#include "app/volume_box.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "online/board_client.h"
#include "platform/launch.h"

int OpenVolumeControl(WindowHandle) {
    return LaunchVolumeControl();
}

namespace {
bool DayGameKnown() {
    return BoardIsOn() && BoardCurrentView().dayKnown;
}

// The window's own commands: those of "Menu", and the boxes of Options that
// are no option.
void RunWindowCommand(WindowHandle window, uint32_t command) {
    switch (command) {
        case CommandClose:
            DispatchWindowMessage({MsgClose, 0, 0});  // exactly like the close box
            break;
        case CommandReset:
            RequestReset(1);
            break;
        case CommandAbout:
            if (RunAboutBox(window) == 0) PostQuitMessage(0);  // the quit came while it was open
            break;
        case CommandVolume:
            // Where the desktop has no volume control, the game's own.
            if (!OpenVolumeControl(window) && RunVolumeBox(window, 0) == 0) PostQuitMessage(0);
            break;
        case CommandBestGames:
            if (RunBestGamesBox(window) == 0) PostQuitMessage(0);
            break;
        case CommandScoreBoard:
            if (RunScoreBoardBox(window) == 0) PostQuitMessage(0);
            break;
        case CommandDayGame:
            // A fresh game, as Reset gives, from the day's start; a running
            // game is abandoned.
            if (DayGameKnown()) RequestGameFrom(BoardCurrentView().daySeed);
            break;
        default:
            break;
    }
}
}  // namespace

bool RunMenuCommand(WindowHandle window, uint32_t command) {
    const OptionEntry* entry = FindOption(command);
    if (!entry) return false;
    switch (entry->handler) {
        case OptionHandler::Window:
            RunWindowCommand(window, command);
            return true;
        case OptionHandler::Options:
            RunOptionCommand(window, command);
            return true;
        case OptionHandler::Controls:
            RunControlsCommand(window, command);
            return true;
        case OptionHandler::None:
            break;
    }
    return false;
}

bool IsMenuItemPresent(const OptionEntry& entry) {
    return entry.presence != MenuPresence::DayGameKnown || DayGameKnown();
}

bool IsMenuCommandOn(uint32_t command) {
    const OptionEntry* entry = FindOption(command);
    if (!entry) return false;
    if (entry->handler == OptionHandler::Options) return IsOptionOn(command);
    if (entry->handler == OptionHandler::Controls) return IsControlsOptionOn(command);
    return false;
}

const char* MenuCommandHint(const OptionEntry& entry) {
    if (entry.handler == OptionHandler::Controls)
        if (const char* level = ControlsOptionHint(entry.command)) return level;
    return entry.keyHint;
}
