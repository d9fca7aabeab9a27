#pragma once
// The scene flow: title, play, round results, final results, and the iris
// that opens and closes between them.
#include <cstdint>

#include "game/scene_flow.h"
#include "graphics/rect.h"
#include "input/buttons.h"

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
