// Whole games played twice by the same scripted player on the same fake
// clock: once drawn the plain way (every clear made at once, every keyed copy
// testing each pixel, every frame drawn whole and copied through the renderer
// into the window) and once the quick way (clears only where the frame leaves
// them showing, pictures copied plainly onto black, keyed copies by their
// runs, only the tiles that differ from the frame before drawn, frames
// composed in the window's own surface, enlarged there at 2x and 3x, and only
// what differs from the frame shown sent). What the window shows at every
// presentation, menu, About box, sizes and full screen included, must be
// the same. "Shows" is a screen of the test's own, into which only the areas
// each presentation says it sent are copied, as the window system would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/menu_bar.h"
#include "app/options.h"
#include "app/startup.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "app/window/window_messages.h"
#include "app/window/window_size.h"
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
#include "testing/fake_queue.h"
#include "testing/scripted_player.h"
#include "testing/temp_folder.h"
#include "tests/quality/shown_screen.h"

namespace {
struct Player {
    PlayedQueue queue;
    uint32_t dice = 0x9E3779B9u;
    long frames = 0;
    bool sawFinal = false, closing = false;
    int framesIntoTheNextGame = 0;
    int pauseFrames = 0;
    int scale = 1;                // the window's size once the game has begun
    long settleAfter = -1;        // the frame that carries out a change of size
    std::vector<uint64_t> shown;  // the hash of the screen at each presentation
    ShownScreen screen;
};
Player player;

uint32_t Dice(uint32_t n) {
    player.dice ^= player.dice << 13;
    player.dice ^= player.dice >> 17;
    player.dice ^= player.dice << 5;
    return player.dice % n;
}

void Post(uint32_t delay, uint32_t message, uint32_t wParam = 0, int32_t lParam = 0) {
    player.queue.Post(delay, message, wParam, lParam);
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

bool SameGeometry(const WindowGeometry& a, const WindowGeometry& b) {
    return a.width == b.width && a.height == b.height && a.pixelWidth == b.pixelWidth &&
           a.pixelHeight == b.pixelHeight && a.fullScreen == b.fullScreen &&
           a.maximised == b.maximised;
}

// A window manager answers a change of size when it gets to it, on a loaded
// machine late and in parts. Before the game goes on, the player waits until
// the window has held one size for a fifth of a second (up to 20 s), then the
// window layer lays the picture out for it and repaints, so both games of a
// test see the same sizes at the same presentations. Without a window
// manager nothing changes, and the wait is the fifth of a second; SDL's
// dummy driver answers at once, and is not waited for.
void AwaitQuietWindow() {
    auto* window = static_cast<SDL_Window*>(MainWindow());
    WindowGeometry last = ReadWindowGeometry(window);
    const int looks = ReadsBackFromTheWindowSystem() ? 4000 : 20;
    for (int look = 0, quiet = 0; look < looks && quiet < 40; ++look) {
        AwaitWindowManager();
        const WindowGeometry now = ReadWindowGeometry(window);
        quiet = SameGeometry(now, last) ? quiet + 1 : 0;
        last = now;
    }
}
void AwaitSettledWindow() {
    AwaitQuietWindow();
    auto* window = static_cast<SDL_Window*>(MainWindow());
    UpdateWindowLayout(window);
    RepaintFrame();
}

// The player maximises the window (nothing happens without a window manager).
void Maximise() {
    auto* window = static_cast<SDL_Window*>(MainWindow());
    const WindowGeometry was = ReadWindowGeometry(window);
    SDL_MaximizeWindow(window);
    for (int i = 0; i < 4000; ++i) {
        const WindowGeometry now = ReadWindowGeometry(window);
        if (now.maximised && (now.width != was.width || now.height != was.height)) break;
        AwaitWindowManager();
    }
    AwaitSettledWindow();
}

// Posts a command that changes the window's size; the frame after it, which
// carries it out, the player waits for the window to settle.
void PostSizeCommand(uint32_t command) {
    Post(0, MsgCommand, command);
    player.settleAfter = player.frames + 1;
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
    if (player.frames == player.settleAfter && ReadsBackFromTheWindowSystem())
        return AwaitSettledWindow();
    if (player.frames == 2 && player.scale > 1)
        return PostSizeCommand(CommandWindowScale + static_cast<uint32_t>(player.scale));
    // The window made larger, maximised, full screen and back for a while.
    if (player.frames == 400) return PostSizeCommand(CommandWindowScale + 3);
    if (player.frames == 450) return Maximise();
    if (player.frames == 500) return PostSizeCommand(CommandFullScreen);
    if (player.frames == 600) return PostSizeCommand(CommandFullScreen);
    if (player.frames == 650)
        return PostSizeCommand(CommandWindowScale + static_cast<uint32_t>(player.scale));
    if (player.frames == 40) return VisitTheAboutBox();
    if (player.frames == 700) {
        player.pauseFrames = 15;
        Post(0, MsgKeyDown, VkEscape);
        return;
    }
    if (sceneFlow.scene == SceneFinalResult) player.sawFinal = true;
    if (player.sawFinal && sceneFlow.scene == ScenePlay) ++player.framesIntoTheNextGame;
    if (!PlayerReachesPlay(player.frames, Dice, Tap)) return;
    for (int i = 0; i < LaneCount; ++i) {
        if (darts[i].thrown) continue;
        const uint32_t key = Vk0 + 1 + static_cast<uint32_t>(i);
        if (lanes[i].state == LaneFalling && Dice(4) == 0) return Tap(key);
        if (lanes[i].state == LaneHanging && Dice(900) == 0) return Tap(key);  // a strike
    }
}

void Shown(const Rect* areas, int count) {
    ShownScreen& screen = player.screen;
    ASSERT_TRUE(CaptureShown(static_cast<SDL_Window*>(MainWindow()), areas, count, &screen));
    // Four lanes of 64-bit words, so hashing a 4K screen keeps up.
    const auto* words = reinterpret_cast<const uint64_t*>(screen.pixels.data());
    const size_t n = screen.pixels.size() / 2;
    uint64_t lane[4] = {1469598103934665603ull, 2, 3, 4};
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k) lane[k] = (lane[k] ^ words[i + k]) * 1099511628211ull;
    for (; i < n; ++i) lane[0] = (lane[0] ^ words[i]) * 1099511628211ull;
    uint64_t hash =
        static_cast<uint64_t>(screen.width) << 32 | static_cast<uint32_t>(screen.height);
    for (uint64_t l : lane) hash = (hash ^ l) * 1099511628211ull;
    player.shown.push_back(hash);
}

int LocalSeconds() {
    return 17;
}

// One whole game from start-up to the close box, in a folder of its own.
std::vector<uint64_t> PlayOnce(bool quickWay, int scale) {
    const TempFolder temp;
    const std::string folder = temp.path().string();
    SetProgramFolderForTesting(folder);
    SetEnv("XDG_RUNTIME_DIR", folder.c_str());
    // No sound device: the rank face hops with the music's position, which
    // an audio thread would move on its own clock.
    const std::string audio = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    SetEnv("SDL_AUDIODRIVER", "none");

    player = Player{};
    player.scale = scale;
    player.queue.now = 500000;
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
    player.queue.Install(LocalSeconds);
    // Read back from a window system, the game waits for each answer of its
    // window manager, however late and in however many parts a loaded
    // machine gives it, before it presents the next frame.
    if (ReadsBackFromTheWindowSystem()) SetWindowManagerWaitForTesting(4000, AwaitQuietWindow);
    SetPresentObserver(NextMove);
    SetServiceShownObserver(Shown);
    SetResourceTable(BuiltinResources());

    EXPECT_EQ(RunProgram(), ExitOk);

    SetWindowManagerWaitForTesting(0, nullptr);
    SetServiceShownObserver(nullptr);
    SetPresentObserver(nullptr);
    PlayedQueue::Uninstall();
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

class FramePixelsTest : public ::testing::TestWithParam<int> {};

TEST_P(FramePixelsTest, WholeGamesShowTheSamePixelsDrawnEitherWay) {
    const std::vector<uint64_t> plain = PlayOnce(false, GetParam());
    const long plainFrames = player.frames;
    const std::vector<uint64_t> quick = PlayOnce(true, GetParam());
    EXPECT_EQ(player.frames, plainFrames);
    ASSERT_EQ(plain.size(), quick.size());
    EXPECT_GT(plain.size(), 1000u);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        if (plain[i] != quick[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "the first at presentation " << first << " of " << plain.size();
    std::printf("frame pixels at %dx: %zu presentations compared\n", GetParam(), plain.size());
}

// Read back from an X server every presentation takes long: one size there,
// which visits the others.
INSTANTIATE_TEST_SUITE_P(AtEachSize, FramePixelsTest,
                         ::testing::ValuesIn(ReadsBackFromTheWindowSystem()
                                                 ? std::vector<int>{2}
                                                 : std::vector<int>{1, 2, 3}),
                         [](const auto& info) { return std::to_string(info.param) + "x"; });
}  // namespace
