/*
 * Lists every built-in sound as one row of file name, length in seconds and the function that
 * makes it, which callers reach as a plain array with its count.
 */
#include "resources/sounds/effects.h"

namespace synth {
namespace {
const SoundRecipe Recipes[] = {
    {"WAVE_GO", 0.46, MakeGo},         {"WAVE_TOBBLE", 0.62, MakeTobble},
    {"WAVE_READY", 0.80, MakeReady},   {"WAVE_SHOT", 0.07, MakeShot},
    {"WAVE_HIT", 0.23, MakeHit},       {"WAVE_OUT", 0.25, MakeOut},
    {"WAVE_NEW", 0.82, MakeNew},       {"WAVE_SAFE", 0.25, MakeSafe},
    {"WAVE_COUNT", 0.05, MakeCount},   {"WAVE_HICLOSE", 0.08, MakeHiClose},
    {"WAVE_BASS02", 0.26, MakeBass},   {"WAVE_SNARE01", 0.22, MakeSnare},
    {"WAVE_HIOPEN", 0.32, MakeHiOpen},
};
}  // namespace

const SoundRecipe* SoundRecipes(int* count) {
    *count = static_cast<int>(sizeof Recipes / sizeof Recipes[0]);
    // The array lives for the whole program, so callers never free it.
    return Recipes;
}

}  // namespace synth
