#include "game/scene.h"

#include "game/asset_slots.h"
#include "game/best_score.h"
#include "game/frame_report.h"
#include "game/game_state.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/picture_layout.h"
#include "game/scores.h"
#include "graphics/drawing.h"
#include "graphics/surface_table.h"
#include "music/music.h"
#include "platform/paths.h"
#include "sound/sound_effects.h"

SceneFlow sceneFlow{};

void InitSceneFlow() {
    sceneFlow = SceneFlow{};
}

namespace {
constexpr int32_t FadeSteps = 24;
constexpr int32_t AccelStep = 85;  // 1/512 pixel per frame per frame, added each round
constexpr const char* Backgrounds[3] = {"BMP_BACK1", "BMP_BACK2", "BMP_BACK3"};

struct TitlePiece {
    Rect source;
    int32_t x;
    int32_t y;
};
constexpr TitlePiece TitlePieces[] = {
    {TitleLetteringPicture, 192, 112},
    {TitleVersionPicture, 284, 192},
    {TitleKeysPicture, 128, 292},
    {TitleCreditPicture, 12, 392},
};

void BeginFadeOut() {
    sceneFlow.inputEnabled = 0;
    sceneFlow.fadeState = FadeOut;
    StartFadeOut();
}

void StartGameFromScratch() {
    NoteGameBegan(TakeCarriedOver());
    SetUpRound();
    ClearParticles();
    StartNewGame();
}

void TitleWork(const ButtonState* buttons) {
    PlayTitleJingle();
    DrawTitle();
    DrawBestBox(270, 32);
    // Looks at the fade and not at inputEnabled: space works while the iris still opens.
    if (sceneFlow.fadeState != FadeOut && (buttons->newlyPressed & ButtonSpace)) BeginFadeOut();
}

void PlayWork(const ButtonState* buttons) {
    if (sceneFlow.inputEnabled) HandleLaneInput(buttons);
    UpdateLanes();
    UpdateParticles();
    DrawLanes();
    DrawParticles(sceneFlow.loveMode);
    DrawDarts();
    UpdateRoundScore();
    DrawRoundLabel();
}

void ResultWork(bool final) {
    UpdateParticles();
    DrawParticles(sceneFlow.loveMode);
    DrawResults();
    if (final) DrawRankPicture();
    DrawBestBox(270, 328);
}

void SceneWork(const ButtonState* buttons) {
    switch (sceneFlow.scene) {
        case SceneTitle:
            TitleWork(buttons);
            break;
        case ScenePlay:
            PlayWork(buttons);
            break;
        case SceneRoundResult:
            ResultWork(false);
            break;
        case SceneFinalResult:
            ResultWork(true);
            break;
    }
}

// What happens once the iris has closed on the scene that was showing.
void FinishTransition() {
    switch (sceneFlow.scene) {
        case SceneTitle:
            StartGameFromScratch();
            sceneFlow.scene = ScenePlay;
            StartMusic();
            break;
        case ScenePlay:
            RecordRoundScore();
            if (UpdateBestScore()) PlaySound(SoundNewBest);
            if (AllLanesHit()) {
                // Every seal struck: straight back to round 1, no results table.
                StartGameFromScratch();
            } else {
                sceneFlow.scene = sceneFlow.roundIndex >= 2 ? SceneFinalResult : SceneRoundResult;
            }
            break;
        case SceneRoundResult:
            AdvanceRound();
            SetUpRound();
            sceneFlow.scene = ScenePlay;
            break;
        case SceneFinalResult:
            StartGameFromScratch();
            sceneFlow.scene = ScenePlay;
            break;
    }
}

void AdvanceFade() {
    if (sceneFlow.fadeState == FadeIn) {
        // Stays FadeIn once open, so input is re-enabled every frame until the next fade-out.
        if (StepFadeIn()) {
            sceneFlow.inputEnabled = 1;
            if (sceneFlow.scene == SceneFinalResult) NoteGameFinished();
        }
    } else if (StepFadeOut()) {
        FinishTransition();
        StartFadeIn();
        sceneFlow.fadeState = FadeIn;
    }
}

int32_t Scaled(int32_t full) {
    return sceneFlow.fadeStep * full / FadeSteps;
}

void NextFadeStep() {
    if (sceneFlow.fadeStep < FadeSteps) ++sceneFlow.fadeStep;
}
}  // namespace

void GameFrame(const ButtonState* buttons) {
    PutSurfaceClipped(sceneFlow.IrisClip, 0, 0, BackgroundPicture, SurfaceBackground);
    SceneWork(buttons);
    // In every scene that has a round: the result scenes keep the finished
    // lanes, so the prompt blinks there too. The title has none, even when a
    // reset left the last round's lanes finished.
    if (sceneFlow.inputEnabled && sceneFlow.scene != SceneTitle && IsRoundComplete()) {
        DrawSpacePrompt();
        if (buttons->newlyPressed & ButtonSpace) BeginFadeOut();
    }
    AdvanceFade();
}

void ResetGame() {
    NoteGameAbandoned();
    sceneFlow.inputEnabled = 1;
    sceneFlow.scene = SceneTitle;
    sceneFlow.fadeState = FadeIn;
    StartFadeIn();
    const int32_t best = ReadBestScore();
    // A file that is there but cannot be read leaves the best this run has reached.
    if (!bestScoreFile.unreadable) scores.bestScore = best;
    StopMusic();
    SetMusicPosition(0);
    // Only whether the marker opens matters; its contents are never read.
    sceneFlow.loveMode = ProgramFileIsReadable("LOVE") ? 1 : 0;
}

void StartGameAtRecord() {
    // As the iris has closed on the press that starts a game.
    sceneFlow.inputEnabled = 0;
    StartFadeOut();
    while (!StepFadeOut()) {
    }
    StartGameFromScratch();
    sceneFlow.scene = ScenePlay;
    StartFadeIn();
    sceneFlow.fadeState = FadeIn;
}

void LoadRoundBackground() {
    const int32_t index = sceneFlow.roundIndex;
    ReloadSurfaceBitmap(Backgrounds[index >= 0 && index < 3 ? index : 0], SurfaceBackground, 0);
}

int IsRoundComplete() {
    int32_t settled = 0;
    int32_t points = 0;
    for (int i = 0; i < LaneCount; ++i) {
        if (!lanes[i].active) continue;
        if (darts[i].thrown || lanes[i].state == LaneOut) ++settled;
        if (darts[i].thrown) points += darts[i].points;
    }
    return settled == 3 && scores.shownScore == points ? 1 : 0;
}

void StartFadeIn() {
    sceneFlow.fadeStep = 0;
    sceneFlow.IrisClip.left = 640;  // empty: the iris grows from a black screen
}

void StartFadeOut() {
    sceneFlow.fadeStep = 0;
}

int StepFadeIn() {
    NextFadeStep();
    sceneFlow.IrisClip =
        Rect{320 - Scaled(320), 240 - Scaled(240), 320 + Scaled(320), 240 + Scaled(240)};
    return sceneFlow.fadeStep == FadeSteps ? 1 : 0;
}

int StepFadeOut() {
    NextFadeStep();
    sceneFlow.IrisClip = Rect{Scaled(320), Scaled(240), 640 - Scaled(320), 480 - Scaled(240)};
    return sceneFlow.fadeStep == FadeSteps ? 1 : 0;
}

void StartNewGame() {
    sceneFlow.fallAccel = AccelStep;
    scores.totalScore = 0;
    sceneFlow.roundIndex = 0;
    for (int32_t& score : scores.roundScores) score = 0;
    PlaySound(SoundReady);
    ReloadSurfaceBitmap(Backgrounds[0], SurfaceBackground, 0);
}

void AdvanceRound() {
    ++sceneFlow.roundIndex;
    sceneFlow.fallAccel += AccelStep;
    const int32_t index = sceneFlow.roundIndex;
    if (index >= 0 && index < 3) ReloadSurfaceBitmap(Backgrounds[index], SurfaceBackground, 0);
}

void DrawTitle() {
    for (const TitlePiece& piece : TitlePieces)
        PutSurfaceClipped(ScreenRect, piece.x, piece.y, piece.source, SurfaceTitle);
}

void PlayTitleJingle() {
    if (sceneFlow.titleJinglePlayed) return;
    PlaySound(SoundTitleJingle);
    sceneFlow.titleJinglePlayed = 1;  // once per run: a title reached by a reset is silent
}

void DrawSpacePrompt() {
    ++sceneFlow.spaceBlinkTick;
    if (sceneFlow.spaceBlinkTick % 48 < 32)
        PutSurfaceClipped(sceneFlow.IrisClip, 292, 20, SpacePromptPicture, TextSheet);
}
