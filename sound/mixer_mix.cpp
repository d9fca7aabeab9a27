// The mixing core: every playing buffer is resampled, scaled and summed into
// the caller's stereo block, which is saturated once at the end. The click is
// run between two output frames, exactly where it falls due.
#include <algorithm>
#include <cstring>

#include "sound/mixer.h"
#include "sound/mixer_state.h"

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
constexpr uint64_t PhaseMask = (uint64_t{1} << PhaseBits) - 1;
constexpr float PhaseScale = 1.0f / static_cast<float>(uint64_t{1} << PhaseBits);

// Adds frames of one voice into out. The neighbour of the last frame is the
// first while looping and silence otherwise. A buffer that reaches its end
// unlooped stops with its position back at 0.
template <int Channels>
void MixVoice(MixerVoice& voice, float* out, int frames) {
    const float* s = voice.samples.data();
    const uint64_t end = static_cast<uint64_t>(voice.frames) << PhaseBits;
    const uint32_t last = voice.frames - 1;
    const uint64_t step = voice.step;
    const bool looping = voice.looping;
    // A group switched off is mixed at no gain: it moves on exactly as heard.
    const float heard = mixer.groupHeard[voice.group] ? 1.0f : 0.0f;
    const float left = voice.leftGain * heard;
    const float right = voice.rightGain * heard;
    uint64_t position = voice.position;
    for (int f = 0; f < frames; ++f) {
        const auto i = static_cast<uint32_t>(position >> PhaseBits);
        const float t = static_cast<float>(position & PhaseMask) * PhaseScale;
        const uint32_t j = i < last ? i + 1 : 0;
        const float keep = (i < last || looping) ? 1.0f : 0.0f;
        if constexpr (Channels == 1) {
            const float a = s[i];
            const float x = a + (keep * s[j] - a) * t;
            out[2 * f] += x * left;
            out[2 * f + 1] += x * right;
        } else {
            const float al = s[2 * i];
            const float ar = s[2 * i + 1];
            out[2 * f] += (al + (keep * s[2 * j] - al) * t) * left;
            out[2 * f + 1] += (ar + (keep * s[2 * j + 1] - ar) * t) * right;
        }
        position += step;
        if (position >= end) {
            if (!looping) {
                voice.playing = false;
                position = 0;
                break;
            }
            position %= end;
        }
    }
    voice.position = position;
}

void MixSegment(float* out, int frames) {
    for (MixerVoice& voice : mixer.voices) {
        if (!voice.playing) continue;
        if (voice.channels == 1)
            MixVoice<1>(voice, out, frames);
        else
            MixVoice<2>(voice, out, frames);
    }
    mixer.framesMixed += static_cast<uint64_t>(frames);
}

// The click k after arming falls due at k * period * rate / 1000 frames, so
// the fractional frame is never lost however many clicks run.
uint64_t ClickDue(uint64_t k) {
    return mixer.clickArmedAt + k * mixer.clickPeriodMs * static_cast<uint64_t>(mixer.rate) / 1000;
}

// Runs the click if it is due now; a click may disarm or re-arm.
void RunDueClick() {
    while (mixer.click && mixer.framesMixed >= mixer.nextClickAt) {
        void (*click)() = mixer.click;
        ++mixer.clicksRun;
        mixer.nextClickAt = ClickDue(mixer.clicksRun + 1);
        click();
    }
}
}  // namespace

void MixFrames(float* out, int frames) {
    if (frames <= 0) return;
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    Lock hold(mixer.lock);
    int done = 0;
    while (done < frames) {
        RunDueClick();
        int segment = frames - done;
        if (mixer.click) {
            const uint64_t untilClick = mixer.nextClickAt - mixer.framesMixed;
            segment = static_cast<int>(std::min<uint64_t>(untilClick, segment));
        }
        MixSegment(out + 2 * done, segment);
        done += segment;
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void ArmClick(uint32_t periodMs, void (*click)()) {
    Lock hold(mixer.lock);
    if (periodMs == 0 || !click) {
        mixer.click = nullptr;
        return;
    }
    mixer.click = click;
    mixer.clickPeriodMs = periodMs;
    mixer.clickArmedAt = mixer.framesMixed;
    mixer.clicksRun = 0;
    mixer.nextClickAt = ClickDue(1);
}

// Taking the lock waits out a block (and any click in it) that is being mixed;
// once the click is cleared under it, none can start.
void DisarmClick() {
    Lock hold(mixer.lock);
    mixer.click = nullptr;
}
