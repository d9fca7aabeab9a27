#pragma once
// The SDL audio device that drives the mixer from its callback.
#include <cstdint>

// Opens SDL's default output (stereo float, blocks of 512 frames or fewer) and
// starts it; 1 on success, 0 when no device can be opened.
int OpenAudioDevice();
void CloseAudioDevice();
// After the system added (deviceAdded) or removed an audio device: while the
// game wants sound and its device has died or is missing, the default output
// is opened again, keeping every buffer, and the dead device closed, so sound
// comes back when a device is there again. After a removal this is tried at
// most once a second: a device that dies as soon as it opens reports its
// removal at once, and would otherwise be reopened without end. A dead
// device is kept until another opens: it still clocks the mixer, silently.
void RecheckAudioDevice(bool deviceAdded);
inline constexpr uint32_t AudioReopenIntervalMs = 1000;
bool AudioDeviceOpen();
