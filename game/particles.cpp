#include "game/particles.h"

// Placeholder until the particles land.
Particle ParticlePool[ParticleCount] = {};
void ClearParticles() {}
void SpawnParticle(int32_t, int32_t, int) {}
void UpdateParticles() {}
void DrawParticles(int) {}
