#pragma once
// The three lanes: a character hanging by a chain, dropping, falling; and the darts.
#include <cstdint>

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

void InitLanes();  // load-time values, for tests

void SetUpRound();
void HandleLaneInput(const ButtonState* buttons);
void UpdateLanes();
void DrawLanes();
void DrawDarts();
int AllLanesHit();
