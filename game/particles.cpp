#include "game/particles.h"

#include "game/asset_slots.h"
#include "game/game_random.h"
#include "game/picture_layout.h"
#include "game/sprite.h"

Particle ParticlePool[ParticleCount] = {};

namespace {
constexpr int32_t Gravity = 128;  // a quarter pixel per frame per frame
constexpr int32_t FramesPerPicture = 33;
constexpr int32_t LastPicture = 3;  // the speck
}  // namespace

void ClearParticles() {
    for (Particle& p : ParticlePool) p = Particle{};
}

void SpawnParticle(int32_t x, int32_t y, int still) {
    for (Particle& p : ParticlePool) {
        if (p.active) continue;
        // The draws come in this order, so a given seed always gives the same drop.
        p.active = 1;
        p.x = x;
        p.y = y;
        p.vx = still ? 0 : GameRandom(-1536, 768);
        p.vy = GameRandom(-1024, 0);
        p.timer = 0;
        p.frame = GameRandom(0, 2);  // one of the three larger pictures
        return;
    }
    // A full pool drops the spawn.
}

void UpdateParticles() {
    for (Particle& p : ParticlePool) {
        if (!p.active) continue;
        p.vy += Gravity;
        p.x += p.vx;
        p.y += p.vy;
        if (++p.timer >= FramesPerPicture) {
            p.timer = 0;
            ++p.frame;
        }
        if (p.frame > LastPicture) p.active = 0;
    }
}

Sprite ParticleSprite(const Particle& p, int love) {
    SurfaceId sheet = love == 1 ? SurfaceBlueDrops : SurfaceRedDrops;
    return Sprite{sheet, p.x / 512 - 8, p.y / 512 - 8, DropPicture(p.frame)};
}

void DrawParticles(int love) {
    for (const Particle& p : ParticlePool) {
        if (!p.active) continue;
        // Drops fly over the whole screen, not inside the iris.
        Sprite drop = ParticleSprite(p, love);
        DrawSprites(ScreenRect, &drop, 1);
    }
}
