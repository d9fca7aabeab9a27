/*
 * Taps Space at random through the title and finished rounds; the title is checked before
 * inputEnabled, so taps there do not wait for it.
 */
#include "testing/scripted_player.h"

#include "game/scene.h"
#include "input/messages.h"

bool PlayerReachesPlay(long frames, uint32_t (*dice)(uint32_t), void (*tap)(uint32_t)) {
    if (sceneFlow.scene == SceneTitle) {
        if (frames > 80 && dice(30) == 0) tap(VkSpace);
        return false;
    }
    if (!sceneFlow.inputEnabled) return false;
    if (IsRoundComplete()) {
        if (dice(25) == 0) tap(VkSpace);
        return false;
    }
    return sceneFlow.scene == ScenePlay;
}
