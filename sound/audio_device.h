#pragma once
// The SDL audio device that drives the mixer from its callback.

// Opens SDL's default output (stereo float, blocks of 512 frames or fewer) and
// starts it; 1 on success, 0 when no device can be opened.
int OpenAudioDevice();
void CloseAudioDevice();
bool AudioDeviceOpen();
