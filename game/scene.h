#pragma once
// The scene flow: title, play, round results, final results, and the iris
// that opens and closes between them.
#include <cstdint>

#include "graphics/rect.h"
#include "input/buttons.h"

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

void InitSceneFlow();  // load-time values, for tests

void GameFrame(const ButtonState* buttons);
void ResetGame();
// The game as it stands when the iris has closed on the press that starts it
// (the carried-over records set already): for playing a replay.
void StartGameAtRecord();
// The background of the round the scene flow is in, loaded again.
void LoadRoundBackground();
int IsRoundComplete();
void StartFadeIn();
void StartFadeOut();
int StepFadeIn();
int StepFadeOut();
void StartNewGame();
void AdvanceRound();
void DrawTitle();
void PlayTitleJingle();
void DrawSpacePrompt();
