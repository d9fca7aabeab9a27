#include "sound/audio_device.h"

#include <SDL.h>

#include "platform/clock.h"
#include "sound/denormals.h"
#include "sound/mixer.h"

// If the device goes away while the game runs (SDL_AUDIODEVICEREMOVED), SDL
// marks it dead and goes on calling FillBlock at about the same pace,
// dropping what we mix: the game and the music's clock carry on, silent.
// Should a driver stop calling back instead, nothing waits on the callback:
// every buffer operation still returns, only the music's click stops coming.
// RecheckAudioDevice, run by the window layer on the device events, opens the
// default output again once there is one and closes the dead device.

namespace {
struct AudioDevice {
    SDL_AudioDeviceID id = 0;
    bool wanted = false;    // opened once and not closed on purpose: sound should come back
    uint32_t openedAt = 0;  // the tick of the last attempt to open the default output
};
AudioDevice audioDevice;

constexpr int BlockFrames = 512;

void SDLCALL FillBlock(void*, Uint8* stream, int len) {
    FlushDenormalsOnThisThread();
    MixFrames(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

SDL_AudioDeviceID OpenDefaultOutput(int* rate) {
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = BlockFrames;
    want.callback = FillBlock;
    SDL_AudioSpec have{};
    // Only the rate may differ (SDL converts anything else to what we asked).
    SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    *rate = have.freq;
    return id;
}
}  // namespace

int OpenAudioDevice() {
    if (audioDevice.id) return 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    int rate = 0;
    SDL_AudioDeviceID id = OpenDefaultOutput(&rate);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    InitMixer(rate);  // the device opens paused: no block is mixed yet
    audioDevice.id = id;
    audioDevice.wanted = true;
    audioDevice.openedAt = GetTick();
    SDL_PauseAudioDevice(id, 0);
    return 1;
}

void RecheckAudioDevice(bool deviceAdded) {
    if (!audioDevice.wanted) return;
    const bool dead =
        audioDevice.id && SDL_GetAudioDeviceStatus(audioDevice.id) == SDL_AUDIO_STOPPED;
    if (audioDevice.id && !dead) return;
    const uint32_t now = GetTick();
    if (!deviceAdded && now - audioDevice.openedAt < AudioReopenIntervalMs) return;
    audioDevice.openedAt = now;
    int rate = 0;
    SDL_AudioDeviceID id = OpenDefaultOutput(&rate);  // opens paused: nothing mixes into it yet
    if (id == 0) return;  // still none: the game stays silent until the next device event
    if (dead) SDL_CloseAudioDevice(audioDevice.id);  // waits out a running callback
    ChangeMixerRate(rate);
    audioDevice.id = id;
    SDL_PauseAudioDevice(id, 0);
}

void CloseAudioDevice() {
    const bool hadSubsystem = audioDevice.id != 0 || audioDevice.wanted;
    audioDevice.wanted = false;
    if (audioDevice.id) SDL_CloseAudioDevice(audioDevice.id);  // waits out a running callback
    audioDevice.id = 0;
    if (hadSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDeviceOpen() {
    return audioDevice.id != 0;
}
