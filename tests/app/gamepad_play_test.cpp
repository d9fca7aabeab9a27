// A whole game played with a pad: SDL's virtual game controller, plugged in
// and out while the game runs, its buttons pressed through SDL's own queue
// and game-controller layer, on a fake clock so the game runs as fast as it
// can and always the same.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/activation.h"
#include "app/frame_loop.h"
#include "app/startup.h"
#include "app/window/message_queue.h"
#include "game/lanes.h"
#include "game/scene.h"
#include "input/joystick.h"
#include "input/keys.h"
#include "input/messages.h"
#include "platform/clock.h"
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

    // The dummy driver's window never has the keyboard focus, without which
    // SDL holds pad events back, as it does for a game in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    static const ClockHooks clock{Tick, Sleep, nullptr};
    SetClockHooks(&clock);
    script.sdl = SdlMessageSource();
    static const MessageSourceHooks hooks{Peek, Get, Wait};
    SetMessageSourceHooks(&hooks);
    const int status = RunProgram();
    SetMessageSourceHooks(nullptr);
    SetClockHooks(nullptr);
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
}  // namespace
