#pragma once
// The scene flow's record: which scene shows, how far the iris has opened or
// closed, and what a run carries from game to game. Below the scene flow so
// that the lanes, the scores and the drawing read it without the flow itself.
#include <cstdint>

#include "graphics/rect.h"

enum Scene : int32_t { SceneTitle, ScenePlay, SceneRoundResult, SceneFinalResult };
enum FadeState : int32_t { FadeIn, FadeOut };

struct SceneFlow {
    Scene scene;
    FadeState fadeState;
    int32_t fadeStep;
    Rect IrisClip;
    int32_t inputEnabled;
    int32_t titleJinglePlayed;
    int32_t loveMode;
    int32_t roundIndex;
    int32_t fallAccel;
    uint32_t spaceBlinkTick;
};
extern SceneFlow sceneFlow;
