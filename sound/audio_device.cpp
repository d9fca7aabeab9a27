#include "sound/audio_device.h"

#include <SDL.h>

#include "sound/denormals.h"
#include "sound/mixer.h"

// If the device goes away while the game runs (SDL_AUDIODEVICEREMOVED), SDL
// marks it dead and goes on calling FillBlock at about the same pace,
// dropping what we mix: the game and the music's clock carry on, silent.
// Should a driver stop calling back instead, nothing waits on the callback:
// every buffer operation still returns, only the music's click stops coming.
// Nothing needs doing on the event; CloseAudioDevice closes a dead device too.

namespace {
struct AudioDevice {
    SDL_AudioDeviceID id = 0;
};
AudioDevice audioDevice;

constexpr int BlockFrames = 512;

void SDLCALL FillBlock(void*, Uint8* stream, int len) {
    FlushDenormalsOnThisThread();
    MixFrames(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

int OpenAudioDevice() {
    if (audioDevice.id) return 1;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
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
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    InitMixer(have.freq);  // the device opens paused: no block is mixed yet
    audioDevice.id = id;
    SDL_PauseAudioDevice(id, 0);
    return 1;
}

void CloseAudioDevice() {
    if (!audioDevice.id) return;
    SDL_CloseAudioDevice(audioDevice.id);  // waits out a running callback
    audioDevice.id = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDeviceOpen() {
    return audioDevice.id != 0;
}
