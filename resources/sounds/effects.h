#pragma once
// The game's sound effects and drum samples, each synthesised to its length.
#include "resources/sounds/synth.h"

namespace synth {

struct SoundRecipe {
    const char* name;  // resource name, also the file name before ".wav"
    double seconds;
    Samples (*make)(int sampleCount);
};

// Every effect and drum sample the game embeds, in a fixed order.
const SoundRecipe* SoundRecipes(int* count);

// Even sample count nearest to seconds, so no data chunk needs a pad byte.
int EvenSampleCount(double seconds);

Samples MakeGo(int n);
Samples MakeTobble(int n);
Samples MakeReady(int n);
Samples MakeShot(int n);
Samples MakeHit(int n);
Samples MakeOut(int n);
Samples MakeNew(int n);
Samples MakeSafe(int n);
Samples MakeCount(int n);

// Drums are replayed slower or faster than they were made (the bass at 17700,
// the snare at 19300, the hats at 24900 samples per second), so each is tuned
// by the ratio of that rate to ours.
Samples MakeHiClose(int n);
Samples MakeBass(int n);
Samples MakeSnare(int n);
Samples MakeHiOpen(int n);

}  // namespace synth
