#include "game/lanes.h"

// Placeholder until the lanes land.
Lane lanes[LaneCount] = {};
Dart darts[LaneCount] = {};
uint8_t laneTick = 0;
void InitLanes() {}
void SetUpRound() {}
void HandleLaneInput(const ButtonState*) {}
void UpdateLanes() {}
void DrawLanes() {}
void DrawDarts() {}
int AllLanesHit() { return 0; }
