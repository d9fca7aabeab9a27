#pragma once
// The size of the mixer's pool and the groups its buffers sound for: what the
// mixer's operations (sound/mixer.h) and its state (sound/mixer_state.h)
// both name, below both.

inline constexpr int SoundBufferCount = 192;

enum SoundGroup : int { SoundGroupEffects, SoundGroupMusic, SoundGroupCount };
