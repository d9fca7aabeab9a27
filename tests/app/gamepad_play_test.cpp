// A whole game played with a pad: SDL's virtual game controller, plugged in
// and out while the game runs, its buttons pressed through SDL's own queue
// and game-controller layer, on a fake clock so the game runs as fast as it
// can and always the same. And the pad rebinding itself on the Controls
// screen, the window's surface watched for what the screen shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/activation.h"
#include "app/chrome_canvas.h"
#include "app/frame_loop.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "game/lanes.h"
#include "game/scene.h"
#include "graphics/display.h"
#include "graphics/sdl_presenter.h"
#include "input/joystick.h"
#include "input/keys.h"
#include "input/messages.h"
#include "platform/clock.h"
#include "platform/config_folder.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "testing/environment.h"
#include "testing/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// The pad as the test holds it: SDL's virtual controller, whose buttons are
// SDL's game-controller buttons in their own order.
struct VirtualPad {
    int index = -1;
    SDL_Joystick* stick = nullptr;

    void PlugIn() {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
    }
    void Set(SDL_GameControllerButton button, bool down) {
        if (stick) SDL_JoystickSetVirtualButton(stick, button, down ? 1 : 0);
    }
    void Unplug() {
        // The device index may have moved since; the id has not.
        const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(stick);
        stick = nullptr;
    }
};

struct Step {
    uint32_t at;
    std::function<void()> action;
};

struct PadScript {
    uint32_t now = 10000;
    std::vector<Step> steps;
    size_t next = 0;
    MessageSourceHooks sdl{};

    void Due() {
        while (next < steps.size() && static_cast<int32_t>(steps[next].at - now) <= 0)
            steps[next++].action();
    }
};
PadScript* run = nullptr;

uint32_t Tick() {
    return run->now;
}
void Sleep(uint32_t ms) {
    run->now += ms;
    run->Due();
}
bool Peek() {
    run->Due();
    return run->sdl.peek();
}
// Never blocks on the real clock: while nothing is waiting, fake time passes.
// Like SDL's own get and wait, these read the system's events (the pad's
// among them); a look does not.
bool Get(WindowMessage* out) {
    for (;;) {
        run->Due();
        SDL_PumpEvents();
        if (run->sdl.peek()) return run->sdl.get(out);
        if (run->next >= run->steps.size()) return false;  // the script is over: quit
        Sleep(1);
    }
}
void Wait(uint32_t ms) {
    SDL_PumpEvents();
    Sleep(ms);
}

int Thrown() {
    return darts[0].thrown + darts[1].thrown + darts[2].thrown;
}

// A click of the mouse's left button at a point of the window, through SDL's queue.
void Click(int x, int y) {
    for (const bool down : {true, false}) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(MainWindow()));
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
}

// The Controls screen as the window showed it last: the box, centred on the
// playfield, in its own pixels. Its cells (an action's row, a column of two
// keys then two buttons) are compared with one another and with text drawn
// in the screen's font, so the test reads the screen as a player does.
constexpr int BoxWidth = 448, BoxHeight = 292;
constexpr int BoxLeft = (PlayfieldWidth - BoxWidth) / 2, BoxTop = (PlayfieldHeight - BoxHeight) / 2;
constexpr int CellLefts[4] = {118, 194, 276, 362}, CellWidths[4] = {72, 72, 82, 82};
constexpr int RowTop = 56, RowHeight = 26, CellHeight = 20;
constexpr int StatusLeft = 12, StatusTop = RowTop + 5 * RowHeight + 4;
using Picture = std::vector<uint32_t>;
Picture shownBox;

void KeepShownBox(const Rect*, int) {
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(MainWindow()));
    const PresentationLayout& layout = CurrentPresentationLayout();
    if (!surface || surface->format->BytesPerPixel != 4 || layout.scale != 1) return;
    const int left = layout.field.left + BoxLeft, top = layout.field.top + BoxTop;
    if (left < 0 || top < 0 || left + BoxWidth > surface->w || top + BoxHeight > surface->h) return;
    shownBox.resize(BoxWidth * BoxHeight);
    for (int y = 0; y < BoxHeight; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + (top + y) * surface->pitch);
        for (int x = 0; x < BoxWidth; ++x) shownBox[y * BoxWidth + x] = row[left + x] & 0xFFFFFF;
    }
}

// The inside of a cell, within its one-pixel border.
Picture Cell(const Picture& box, int action, int column) {
    Picture cell;
    if (box.size() != static_cast<size_t>(BoxWidth * BoxHeight)) return cell;
    const int top = RowTop + action * RowHeight;
    for (int y = top + 1; y < top + CellHeight - 1; ++y)
        for (int x = CellLefts[column] + 1; x < CellLefts[column] + CellWidths[column] - 1; ++x)
            cell.push_back(box[y * BoxWidth + x]);
    return cell;
}

// Whether the screen's line of news reads exactly this.
bool StatusReads(const Picture& box, const char* text) {
    if (box.size() != static_cast<size_t>(BoxWidth * BoxHeight)) return false;
    const int width = BoxWidth - 2 * StatusLeft;
    Picture expected(static_cast<size_t>(width) * GlyphHeight, ChromeFace);
    DrawCanvasText({expected.data(), width, GlyphHeight}, 0, 0, text, ChromeText, 1);
    for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < width; ++x)
            if (box[(StatusTop + y) * BoxWidth + StatusLeft + x] != expected[y * width + x])
                return false;
    return true;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole program on the script's clock and SDL's queue.
int RunScript(PadScript* script) {
    // The dummy driver's window never has the keyboard focus, without which
    // SDL holds pad events back, as it does for a game in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    static const ClockHooks clock{Tick, Sleep, nullptr};
    SetClockHooks(&clock);
    script->sdl = SdlMessageSource();
    static const MessageSourceHooks hooks{Peek, Get, Wait};
    SetMessageSourceHooks(&hooks);
    const int status = RunProgram();
    SetMessageSourceHooks(nullptr);
    SetClockHooks(nullptr);
    return status;
}

class GamepadPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = fs::current_path();
        folder = temp.path().string();
        fs::current_path(folder);
        SetProgramFolderForTesting(folder);
        SetEnv("XDG_RUNTIME_DIR", folder.c_str());
        SetResourceTable(BuiltinResources());
    }
    void TearDown() override {
        SetClockHooks(nullptr);
        SetMessageSourceHooks(nullptr);
        SetProgramFolderForTesting("");
        UnsetEnv("XDG_RUNTIME_DIR");
        fs::current_path(previous);
    }
    TempFolder temp{TempFolder::Stay};
    fs::path previous;
    std::string folder;
};

TEST_F(GamepadPlayTest, EveryButtonDoesItsJobAndUnpluggingChangesNothingElse) {
    PadScript script;
    run = &script;
    VirtualPad pad;
    struct Seen {
        Scene afterStart = SceneTitle;
        int thrown = 0;
        int padsOpen = 0;
        int laneOneHeld = -1;
        Scene afterUnplug = SceneTitle;
        int32_t active = -1;
        int framesPaused[2] = {-1, -2};
        uint32_t secondPaused[2] = {0, 1};
        int framesGoneOn = -1;
        Scene afterContinue = SceneTitle;
        Scene afterReset = ScenePlay;
    } seen;
    auto at = [&script](uint32_t t, std::function<void()> action) {
        script.steps.push_back({t, std::move(action)});
    };
    auto press = [&](uint32_t t, SDL_GameControllerButton button, uint32_t hold = 40) {
        at(t, [&pad, button] { pad.Set(button, true); });
        at(t + hold, [&pad, button] { pad.Set(button, false); });
    };
    // The logo's second and the loading are over by 11500: plugged in at the title.
    at(11500, [&] { pad.PlugIn(); });
    press(12000, SDL_CONTROLLER_BUTTON_A);  // space: a game starts
    at(13500, [&] {
        seen.afterStart = sceneFlow.scene;
        seen.padsOpen = OpenGamepadCount();
    });
    // Lanes 1, 2, 3 from the face buttons, again and again until each dart is out.
    for (uint32_t t = 14000; t < 20000; t += 600) {
        press(t, SDL_CONTROLLER_BUTTON_X);
        press(t + 200, SDL_CONTROLLER_BUTTON_Y);
        press(t + 400, SDL_CONTROLLER_BUTTON_B);
    }
    at(20000, [&] { seen.thrown = Thrown(); });
    // Unplugged with a button down, mid-round.
    at(20100, [&] { pad.Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); });
    at(20200, [&] { pad.Unplug(); });
    at(20400, [&] {
        seen.laneOneHeld = GetKey(Vk0 + 1);
        seen.afterUnplug = sceneFlow.scene;
        seen.active = AppActive;
        seen.padsOpen += 10 * OpenGamepadCount();
    });
    // Plugged in again: Back opens the pause screen, where the game stands still.
    at(21000, [&] { pad.PlugIn(); });
    press(21500, SDL_CONTROLLER_BUTTON_BACK, 300);
    at(22000, [&] {
        seen.framesPaused[0] = fpsCounter.frames, seen.secondPaused[0] = fpsCounter.secondStart;
    });
    at(23500, [&] {
        seen.framesPaused[1] = fpsCounter.frames, seen.secondPaused[1] = fpsCounter.secondStart;
    });
    press(24000, SDL_CONTROLLER_BUTTON_A);  // continue
    at(24300, [&] {
        seen.framesGoneOn = fpsCounter.frames != seen.framesPaused[1] ||
                            fpsCounter.secondStart != seen.secondPaused[1];
        seen.afterContinue = sceneFlow.scene;
    });
    // Back, then the top button: back to the title.
    press(25000, SDL_CONTROLLER_BUTTON_BACK, 300);
    press(25600, SDL_CONTROLLER_BUTTON_Y);
    at(26500, [&] { seen.afterReset = sceneFlow.scene; });
    // Back, and Back again: the game ends.
    press(27000, SDL_CONTROLLER_BUTTON_BACK, 300);
    press(27600, SDL_CONTROLLER_BUTTON_BACK);
    at(40000, [] {  // the script's end: a quit the game should not need
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });

    const int status = RunScript(&script);
    if (pad.stick) pad.Unplug();

    EXPECT_EQ(status, ExitOk);
    EXPECT_LT(script.now, 30000u) << "Back twice ended the game";
    EXPECT_EQ(seen.afterStart, ScenePlay) << "the bottom button is space";
    EXPECT_EQ(seen.padsOpen % 10, 1) << "plugged in while the game ran";
    EXPECT_EQ(seen.thrown, 3) << "the left, top and right buttons throw into the three lanes";
    EXPECT_EQ(seen.laneOneHeld, 0) << "unplugged, the pad lets go of what it held";
    EXPECT_EQ(seen.afterUnplug, ScenePlay) << "and the round goes on";
    EXPECT_EQ(seen.active, 1);
    EXPECT_EQ(seen.padsOpen / 10, 0) << "and is closed";
    EXPECT_EQ(seen.framesPaused[0], seen.framesPaused[1]) << "Back: the pause screen";
    EXPECT_EQ(seen.secondPaused[0], seen.secondPaused[1]);
    EXPECT_EQ(seen.framesGoneOn, 1) << "the bottom button continues";
    EXPECT_EQ(seen.afterContinue, ScenePlay);
    EXPECT_EQ(seen.afterReset, SceneTitle) << "the top button goes back to the title";
    run = nullptr;
}
// Options > Controls... opened with the mouse, then the pad alone: the d-pad
// to lane 1's first button, the bottom button to choose it, the top button
// (lane 2's) pressed there. It moves to lane 1 and lane 2 takes the left
// button in its place; the screen and the settings file say so, and in play
// the top button throws into lane 1 while the left one holds lane 2 instead.
// Then "Reset to defaults", with the pad too.
TEST_F(GamepadPlayTest, ThePadRebindsItselfOnTheControlsScreen) {
    const fs::path folder = SettingsFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(MakeSettingsFolder(folder.string()));
    const fs::path settings = folder / SettingsFileName;
    const std::string written =
        "# kept as the player wrote it\n"
        "sound-effects = on\n"
        "pad-lane-2 = y, dpup\n"
        "pad-lane-3 = b, dpright\n";
    {
        std::ofstream out(settings, std::ios::binary);
        out << written;
    }

    PadScript script;
    run = &script;
    VirtualPad pad;
    struct Seen {
        Picture opened, listening, bound, focusMoved, reopened, reset;
        std::string fileBound, fileReset;
        Scene afterClose = SceneTitle, afterPause = ScenePlay;
        bool pressingNew = false;
        int oldButtonPressesLive = 0, newButtonPressesLive = 0;
        bool oldButtonHeldLaneOne = false, oldButtonHeldLaneTwo = false;
        int thrownByOldButton = -1;
        int newButtonHeldLaneOne = 0;
        bool newButtonHeldLaneTwo = false;
        int thrownByNewButton[3] = {-1, -1, -1};
        int thrownAfterReset[3] = {-1, -1, -1};
    } seen;
    auto at = [&script](uint32_t t, std::function<void()> action) {
        script.steps.push_back({t, std::move(action)});
    };
    auto press = [&](uint32_t t, SDL_GameControllerButton button, uint32_t hold = 40) {
        at(t, [&pad, button] { pad.Set(button, true); });
        at(t + hold, [&pad, button] { pad.Set(button, false); });
    };
    // At 1x the window's client area is the bar, then the playfield.
    auto openControls = [&](uint32_t t) {
        at(t, [] { Click(60, 10); });         // Options
        at(t + 400, [] { Click(60, 210); });  // Controls...
    };

    at(11500, [&] { pad.PlugIn(); });
    openControls(12000);
    at(13000, [&] { seen.opened = shownBox; });
    press(13200, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(13500, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // lane 1's first button
    press(13800, SDL_CONTROLLER_BUTTON_A);
    at(14000, [&] { seen.listening = shownBox; });
    press(14200, SDL_CONTROLLER_BUTTON_Y);
    at(14500, [&] {
        seen.bound = shownBox;
        seen.fileBound = ReadText(settings);
    });
    press(14700, SDL_CONTROLLER_BUTTON_DPAD_LEFT);  // the focus off the cell, to read it plain
    at(15000, [&] { seen.focusMoved = shownBox; });
    press(15300, SDL_CONTROLLER_BUTTON_B);  // closes the screen
    at(15700, [&] { seen.afterClose = sceneFlow.scene; });
    press(16000, SDL_CONTROLLER_BUTTON_A);  // a game starts
    // The left button, lane 1's until now, pressed while lane 1 would take a
    // throw (its character hanging or falling), three times; then the top one.
    // When the round takes input, and how soon a character falls, is the
    // game's own: the script goes by what it sees.
    auto laneOneLive = [] {
        return sceneFlow.scene == ScenePlay && sceneFlow.inputEnabled && lanes[0].active &&
               (lanes[0].state == LaneHanging || lanes[0].state == LaneFalling);
    };
    for (uint32_t t = 16500; t < 21000; t += 150) {
        at(t, [&] {
            seen.pressingNew = seen.oldButtonPressesLive >= 3;
            if (seen.pressingNew) {
                seen.newButtonPressesLive += laneOneLive();
                pad.Set(SDL_CONTROLLER_BUTTON_Y, true);
            } else {
                seen.oldButtonPressesLive += laneOneLive();
                pad.Set(SDL_CONTROLLER_BUTTON_X, true);
            }
        });
        at(t + 20, [&] {
            if (seen.pressingNew) {
                seen.newButtonHeldLaneOne += GetKey(Vk0 + 1) != 0;
                seen.newButtonHeldLaneTwo =
                    seen.newButtonHeldLaneTwo || GetKey(Vk0 + 2) != 0 || GetKey(VkNumpad0 + 2) != 0;
            } else {
                seen.oldButtonHeldLaneOne =
                    seen.oldButtonHeldLaneOne || GetKey(Vk0 + 1) != 0 || GetKey(VkNumpad0 + 1) != 0;
                seen.oldButtonHeldLaneTwo = seen.oldButtonHeldLaneTwo || GetKey(Vk0 + 2) != 0;
                seen.thrownByOldButton = darts[0].thrown;
            }
        });
        at(t + 40, [&] {
            pad.Set(SDL_CONTROLLER_BUTTON_X, false);
            pad.Set(SDL_CONTROLLER_BUTTON_Y, false);
        });
    }
    at(21200, [&] {
        for (int i = 0; i < 3; ++i) seen.thrownByNewButton[i] = darts[i].thrown;
    });
    // Back to the title through the pause screen, and the Controls screen again.
    press(21500, SDL_CONTROLLER_BUTTON_BACK, 300);
    press(22200, SDL_CONTROLLER_BUTTON_Y);
    at(23000, [&] { seen.afterPause = sceneFlow.scene; });
    openControls(23500);
    at(24500, [&] { seen.reopened = shownBox; });
    // Down the first column, past the last row: "Reset to defaults".
    for (uint32_t t = 24700; t < 25700; t += 200) press(t, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(25800, SDL_CONTROLLER_BUTTON_A);
    at(26100, [&] {
        seen.reset = shownBox;
        seen.fileReset = ReadText(settings);
    });
    press(26300, SDL_CONTROLLER_BUTTON_BACK);  // closes the screen
    press(27000, SDL_CONTROLLER_BUTTON_A);
    for (uint32_t t = 27500; t < 30000; t += 200) press(t, SDL_CONTROLLER_BUTTON_X);
    at(30100, [&] {
        for (int i = 0; i < 3; ++i) seen.thrownAfterReset[i] = darts[i].thrown;
    });
    press(30500, SDL_CONTROLLER_BUTTON_BACK, 300);
    press(31100, SDL_CONTROLLER_BUTTON_BACK);  // quit
    at(45000, [] {                             // the script's end: a quit the game should not need
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });

    SetServiceShownObserver(KeepShownBox);
    const int status = RunScript(&script);
    SetServiceShownObserver(nullptr);
    if (pad.stick) pad.Unplug();
    run = nullptr;

    EXPECT_EQ(status, ExitOk);
    EXPECT_LT(script.now, 40000u) << "Back twice ended the game";
    ASSERT_EQ(seen.opened.size(), static_cast<size_t>(BoxWidth * BoxHeight))
        << "no picture of the window was seen";
    EXPECT_EQ(seen.opened[0], 0x404040u) << "the Controls screen's border";
    EXPECT_TRUE(StatusReads(seen.opened, "Choose a place, then press a key or pad button"));
    EXPECT_TRUE(StatusReads(seen.listening, "Press a key or pad button for Lane 1"))
        << "the bottom button chose lane 1's first button";

    // The screen: the top button now lane 1's, the left one lane 2's.
    EXPECT_TRUE(
        StatusReads(seen.bound, "Top face moved from Lane 2 to Lane 1; Lane 2 takes Left face"));
    const Picture topFace = Cell(seen.opened, 1, 2), leftFace = Cell(seen.opened, 0, 2);
    const Picture none = Cell(seen.opened, 4, 3);  // pause has one button by default
    ASSERT_TRUE(topFace != leftFace);
    ASSERT_TRUE(topFace != none);
    EXPECT_TRUE(Cell(seen.focusMoved, 0, 2) == topFace) << "lane 1 shows the top face button";
    EXPECT_TRUE(Cell(seen.focusMoved, 0, 3) == Cell(seen.opened, 0, 3))
        << "and keeps the d-pad left";
    EXPECT_TRUE(Cell(seen.focusMoved, 1, 2) == leftFace) << "lane 2 took lane 1's old button";
    EXPECT_TRUE(Cell(seen.focusMoved, 1, 3) == Cell(seen.opened, 1, 3)) << "and keeps the d-pad up";
    EXPECT_TRUE(Cell(seen.focusMoved, 2, 2) == Cell(seen.opened, 2, 2));
    EXPECT_TRUE(Cell(seen.focusMoved, 3, 2) == Cell(seen.opened, 3, 2));

    // The file: the two lines of the two lanes, the rest as the player wrote it.
    EXPECT_EQ(seen.fileBound,
              "# kept as the player wrote it\n"
              "sound-effects = on\n"
              "pad-lane-2 = x, dpup\n"
              "pad-lane-3 = b, dpright\n"
              "pad-lane-1 = y, dpleft\n");

    // In play: the left button holds lane 2, the top one lane 1.
    EXPECT_EQ(seen.afterClose, SceneTitle);
    EXPECT_EQ(seen.oldButtonPressesLive, 3)
        << "the round took input while the left button was pressed";
    EXPECT_FALSE(seen.oldButtonHeldLaneOne) << "the left button is lane 1's no more";
    EXPECT_TRUE(seen.oldButtonHeldLaneTwo) << "the left button is lane 2's";
    EXPECT_EQ(seen.thrownByOldButton, 0);
    EXPECT_GT(seen.newButtonPressesLive, 0) << "and the top button while lane 1 took a throw";
    EXPECT_GT(seen.newButtonHeldLaneOne, 0) << "the top button holds lane 1";
    EXPECT_FALSE(seen.newButtonHeldLaneTwo) << "and no longer lane 2";
    EXPECT_EQ(seen.thrownByNewButton[0], 1) << "the top button threw into lane 1";
    EXPECT_EQ(seen.thrownByNewButton[2], 0);

    // Reset to defaults: the screen, the file and the play as they were.
    EXPECT_EQ(seen.afterPause, SceneTitle) << "the top button on the pause screen";
    EXPECT_TRUE(Cell(seen.reopened, 0, 2) == topFace) << "the binding held after the screen closed";
    EXPECT_TRUE(StatusReads(seen.reset, "Back to the game's own controls"));
    EXPECT_TRUE(Cell(seen.reset, 0, 2) == leftFace);
    EXPECT_TRUE(Cell(seen.reset, 1, 2) == topFace);
    EXPECT_EQ(seen.fileReset, written + "pad-lane-1 = x, dpleft\n")
        << "the lines changed back in their places";
    EXPECT_EQ(seen.thrownAfterReset[0], 1) << "the left button throws into lane 1 again";
    EXPECT_EQ(seen.thrownAfterReset[1], 0);
    EXPECT_EQ(seen.thrownAfterReset[2], 0);
}
}  // namespace
