#include "sound/audio_device.h"

// Placeholder until the sound module lands.
int OpenAudioDevice() { return 0; }
void CloseAudioDevice() {}
bool AudioDeviceOpen() { return false; }
