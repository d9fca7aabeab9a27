/*
 * Runs the scene code between two HoldFrame calls. The first directs readings and news to the
 * caller; the second puts back the world and the dropped report, so the caller's pointers are not
 * kept.
 */
#include "game/frame_step.h"

#include "game/frame_report.h"
#include "game/game_state.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/drawing.h"

void StepGame(const FrameInput& input, FrameReport* report) {
    HoldFrame(input.readings, report);
    FillBackBuffer(ScreenRect, MakeDisplayColour(0x000000));
    GameFrame(&input.buttons);
    HoldFrame(nullptr, nullptr);
}

void StepReset(FrameReport* report) {
    HoldFrame(&LiveReadings, report);
    ResetGame();
    HoldFrame(nullptr, nullptr);
}

void StartGameFrom(const CarriedOver& carried, const FrameReadings& readings, FrameReport* report) {
    HoldFrame(&readings, report);
    InitSceneFlow();
    InitLanes();
    InitScores();
    ClearParticles();
    // Must follow InitLanes, which would zero the timers and points put back here.
    PutCarriedOver(carried);
    StartGameAtRecord();
    HoldFrame(nullptr, nullptr);
}
