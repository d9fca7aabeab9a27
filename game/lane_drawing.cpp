/*
 * Turns the lane and dart records into sprite lists and draws those lists clipped to the iris. The
 * list functions only read the records, so they can be called without drawing. An inactive lane
 * gives a count of 0.
 */
#include "game/lanes.h"

#include "game/asset_slots.h"
#include "game/numbers.h"
#include "game/picture_layout.h"
#include "game/scene_flow.h"

int LaneSprites(int i, Sprite out[LaneSpriteCount]) {
    const Lane& lane = lanes[i];
    if (!lane.active) return 0;
    // Lanes are kept in 1/512 pixel. Lane 0 at its start comes to 120, 80, which puts the chain at
    // 96, 64 and the head at 72, 180.
    int32_t x = lane.x / 512, y = lane.y / 512;
    SurfaceId character = lane.guest ? SurfaceGuest : SurfaceSeal;
    SpriteList list{out, LaneSpriteCount, 0};
    list.Add(SurfaceChain, x - 24, y - 16, ChainPicture);
    list.Add(character, x - 48, y + 100, lane.headRect);
    list.Add(character, x - 48, y + 188, lane.bodyRect);
    return list.count;
}

int DartSprites(int i, Sprite out[DartSpriteCount]) {
    const Lane& lane = lanes[i];
    const Dart& dart = darts[i];
    if (!lane.active) return 0;
    int count = 0;
    // The dart's position is already in pixels.
    if (dart.thrown) out[count++] = Sprite{SurfaceDart, dart.x, dart.y, DartPicture};
    // The points show in every state, counting down while the character falls.
    return count + SmallNumberSprites(lane.x / 512, 400, dart.points, out + count);
}

void DrawLanes() {
    for (int i = 0; i < LaneCount; ++i) {
        Sprite sprites[LaneSpriteCount];
        DrawSprites(sceneFlow.IrisClip, sprites, LaneSprites(i, sprites));
    }
}

void DrawDarts() {
    for (int i = 0; i < LaneCount; ++i) {
        Sprite sprites[DartSpriteCount];
        DrawSprites(sceneFlow.IrisClip, sprites, DartSprites(i, sprites));
    }
}
