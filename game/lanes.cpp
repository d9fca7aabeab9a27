/*
 * Moves each lane through its states, from hanging to falling to out as time passes, while a press
 * turns hanging into hit and falling into safe. SetUpRound starts the lanes, HandleLaneInput
 * applies presses and points, and UpdateLanes runs timers, movement and pictures. Safe, hit and
 * out last until the next SetUpRound. Random draws are part of the game's sequence, so their
 * number and order matter to a replay.
 */
#include "game/lanes.h"

#include "game/asset_slots.h"
#include "game/game_random.h"
#include "game/particles.h"
#include "game/picture_layout.h"
#include "game/scene_flow.h"
#include "game/score_state.h"
#include "sound/sound_effects.h"

Lane lanes[LaneCount] = {};
Dart darts[LaneCount] = {};
uint8_t laneTick = 0;

const Rect HeadFrames[6] = {
    HeadPicture(0), HeadPicture(1), HeadPicture(2), HeadPicture(3), HeadPicture(4), HeadPicture(5),
};
// Upright, leaning one way, upright, leaning the other way.
const Rect BodyFrames[4] = {BodyPicture(0), BodyPicture(1), BodyPicture(0), BodyPicture(2)};

namespace {
enum HeadFrame : int32_t { EyesOpen, EyesHalfShut, EyesShut, Alarmed, Squeezed, Struck };

constexpr int32_t FramesPerSway = 13;
constexpr int32_t FramesPerBlinkPicture = 3;

int32_t PixelX(const Lane& lane) {
    return lane.x / 512;
}
int32_t PixelY(const Lane& lane) {
    return lane.y / 512;
}

// 240 less half the height in pixels: 200 at the start, little near the bottom.
int32_t LivePoints(const Lane& lane) {
    return 240 - lane.y / 2 / 512;
}

// The middle lane sounds centred on the 0-512 pan scale, the others left and right.
int LanePan(int lane) {
    // Gives 56, 256 and 456 for lanes 0, 1 and 2.
    return 56 + 200 * lane;
}

void PlayLaneSound(SoundId id, int lane) {
    SetSoundPan(id, LanePan(lane));
    PlaySound(id);
}

void ThrowDart(int i, int32_t x, int32_t y, SoundId landing) {
    darts[i].thrown = 1;
    darts[i].x = x;
    darts[i].y = y;
    // Both sounds are panned before either plays.
    SetSoundPan(landing, LanePan(i));
    SetSoundPan(SoundShot, LanePan(i));
    PlaySound(landing);
    PlaySound(SoundShot);
}

void ShedDrops(const Lane& lane, const Dart& dart) {
    if (!sceneFlow.loveMode) {
        // Blood from where the dart went in, every other frame.
        if (laneTick % 2 == 0) SpawnParticle((dart.x + 54) * 512, (dart.y + 64) * 512, 0);
        return;
    }
    // Tears from below the eyes; the guest does not cry.
    if (lane.guest || laneTick % 4 != 0) return;
    // The dart that hit sits at the lane's x - 62, y + 56, so the tears start at x + 20 and x -
    // 31, both at y + 148.
    SpawnParticle((dart.x + 82) * 512, (dart.y + 92) * 512, 1);
    SpawnParticle((dart.x + 31) * 512, (dart.y + 92) * 512, 1);
}

void HandleOneLane(int i, bool pressed) {
    Lane& lane = lanes[i];
    Dart& dart = darts[i];
    switch (lane.state) {
        case LaneHanging:
            if (!pressed) {
                dart.points = LivePoints(lane);
                break;
            }
            ThrowDart(i, PixelX(lane) - 62, PixelY(lane) + 56, SoundHit);
            lane.state = LaneHit;
            dart.points = 0;
            break;
        case LaneFalling:
            if (!pressed) {
                dart.points = LivePoints(lane);
                break;
            }
            // The points stay those of the previous frame's height.
            ThrowDart(i, PixelX(lane) - 52, PixelY(lane) - 64, SoundSafe);
            lane.state = LaneSafe;
            break;
        case LaneSafe:
            break;
        case LaneHit:
            ShedDrops(lane, dart);
            break;
        case LaneOut:
            dart.points = 0;
            break;
    }
}

void SwayAndBlink(Lane& lane) {
    // A body picture lasts 13 updates, so the four of a full sway take 52.
    if (++lane.swingTimer >= FramesPerSway) {
        lane.swingTimer = 0;
        ++lane.bodyFrame;
    }
    if (lane.bodyFrame > 3) lane.bodyFrame = 0;
    // A blink counts down from EyesShut (2) through EyesHalfShut (1) to EyesOpen (0), three
    // updates each. No number is drawn until the eyes are open again.
    if (lane.faceFrame > EyesOpen) {
        if (++lane.blinkTimer >= FramesPerBlinkPicture) {
            lane.blinkTimer = 0;
            --lane.faceFrame;
        }
    } else if (GameRandom(0, 100) == 1) {
        lane.faceFrame = EyesShut;
        lane.blinkTimer = 0;
    }
}

void UpdateOneLane(int i) {
    Lane& lane = lanes[i];
    switch (lane.state) {
        case LaneHanging:
            SwayAndBlink(lane);
            // Starting from 100 to 600, the timer reaches 0 after that many updates. The fall
            // itself begins with the next one.
            if (--lane.dropTimer == 0) {
                PlayLaneSound(SoundGo, i);
                lane.state = LaneFalling;
            }
            break;
        case LaneFalling:
            lane.bodyFrame = 0;
            lane.faceFrame = Alarmed;
            // Speed grows before the move, so from rest three updates cover 1 + 2 + 3 = 6 times
            // fallAccel.
            lane.fallSpeed += sceneFlow.fallAccel;
            lane.y += lane.fallSpeed;
            if (PixelY(lane) > LaneLostBelow) {
                PlayLaneSound(SoundOut, i);
                lane.state = LaneOut;
            }
            break;
        case LaneSafe:
            lane.bodyFrame = 0;
            lane.faceFrame = Squeezed;
            break;
        case LaneHit:
            lane.bodyFrame = 0;
            lane.faceFrame = Struck;
            break;
        case LaneOut:
            break;
    }
    // LaneOut sets neither index, so a lost character keeps the pictures of its fall.
    lane.headRect = HeadFrames[lane.faceFrame];
    lane.bodyRect = BodyFrames[lane.bodyFrame];
}
}  // namespace

void InitLanes() {
    for (Lane& lane : lanes) lane = Lane{};
    for (Dart& dart : darts) dart = Dart{};
    laneTick = 0;
}

// The picture rectangles are not set here; they follow from faceFrame and bodyFrame at the next
// UpdateLanes.
void SetUpRound() {
    scores.shownScore = 0;
    for (int i = 0; i < LaneCount; ++i) {
        Lane& lane = lanes[i];
        // The sway and blink timers carry over from the last round on purpose.
        lane.faceFrame = EyesOpen;
        lane.bodyFrame = 0;
        lane.active = 1;
        lane.state = LaneHanging;
        lane.x = (120 + 200 * i) * 512;
        lane.y = LaneStartY;
        lane.fallSpeed = 0;
        lane.dropTimer = GameRandom(100, 600);
        // Only a draw of 9 gives 1, a chance of about one in ten. Below GuestFromBest nothing is
        // drawn, so the best score also changes the random numbers that follow.
        lane.guest = scores.bestScore >= GuestFromBest ? GameRandom(0, 9) / 9 : 0;
        darts[i].thrown = 0;
    }
}

void HandleLaneInput(const ButtonState* buttons) {
    // Wrapping from 255 to 0 does not disturb the drops' rhythm, as 256 divides by both 2 and 4.
    ++laneTick;
    for (int i = 0; i < LaneCount; ++i) {
        if (!lanes[i].active) continue;
        // Either of a lane's two bits will do: 0x01 or 0x08 for lane 0. One frame can throw a dart
        // in several lanes.
        HandleOneLane(i, (buttons->newlyPressed & LaneButtons[i]) != 0);
    }
}

void UpdateLanes() {
    for (int i = 0; i < LaneCount; ++i)
        if (lanes[i].active) UpdateOneLane(i);
}

int AllLanesHit() {
    for (const Lane& lane : lanes)
        if (lane.state != LaneHit) return 0;
    return 1;
}
