#include "game/scene.h"

// Placeholder until the scene flow lands.
SceneFlow sceneFlow{};
void InitSceneFlow() { sceneFlow = SceneFlow{}; }
void GameFrame(const ButtonState*) {}
void ResetGame() {}
int IsRoundComplete() { return 0; }
void StartFadeIn() {}
void StartFadeOut() {}
int StepFadeIn() { return 0; }
int StepFadeOut() { return 0; }
void StartNewGame() {}
void AdvanceRound() {}
void DrawTitle() {}
void PlayTitleJingle() {}
void DrawSpacePrompt() {}
