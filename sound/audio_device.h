#pragma once
// The SDL audio device that drives the mixer from its callback.

// Opens SDL's default output (stereo float, blocks of 512 frames or fewer) and
// starts it; 1 on success, 0 when no device can be opened.
int OpenAudioDevice();
void CloseAudioDevice();
// After the system added or removed an audio device: a device of ours that
// has died is closed, and while the game wants sound but has none the default
// output is opened again, keeping every buffer, so sound comes back when a
// device is there again.
void RecheckAudioDevice();
bool AudioDeviceOpen();
