#include "platform/launch.h"

// The browser starts no programs; its own controls set the volume.
int LaunchVolumeControl() {
    return 0;
}
