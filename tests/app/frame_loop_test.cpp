/*
 * Drives PauseScreen, RunFrames and RunGame on a fake clock with scripted messages, so that each
 * test can say in which 13 ms wait a key arrives. A message handled during one wait is seen by the
 * frame after it, and most expected counts follow from that. RunFrames returns 0 when the game
 * ends and 1 when it was reset; fpsCounter.frames tells how many game frames ran, pause frames not
 * included. Keys given straight to HandleInputMessage are down before the loop starts and do not
 * count as messages taken from the queue.
 */
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/window/window_messages.h"
#include "game/scene.h"
#include "input/keys.h"
#include "platform/resources.h"
#include "testing/fake_queue_fixture.h"

namespace {
class FrameLoopTest : public FakeQueueTest {
  protected:
    void SetUp() override {
        // The base goes first: it makes the keys and the frame loop fresh, and the clock values
        // set below have to stand after that.
        FakeQueueTest::SetUp();
        queue.now = 1000;
        frameClock.slotStart = 1000;  // pause and game frames end at 1013, 1026, ...
    }
    static void HoldEscape() { HandleInputMessage(nullptr, MsgKeyDown, VkEscape); }
};

struct Timed {
    uint32_t at;
    uint32_t message;
    uint32_t wParam;
};

// One visit to the pause screen: result is what PauseScreen returns, 1 when the game is to end,
// and reset is whether a reset is requested afterwards.
struct PauseCase {
    const char* what;
    std::vector<Timed> script;
    int result;
    int reset;
    size_t taken = 99;  // messages the screen takes; all by default
};

TEST_F(FrameLoopTest, PauseScreenKeys) {
    // Waits end at 1013, 1026 and 1039, and keys that arrive in the same wait are judged together:
    // with Escape at 1017 and F2 at 1018 both are seen at 1026, and F2 wins. Escape is already
    // down when the screen opens, so it has to be let go before a new press can quit; repeated
    // key-down messages are not enough. Where taken is given, the later message must stay in the
    // queue, which proves that the screen closed before it.
    const PauseCase cases[] = {
        {"F1 goes on", {{1005, MsgKeyDown, VkF1}}, 0, 0},
        {"F2 resets", {{1005, MsgKeyDown, VkF2}}, 0, 1},
        {"Escape held never quits",
         {{1005, MsgKeyDown, VkEscape}, {1018, MsgKeyDown, VkEscape}, {1044, MsgKeyDown, VkF1}},
         0,
         0},
        {"Escape again quits", {{1005, MsgKeyUp, VkEscape}, {1018, MsgKeyDown, VkEscape}}, 1, 0},
        {"F1 wins over F2", {{1004, MsgKeyDown, VkF2}, {1005, MsgKeyDown, VkF1}}, 0, 0},
        {"F2 wins over Escape",
         {{1005, MsgKeyUp, VkEscape}, {1017, MsgKeyDown, VkEscape}, {1018, MsgKeyDown, VkF2}},
         0,
         1},
        {"F1 wins over Escape",
         {{1005, MsgKeyUp, VkEscape}, {1017, MsgKeyDown, VkEscape}, {1018, MsgKeyDown, VkF1}},
         0,
         0},
        {"a tap within one wait is seen",
         {{1003, MsgKeyDown, VkF1}, {1005, MsgKeyUp, VkF1}, {1020, MsgKeyDown, VkF2}},
         0,
         0,
         2},
        {"an Escape tap within one wait quits",
         {{1005, MsgKeyUp, VkEscape},
          {1017, MsgKeyDown, VkEscape},
          {1019, MsgKeyUp, VkEscape},
          {1033, MsgKeyDown, VkF1}},
         1,
         0,
         3},
        {"menu Reset waits for the screen to be left",
         {{1005, MsgCommand, CommandReset}, {1020, MsgKeyDown, VkF1}},
         0,
         1},
        {"the close box quits", {{1005, MsgClose, 0}, {1020, MsgKeyDown, VkF1}}, 1, 0, 1},
        {"the quit message quits", {{1005, MsgQuit, 0}}, 1, 0},
    };
    for (const PauseCase& c : cases) {
        // Each row needs fresh keys and a clock back at 1000. The queue object lives on from row
        // to row, so its script and read position are put back by hand.
        SetUp();
        queue.script.clear();
        queue.next = 0;
        for (const Timed& t : c.script) queue.Add(t.at, t.message, t.wParam);
        // This has to follow SetUp, whose fresh keys would forget the press.
        HoldEscape();
        EXPECT_EQ(PauseScreen(), c.result) << c.what;
        EXPECT_EQ(IsResetRequested(), c.reset) << c.what;
        // The default of 99 is cut to the script's length, so it stands for the whole script.
        EXPECT_EQ(queue.next, std::min(c.taken, c.script.size())) << c.what;
        // Without that last update the key that closed the screen would still count as newly
        // pressed in the game frame that follows.
        for (uint32_t key : {VkF1, VkF2, VkEscape})
            EXPECT_EQ(GetKeyTrigger(key), 0) << c.what << ": keys updated once more on leaving";
        EXPECT_EQ(fpsCounter.frames, 0) << c.what << ": the counter stands still";
    }
}

TEST_F(FrameLoopTest, PauseScreenStaysShutWithoutEscape) {
    HandleInputMessage(nullptr, MsgKeyDown, VkF1);
    queue.Add(1005, MsgKeyDown, VkF2);
    EXPECT_EQ(PauseScreen(), 0);
    // F1 is down but no trigger has been made of it, since triggers come from the key update that
    // this early return skips.
    EXPECT_EQ(GetKeyTrigger(VkF1), 0) << "keys were not updated";
    EXPECT_EQ(queue.now, 1000u) << "no wait";
    EXPECT_EQ(queue.next, 0u);
}

TEST_F(FrameLoopTest, FramesRunUntilTheQuitMessage) {
    RequestReset(1);  // made before the loop starts: dropped
    queue.Add(1044, MsgQuit);
    EXPECT_EQ(RunFrames(), 0);
    // Frames start at 1000, 1013, 1026 and 1039; the quit at 1044 falls in the fourth one's wait.
    EXPECT_EQ(fpsCounter.frames, 4);
    EXPECT_EQ(IsResetRequested(), 0);
}

TEST_F(FrameLoopTest, ResetFromTheMenuTakesEffectAtTheNextFrame) {
    queue.Add(1018, MsgCommand, CommandReset);
    queue.Add(1100, MsgQuit);
    EXPECT_EQ(RunFrames(), 1);
    // The command at 1018 comes in the second frame's wait, which still runs to its end at 1026
    // before the reset is acted on.
    EXPECT_EQ(fpsCounter.frames, 2);
    EXPECT_EQ(queue.now, 1026u);
}

TEST_F(FrameLoopTest, F2OnThePauseScreenResetsInTheSameFrame) {
    HoldEscape();
    queue.Add(1005, MsgKeyDown, VkF2);
    queue.Add(1100, MsgQuit);
    EXPECT_EQ(RunFrames(), 1);
    EXPECT_EQ(fpsCounter.frames, 0) << "no game frame between the pause screen and the reset";
}

TEST_F(FrameLoopTest, F1WithEscapeStillHeldRunsOneFrameThenPausesAgain) {
    HoldEscape();
    queue.Add(1005, MsgKeyDown, VkF1);
    // The first pause screen ends at 1013 and the one game frame at 1026. Escape is still down
    // then, which is enough to open the screen again.
    queue.Add(1030, MsgQuit);  // inside the second pause screen
    EXPECT_EQ(RunFrames(), 0);
    EXPECT_EQ(fpsCounter.frames, 1);
}

// The title shows whether the frame's buttons had space newly pressed: it
// starts closing its iris.
TEST_F(FrameLoopTest, KeyHeldWhenTheLoopStartsIsNotNewlyPressed) {
    struct Case {
        bool heldAtStart;
        bool pressedInTheFirstWait;
        FadeState after;
    };
    // A press that was there before the loop stays old even when a key-down message repeats it, as
    // in the third row.
    const Case cases[] = {{true, false, FadeIn}, {false, true, FadeOut}, {true, true, FadeIn}};
    for (const Case& c : cases) {
        SetUp();
        InitSceneFlow();
        ResetGame();
        if (c.heldAtStart) HandleInputMessage(nullptr, MsgKeyDown, VkSpace);
        queue.script.clear();
        queue.next = 0;
        if (c.pressedInTheFirstWait) queue.Add(1005, MsgKeyDown, VkSpace);  // or an auto-repeat
        queue.Add(1020, MsgQuit);  // in the second frame's wait
        EXPECT_EQ(RunFrames(), 0);
        EXPECT_EQ(fpsCounter.frames, 2);
        EXPECT_EQ(sceneFlow.fadeState, c.after) << c.heldAtStart << c.pressedInTheFirstWait;
    }
}

// A key pressed and let go within one frame's wait is seen by the next frame,
// once: space on the title closes its iris, Escape opens the pause screen.
TEST_F(FrameLoopTest, ATapShorterThanAFrameIsSeenByTheNextFrame) {
    struct Case {
        const char* what;
        uint32_t key;
        int frames;  // game frames before the quit message at 1030
        FadeState after;
    };
    // Frames start at 1000, 1013 and 1026, and the quit at 1030 ends the third one's wait. Escape
    // leaves only the first as a game frame, because the pause screen opens at 1013 and takes the
    // quit itself.
    const Case cases[] = {
        {"space", VkSpace, 3, FadeOut},
        {"Escape: the second frame is the pause screen", VkEscape, 1, FadeIn},
        {"a lane key is no space", Vk0 + 1, 3, FadeIn},
    };
    for (const Case& c : cases) {
        SetUp();
        InitSceneFlow();
        ResetGame();
        queue.script.clear();
        queue.next = 0;
        queue.Add(1003, MsgKeyDown, c.key);  // 3 ms down, in the first frame's wait
        queue.Add(1006, MsgKeyUp, c.key);
        queue.Add(1030, MsgQuit);
        EXPECT_EQ(RunFrames(), 0) << c.what;
        EXPECT_EQ(fpsCounter.frames, c.frames) << c.what;
        EXPECT_EQ(sceneFlow.fadeState, c.after) << c.what;
        EXPECT_EQ(GetKey(c.key), 0) << c.what << ": seen once, then let go";
    }
}

TEST_F(FrameLoopTest, ResetPutsTheGameBackOnItsTitle) {
    InitSceneFlow();
    // Scene and fade step are set away from the title's values, so that the reset can be seen to
    // have put them back by the time RunFrames returns.
    sceneFlow.scene = ScenePlay;
    sceneFlow.fadeStep = 24;
    sceneFlow.IrisClip = ScreenRect;
    HoldEscape();
    queue.Add(1005, MsgKeyDown, VkF2);
    EXPECT_EQ(RunFrames(), 1);
    EXPECT_EQ(sceneFlow.scene, SceneTitle);
    EXPECT_EQ(sceneFlow.fadeStep, 0) << "no game frame after the reset";
}

TEST_F(FrameLoopTest, MissingAssetEndsTheGameBeforeAnyFrame) {
    // The table is shared by the whole test program, so a copy is kept and put back before the
    // test ends; later tests need their resources.
    const ResourceTable saved = GetResourceTable();
    SetResourceTable(ResourceTable{nullptr, 0});
    queue.Add(1005, MsgKeyDown, 0x31);
    InitSceneFlow();
    sceneFlow.scene = ScenePlay;
    // The 0 is also what a normal quit gives, so the checks below on scene, queue, clock and
    // counter are what show that no frame ran.
    EXPECT_EQ(RunGame(nullptr), 0);
    EXPECT_EQ(sceneFlow.scene, ScenePlay) << "the game was not reset";
    SetResourceTable(saved);
    EXPECT_EQ(queue.next, 0u) << "no message was pumped";
    EXPECT_EQ(queue.now, 1000u) << "no frame waited";
    EXPECT_EQ(fpsCounter.frames, 0);
}
}  // namespace
