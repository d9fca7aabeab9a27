#pragma once
// The three lanes: a character hanging by a chain, dropping, falling; and the darts.
#include <cstdint>

#include "game/sprite.h"
#include "graphics/rect.h"
#include "input/buttons.h"

inline constexpr int LaneCount = 3;

enum LaneState : int32_t { LaneHanging, LaneFalling, LaneSafe, LaneHit, LaneOut };

struct Lane {
    int32_t active;
    int32_t x;  // 1/512 pixel
    int32_t y;  // 1/512 pixel
    int32_t fallSpeed;
    LaneState state;
    int32_t blinkTimer;
    int32_t faceFrame;
    int32_t swingTimer;
    int32_t bodyFrame;
    Rect headRect;
    Rect bodyRect;
    int32_t dropTimer;
    int32_t guest;
};

struct Dart {
    int32_t thrown;
    int32_t x;  // pixels
    int32_t y;
    int32_t points;
};

extern Lane lanes[LaneCount];
extern Dart darts[LaneCount];
extern uint8_t laneTick;

// The buttons of each lane: key 1 or keypad 1, key 2 or keypad 2, key 3 or keypad 3.
inline constexpr ButtonMask LaneButtons[LaneCount] = {0x09, 0x12, 0x24};
// Where a character starts, in 1/512 pixel, and the fall beyond which it is lost, in pixels.
inline constexpr int32_t LaneStartY = 80 * 512;
inline constexpr int32_t LaneLostBelow = 496;
// The best score from which a guest can take a lane's place.
inline constexpr int32_t GuestFromBest = 1400;

extern const Rect HeadFrames[6];
extern const Rect BodyFrames[4];

void InitLanes();  // load-time values, for tests

void SetUpRound();
void HandleLaneInput(const ButtonState* buttons);
void UpdateLanes();
void DrawLanes();
void DrawDarts();
int AllLanesHit();

// What DrawLanes and DrawDarts put down for lane i, in drawing order; the count is returned.
inline constexpr int LaneSpriteCount = 3;  // chain, head, body
inline constexpr int DartSpriteCount = 5;  // the dart and up to four digits of points
int LaneSprites(int i, Sprite out[LaneSpriteCount]);
int DartSprites(int i, Sprite out[DartSpriteCount]);
