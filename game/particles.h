#pragma once
// The drops that spurt from a struck character: a fixed pool of 256.
#include <cstdint>

#include "game/sprite.h"

inline constexpr int ParticleCount = 256;

struct Particle {
    int32_t active;
    int32_t x;  // 1/512 pixel
    int32_t y;
    int32_t vx;
    int32_t vy;
    int32_t timer;
    int32_t frame;
};
extern Particle ParticlePool[ParticleCount];

void ClearParticles();
void SpawnParticle(int32_t x, int32_t y, int still);
void UpdateParticles();
void DrawParticles(int love);

// The picture DrawParticles puts down for one drop, centred on it.
Sprite ParticleSprite(const Particle& particle, int love);
