/*
 * Runs the game's own step or best score update, then writes the score file only if the shared
 * report asks for it.
 */
#include "testing/best_saves.h"

#include "game/best_score.h"
#include "game/frame_report.h"
#include "game/frame_step.h"
#include "game/scores.h"

namespace {
FrameReport report;
}  // namespace

void StepGameAndSave(const ButtonState& buttons) {
    StepGame(FrameInput{buttons, &LiveReadings}, &report);
    if (report.bestToWrite) WriteBestScoreFile(report.bestScore, report.bestMultiplier);
}

int UpdateBestScoreAndSave() {
    HoldFrame(&LiveReadings, &report);
    const int raised = UpdateBestScore();
    HoldFrame(nullptr, nullptr);
    if (report.bestToWrite) WriteBestScoreFile(report.bestScore, report.bestMultiplier);
    return raised;
}

void SaveBestScore(int32_t score) {
    int32_t multiplier = 0;
    // When no multiplier can be drawn, nothing is written and the file stays as it was.
    if (DrawBestScoreMultiplier(&multiplier)) WriteBestScoreFile(score, multiplier);
}
