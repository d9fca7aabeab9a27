#pragma once
// The best score saved as the frame loop saves it: the game reports a new
// best and its bytes, and the loop writes them to "Best.dat".
#include <cstdint>

#include "input/buttons.h"

// One step of the game with the world's readings, then the best it reports written.
void StepGameAndSave(const ButtonState& buttons);
// UpdateBestScore as a frame runs it, then the best it reports written; its result.
int UpdateBestScoreAndSave();
// Score saved with a freshly drawn multiplier, unless the file was found unreadable.
void SaveBestScore(int32_t score);
