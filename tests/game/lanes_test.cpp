/*
 * Drives the three lanes frame by frame through hanging, falling, saved, struck and lost, and
 * checks the darts, points, drops and sprites that result. Frame() handles the input first and
 * moves the lanes second, and many expected figures depend on that order. The tests read and write
 * the game's own globals (lanes, darts, scores, sceneFlow and the particle pool), which the
 * fixture resets before each test. Positions are fixed-point, 512 units to a pixel.
 */
#include "game/lanes.h"

#include "game/asset_slots.h"
#include "gameplay_fixture.h"

namespace {
class LanesTest : public GameplayTest {
  protected:
    void SetUp() override {
        GameplayTest::SetUp();
        SetUpRound();
        for (Lane& lane : lanes) lane.dropTimer = 10000;  // nothing drops unless a test says so
    }
    // Starts lane i falling: its drop timer runs out in this frame.
    static void DropLane(int i) {
        // One frame uses up a timer of 1. The ASSERT below leaves only this helper when it fails,
        // so the calling test runs on.
        lanes[i].dropTimer = 1;
        Frame();
        ASSERT_EQ(lanes[i].state, LaneFalling);
    }
    static int ActiveDrops() {
        int n = 0;
        for (const Particle& p : ParticlePool) n += p.active;
        return n;
    }
};

TEST_F(LanesTest, SetUpRoundHangsThreeCharactersAndZeroesTheShownScore) {
    scores.shownScore = 77;
    lanes[1].swingTimer = 5;
    darts[2] = Dart{1, 3, 4, 99};
    InitGameRandom();
    SetUpRound();
    EXPECT_EQ(scores.shownScore, 0);
    // Restarting the generator replays the values SetUpRound just used. One extra draw inside it
    // would shift the later delays away from the expected 141, 531 and 422.
    InitGameRandom();
    for (int i = 0; i < LaneCount; ++i) {
        EXPECT_EQ(lanes[i].active, 1);
        EXPECT_EQ(lanes[i].state, LaneHanging);
        EXPECT_EQ(lanes[i].x, (120 + 200 * i) * 512);
        EXPECT_EQ(lanes[i].y, 80 * 512);
        // Below the guest threshold no guest is drawn, so only the delays use the generator.
        EXPECT_EQ(lanes[i].dropTimer, GameRandom(100, 600));
        EXPECT_EQ(lanes[i].guest, 0);
        EXPECT_EQ(darts[i].thrown, 0);
    }
    EXPECT_EQ(lanes[1].swingTimer, 5);  // carried over
    EXPECT_EQ(darts[2].points, 99);     // kept until the lanes next take input
}

TEST_F(LanesTest, EachLaneAnswersToItsKeyAndItsKeypadKey) {
    struct Case {
        ButtonMask button;
        // Lane i answers to bits 1 << i and 8 << i. Each case starts a new round, since a lane
        // whose dart is thrown would ignore the next key.
        int lane;
    } cases[] = {{0x01, 0}, {0x08, 0}, {0x02, 1}, {0x10, 1}, {0x04, 2}, {0x20, 2}};
    for (const Case& c : cases) {
        SetUpRound();
        Frame(c.button);
        for (int i = 0; i < LaneCount; ++i)
            EXPECT_EQ(darts[i].thrown, i == c.lane ? 1 : 0) << "button " << c.button;
    }
    SetUpRound();
    Frame(0x40);  // space throws nothing
    for (const Dart& dart : darts) EXPECT_EQ(dart.thrown, 0);
}

TEST_F(LanesTest, AHeldKeyThrowsOnlyOnTheFrameItWentDown) {
    DropLane(0);
    // The key is in the first mask but not in the second, which Pressed() also fills for a new
    // press.
    ButtonState held{0x01, 0, 0x01};
    HandleLaneInput(&held);
    UpdateLanes();
    EXPECT_EQ(darts[0].thrown, 0);
    EXPECT_EQ(lanes[0].state, LaneFalling);
}

TEST_F(LanesTest, ThreeKeysInOneFrameThrowThreeDarts) {
    Frame(0x01 | 0x10 | 0x04);
    for (int i = 0; i < LaneCount; ++i) {
        EXPECT_EQ(darts[i].thrown, 1);
        EXPECT_EQ(lanes[i].state, LaneHit);
    }
    EXPECT_EQ(AllLanesHit(), 1);
}

TEST_F(LanesTest, ASaveOnTheFrameAfterTheGoCallScores200) {
    DropLane(1);
    // The character is still at its starting height of 80 pixels, so the save is worth 240 - 80 /
    // 2 = 200.
    Frame(0x02);
    EXPECT_EQ(lanes[1].state, LaneSafe);
    EXPECT_EQ(darts[1].points, 200);
    EXPECT_EQ(darts[1].x, 320 - 52);
    EXPECT_EQ(darts[1].y, 80 - 64);
    for (int i = 0; i < 50; ++i) Frame(0x02);  // saved lanes stay put and keep their points
    EXPECT_EQ(lanes[1].y, 80 * 512);
    EXPECT_EQ(darts[1].points, 200);
    EXPECT_EQ(lanes[1].headRect.left, HeadFrames[4].left);
}

// Both divisions drop the remainder: 82 * 512 - 1 is still pixel 81, half of that is 40, and the
// points are 200, while 82 * 512 gives 199. The last case is the lowest position that can still be
// saved, pixel 496, and shows that points may go below zero: 240 - 248 = -8.
TEST_F(LanesTest, PointsAreTheHeightOfTheFrameBeforeTheThrow) {
    // 240 less half the height in pixels, from the fixed-point y.
    struct Case {
        int32_t y;
        int32_t points;
    } cases[] = {{80 * 512, 200},       {82 * 512 - 1, 200}, {82 * 512, 199},
                 {300 * 512 + 300, 90}, {480 * 512, 0},      {496 * 512 + 511, -8}};
    sceneFlow.fallAccel = 0;  // hold the character still while falling
    for (const Case& c : cases) {
        SetUpRound();
        lanes[2].state = LaneFalling;
        lanes[2].y = c.y;
        // A save keeps the figure already standing from the frame before, so one frame without a
        // key has to work it out first.
        Frame();  // live points
        EXPECT_EQ(darts[2].points, c.points) << c.y;
        Frame(0x04);
        EXPECT_EQ(lanes[2].state, LaneSafe) << c.y;
        EXPECT_EQ(darts[2].points, c.points) << c.y;
        EXPECT_EQ(darts[2].y, c.y / 512 - 64);
    }
}

// After n frames the height is 80 * 512 + accel * n(n + 1) / 2, and the character is lost once its
// pixel passes 496. At 85 that is frame 71. The live figure of that frame comes from the height
// after 70 frames, pixel 492, giving 240 - 246 = -6. A press on frame 71 keeps the figure from 69
// frames, pixel 480, giving 0.
TEST_F(LanesTest, FallsAreLostAfter71And50And41Frames) {
    // latestSave: a press on the last frame before the loss keeps the points
    // of the height one frame earlier. lastLive: the live figure of the frame
    // in which the character is lost, the lowest it gets (drawn as 0).
    struct Case {
        int32_t accel;
        int frames;
        int32_t latestSave;
        int32_t lastLive;
    } cases[] = {{85, 71, 0, -6}, {170, 50, 5, -3}, {255, 41, 6, -4}};
    for (const Case& c : cases) {
        sceneFlow.fallAccel = c.accel;
        SetUpRound();
        // SetUpRound drew fresh delays, so the other two lanes have to be held back again.
        lanes[1].dropTimer = lanes[2].dropTimer = 10000;
        DropLane(0);
        int frames = 0;
        // The limit of 200 ends the loop if the character never gets lost, and the checks below
        // then fail.
        while (lanes[0].state == LaneFalling && frames < 200) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(lanes[0].state, LaneOut);
        EXPECT_EQ(frames, c.frames) << c.accel;
        EXPECT_GT(lanes[0].y / 512, 496);
        EXPECT_EQ(darts[0].points, c.lastLive) << c.accel;
        // The negative live figure lasts for that one frame; the next clears it, with no dart
        // thrown.
        Frame();
        EXPECT_EQ(darts[0].points, 0);
        EXPECT_EQ(darts[0].thrown, 0);

        SetUpRound();
        lanes[1].dropTimer = lanes[2].dropTimer = 10000;
        DropLane(0);
        // One frame fewer than the loss takes, so that the key below goes down in the very frame
        // that would have lost the character.
        for (int f = 1; f < c.frames; ++f) Frame();
        Frame(0x01);
        EXPECT_EQ(lanes[0].state, LaneSafe) << c.accel;
        EXPECT_EQ(darts[0].points, c.latestSave) << c.accel;
    }
}

TEST_F(LanesTest, TheFirstFrameOfTheFallDoesNotMove) {
    DropLane(0);
    EXPECT_EQ(lanes[0].y, 80 * 512);
    Frame();
    // The speed grows before it is added: 85 in the first moving frame, then 170, which makes 85 *
    // 3 in all.
    EXPECT_EQ(lanes[0].y, 80 * 512 + 85);
    Frame();
    EXPECT_EQ(lanes[0].y, 80 * 512 + 85 * 3);
    EXPECT_EQ(lanes[0].headRect.left, HeadFrames[3].left);
}

TEST_F(LanesTest, AStrikeScoresNothingAndASecondPressDoesNothing) {
    Frame(0x01);
    EXPECT_EQ(lanes[0].state, LaneHit);
    EXPECT_EQ(darts[0].points, 0);
    EXPECT_EQ(darts[0].x, 120 - 62);
    EXPECT_EQ(darts[0].y, 80 + 56);
    Frame();
    EXPECT_EQ(lanes[0].headRect.left, HeadFrames[5].left);
    // Had the second press counted, the dart would have moved or the lane changed state.
    Frame(0x01);
    EXPECT_EQ(lanes[0].state, LaneHit);
    EXPECT_EQ(darts[0].x, 120 - 62);
    EXPECT_EQ(darts[0].points, 0);
    // One struck lane isn't enough; the call wants all three.
    EXPECT_EQ(AllLanesHit(), 0);
}

TEST_F(LanesTest, StruckCharactersShedDropsByModeAndCharacter) {
    struct Case {
        int love;
        int guest;
        int perBurst;  // drops per spawning frame
        int every;     // frames between spawning frames
        int still;
        int32_t offsetX[2];
        int32_t offsetY;
    } cases[] = {
        {0, 0, 1, 2, 0, {54, 0}, 64},
        {0, 1, 1, 2, 0, {54, 0}, 64},
        {1, 0, 2, 4, 1, {82, 31}, 92},
        {1, 1, 0, 4, 1, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SetUpRound();
        ClearParticles();
        sceneFlow.loveMode = c.love;
        lanes[1].guest = c.guest;
        Frame(0x02);
        ASSERT_EQ(ActiveDrops(), 0);  // the strike itself sheds nothing yet
        int spawningFrames = 0;
        // Only the input half of a frame runs here, and it is what sheds the drops. As nothing
        // updates the particles, they neither move nor expire, and the pool fills from the front
        // without gaps. That is why the new drops start at index before.
        for (int f = 0; f < 24; ++f) {
            int before = ActiveDrops();
            ButtonState none{};
            HandleLaneInput(&none);
            int spawned = ActiveDrops() - before;
            // laneTick is read after the call, when it holds the value the spawning went by.
            bool due = laneTick % c.every == 0;
            ASSERT_EQ(spawned, due ? c.perBurst : 0) << "love " << c.love << " guest " << c.guest;
            if (!spawned) continue;
            ++spawningFrames;
            for (int k = 0; k < spawned; ++k) {
                const Particle& p = ParticlePool[before + k];
                EXPECT_EQ(p.x, (darts[1].x + c.offsetX[k]) * 512);
                EXPECT_EQ(p.y, (darts[1].y + c.offsetY) * 512);
                if (c.still) {
                    EXPECT_EQ(p.vx, 0);
                }
            }
        }
        // 24 is a multiple of both 2 and 4, so the count is exact whatever tick the loop starts
        // on.
        EXPECT_EQ(spawningFrames, c.perBurst ? 24 / c.every : 0);
    }
}

TEST_F(LanesTest, TheGuestAppearsOnlyFrom1400AboutOneLaneInTen) {
    struct Case {
        int32_t best;
        // One in ten of 3000 is 300, and the bounds lie about six standard deviations away. The
        // faked seconds and the restarted generator make each run the same.
        int low, high;  // guests in 3000 lanes
    } cases[] = {{0, 0, 0}, {1399, 0, 0}, {1400, 200, 400}, {1800, 200, 400}};
    for (const Case& c : cases) {
        scores.bestScore = c.best;
        int guests = 0, perLane[LaneCount] = {};
        for (int round = 0; round < 1000; ++round) {
            fakeSeconds = round % 60;
            SetUpRound();
            for (int i = 0; i < LaneCount; ++i) {
                guests += lanes[i].guest;
                perLane[i] += lanes[i].guest;
            }
        }
        EXPECT_GE(guests, c.low) << c.best;
        EXPECT_LE(guests, c.high) << c.best;
        // Every lane must get a guest at some time once the best is high enough, and none before.
        for (int n : perLane) EXPECT_EQ(n > 0, c.high > 0);
    }
}

TEST_F(LanesTest, HangingCharactersSwayAndBlink) {
    // Each sway picture shows for 13 frames: upright, one way, upright, the other way.
    const int expectedBody[] = {0, 1, 2, 3, 0};
    lanes[0].swingTimer = 0;
    lanes[0].bodyFrame = 0;
    for (int picture = 0; picture < 5; ++picture) {
        for (int f = 0; f < 13; ++f) {
            EXPECT_EQ(lanes[0].bodyFrame, expectedBody[picture]) << picture << " " << f;
            Frame();
        }
    }
    // A blink: shut for three frames, half shut for three, then open.
    lanes[0].faceFrame = 2;
    lanes[0].blinkTimer = 0;
    // The state set by hand stands for the first shut frame. Each check comes after a Frame(), so
    // only two more shut ones are listed.
    const int expectedFace[] = {2, 2, 1, 1, 1, 0};
    for (int face : expectedFace) {
        Frame();
        EXPECT_EQ(lanes[0].headRect.left, HeadFrames[face].left);
    }
}

TEST_F(LanesTest, SpritesFollowTheLaneAndTheCharacter) {
    lanes[2].guest = 1;
    // The 5 extra units are less than a pixel and vanish in the sprite positions: the chain is at
    // 100 - 16, the other two at 100 + 100 and 100 + 188.
    lanes[2].y = 100 * 512 + 5;
    Frame();
    Sprite s[LaneSpriteCount];
    ASSERT_EQ(LaneSprites(2, s), 3);
    EXPECT_EQ(s[0].surface, SurfaceChain);
    EXPECT_EQ(s[0].x, 520 - 24);
    EXPECT_EQ(s[0].y, 100 - 16);
    EXPECT_EQ(s[1].surface, SurfaceGuest);
    EXPECT_EQ(s[1].y, 200);
    EXPECT_EQ(s[2].y, 288);
    ASSERT_EQ(LaneSprites(0, s), 3);
    EXPECT_EQ(s[1].surface, SurfaceSeal);

    // The dart (once thrown) and then the points, right-aligned in the lane.
    Sprite d[DartSpriteCount];
    ASSERT_EQ(DartSprites(2, d), 3);  // 160 points, no dart yet
    EXPECT_EQ(d[2].x, 520 + 39);
    EXPECT_EQ(d[2].y, 400);
    Frame(0x04);
    // A strike is worth 0, so one digit follows the dart. It takes the ones cell, 39 pixels from
    // the lane's centre.
    ASSERT_EQ(DartSprites(2, d), 2);
    EXPECT_EQ(d[0].surface, SurfaceDart);
    EXPECT_EQ(d[0].x, darts[2].x);
    EXPECT_EQ(d[1].x, 520 + 39);  // a single 0

    InitLanes();
    EXPECT_EQ(LaneSprites(0, s), 0);  // nothing before the first round
    EXPECT_EQ(DartSprites(0, d), 0);
}
}  // namespace
