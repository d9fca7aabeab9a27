// Whole games played twice by the same scripted player on the same fake
// clock: once drawn the plain way (every clear made at once, every keyed copy
// testing each pixel, every frame drawn whole and copied through the renderer
// into the window) and once the quick way (clears only where the frame leaves
// them showing, pictures copied plainly onto black, keyed copies by their
// runs, only the tiles that differ from the frame before drawn, frames
// composed in the window's own surface). What the window shows
// at every presentation, menu and About box included, must be the same.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/menu_bar.h"
#include "app/startup.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "app/window/window_messages.h"
#include "game/game_random.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/sdl_presenter.h"
#include "graphics/sdl_surfaces.h"
#include "input/keys.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "testing/environment.h"
#include "testing/temp_folder.h"

namespace {
struct Pending {
    uint32_t at;
    WindowMessage message;
};

struct Player {
    uint32_t now = 0;
    Pending queue[16];
    int count = 0;
    uint32_t dice = 0x9E3779B9u;
    long frames = 0;
    bool sawFinal = false, closing = false;
    int framesIntoTheNextGame = 0;
    int pauseFrames = 0;
    std::vector<uint64_t> shown;  // the hash of the window at each presentation
};
Player player;

uint32_t Dice(uint32_t n) {
    player.dice ^= player.dice << 13;
    player.dice ^= player.dice >> 17;
    player.dice ^= player.dice << 5;
    return player.dice % n;
}

void Post(uint32_t delay, uint32_t message, uint32_t wParam = 0, int32_t lParam = 0) {
    if (player.count == 16) return;
    player.queue[player.count++] = {player.now + delay, {message, wParam, lParam}};
}
void Tap(uint32_t key) {
    Post(0, MsgKeyDown, key);
    Post(20, MsgKeyUp, key);
}

int32_t Point(int x, int y) {
    return static_cast<int32_t>((static_cast<uint32_t>(x) & 0xFFFF) | static_cast<uint32_t>(y)
                                                                          << 16);
}

// Opens the menu, moves down to About, chooses it, and closes the box with Enter.
void VisitTheAboutBox() {
    int aboutY = -1;
    for (int y = 0; y < 200 && aboutY < 0; ++y)
        if (MenuItemAt(20, y) >= 0 && MenuItemCommand(MenuItemAt(20, y)) == CommandAbout)
            aboutY = y;
    ASSERT_GE(aboutY, 0);
    Post(0, MsgMenuBarClick, 15);
    Post(5, MsgMouseMove, 0, Point(20, 2));
    Post(10, MsgMouseMove, 0, Point(20, aboutY));
    Post(15, MsgLButtonDown, 0, Point(20, aboutY));
    Post(20, MsgLButtonUp, 0, Point(20, aboutY));
    Post(200, MsgKeyDown, VkReturn);
    Post(220, MsgKeyUp, VkReturn);
}

// After every presentation of a frame: the player's next move.
void NextMove() {
    if (frameClock.slotStart == 0) return;  // the start-up logo
    ++player.frames;
    if (player.closing) return;
    if (player.frames > 30000 || player.framesIntoTheNextGame > 60) {
        Post(0, MsgClose);
        player.closing = true;
        return;
    }
    if (player.pauseFrames > 0) {
        if (--player.pauseFrames == 0) {
            Post(0, MsgKeyUp, VkEscape);
            Tap(VkF1);
        }
        return;
    }
    if (player.frames == 40) return VisitTheAboutBox();
    if (player.frames == 700) {
        player.pauseFrames = 15;
        Post(0, MsgKeyDown, VkEscape);
        return;
    }
    if (sceneFlow.scene == SceneFinalResult) player.sawFinal = true;
    if (player.sawFinal && sceneFlow.scene == ScenePlay) ++player.framesIntoTheNextGame;
    if (sceneFlow.scene == SceneTitle) {
        if (player.frames > 80 && Dice(30) == 0) Tap(VkSpace);
        return;
    }
    if (!sceneFlow.inputEnabled) return;
    if (IsRoundComplete()) {
        if (Dice(25) == 0) Tap(VkSpace);
        return;
    }
    if (sceneFlow.scene != ScenePlay) return;
    for (int i = 0; i < LaneCount; ++i) {
        if (darts[i].thrown) continue;
        const uint32_t key = Vk0 + 1 + static_cast<uint32_t>(i);
        if (lanes[i].state == LaneFalling && Dice(4) == 0) return Tap(key);
        if (lanes[i].state == LaneHanging && Dice(900) == 0) return Tap(key);  // a strike
    }
}

void Shown() {
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(MainWindow()));
    if (!surface) return;
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) hash = (hash ^ (row[x] & 0xFFFFFF)) * 1099511628211ull;
    }
    player.shown.push_back(hash);
}

int Earliest() {
    int best = -1;
    for (int i = 0; i < player.count; ++i)
        if (best < 0 || static_cast<int32_t>(player.queue[i].at - player.queue[best].at) < 0)
            best = i;
    return best;
}
uint32_t Tick() {
    return player.now;
}
void Sleep(uint32_t ms) {
    player.now += ms;
}
int LocalSeconds() {
    return 17;
}
bool Peek() {
    const int i = Earliest();
    return i >= 0 && static_cast<int32_t>(player.queue[i].at - player.now) <= 0;
}
bool Get(WindowMessage* out) {
    const int i = Earliest();
    if (i < 0) return false;
    if (static_cast<int32_t>(player.queue[i].at - player.now) > 0) player.now = player.queue[i].at;
    *out = player.queue[i].message;
    player.queue[i] = player.queue[--player.count];
    return true;
}
void Wait(uint32_t ms) {
    uint32_t until = player.now + ms;
    const int i = Earliest();
    if (i >= 0 && static_cast<int32_t>(player.queue[i].at - until) < 0 &&
        static_cast<int32_t>(player.queue[i].at - player.now) >= 0)
        until = player.queue[i].at;
    player.now = until;
}

// One whole game from start-up to the close box, in a folder of its own.
std::vector<uint64_t> PlayOnce(bool quickWay) {
    const TempFolder temp;
    const std::string folder = temp.path().string();
    SetProgramFolderForTesting(folder);
    SetEnv("XDG_RUNTIME_DIR", folder.c_str());
    // No sound device: the rank face hops with the music's position, which
    // an audio thread would move on its own clock.
    const std::string audio = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    SetEnv("SDL_AUDIODRIVER", "none");

    player = Player{};
    player.now = 500000;
    InitFrameLoop();
    InitKeys();
    InitSceneFlow();
    InitScores();
    InitLanes();
    ClearParticles();
    InitGameRandom();
    SetDeferredFills(quickWay);
    SetRetainedFrames(quickWay);
    SetServicePresentThroughRenderer(!quickWay);
    SetServiceRunLengthKeys(quickWay);
    static const ClockHooks clock{Tick, Sleep, LocalSeconds};
    static const MessageSourceHooks source{Peek, Get, Wait};
    SetClockHooks(&clock);
    SetMessageSourceHooks(&source);
    SetPresentObserver(NextMove);
    SetServiceShownObserver(Shown);
    SetResourceTable(BuiltinResources());

    EXPECT_EQ(RunProgram(), ExitOk);

    SetServiceShownObserver(nullptr);
    SetPresentObserver(nullptr);
    SetMessageSourceHooks(nullptr);
    SetClockHooks(nullptr);
    SetServicePresentThroughRenderer(false);
    SetServiceRunLengthKeys(true);
    SetRetainedFrames(true);
    SetDeferredFills(true);
    SetProgramFolderForTesting("");
    SetEnv("SDL_AUDIODRIVER", audio.c_str());
    EXPECT_TRUE(player.sawFinal) << "the player did not get through a whole game";
    EXPECT_GT(player.framesIntoTheNextGame, 0);
    return player.shown;
}

TEST(FramePixelsTest, WholeGamesShowTheSamePixelsDrawnEitherWay) {
    const std::vector<uint64_t> plain = PlayOnce(false);
    const long plainFrames = player.frames;
    const std::vector<uint64_t> quick = PlayOnce(true);
    EXPECT_EQ(player.frames, plainFrames);
    ASSERT_EQ(plain.size(), quick.size());
    EXPECT_GT(plain.size(), 1000u);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i] != quick[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "the first at presentation " << first << " of " << plain.size();
    std::printf("frame pixels: %zu presentations compared\n", plain.size());
}
}  // namespace
