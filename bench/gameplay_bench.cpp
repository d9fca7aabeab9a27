// The game's own work in one frame of play, with three struck lanes and a
// full pool of drops: the heaviest a round ever gets.
#include <benchmark/benchmark.h>

#include "game/game_random.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"
#include "platform/clock.h"

namespace {
void SetUpBusyRound() {
    static const ClockHooks hooks{nullptr, nullptr, [] { return 30; }};
    SetClockHooks(&hooks);
    InitGameRandom();
    InitLanes();
    InitScores();
    InitSceneFlow();
    sceneFlow.fallAccel = 85;
    sceneFlow.IrisClip = ScreenRect;
    SetUpRound();
    ButtonState strike{0x07, 0x07, 0};
    HandleLaneInput(&strike);
    ClearParticles();
    for (int i = 0; i < ParticleCount; ++i) SpawnParticle(320 * 512, 240 * 512, 0);
}

void BM_PlayFrame(benchmark::State& state) {
    SetUpBusyRound();
    ButtonState none{};
    for (auto _ : state) {
        HandleLaneInput(&none);
        UpdateLanes();
        UpdateParticles();
        DrawLanes();
        DrawParticles(0);
        DrawDarts();
        UpdateRoundScore();
        DrawRoundLabel();
        // Keep the pool full so every frame does the full work.
        for (Particle& p : ParticlePool) {
            p.active = 1;
            p.frame = 0;
            p.y = 240 * 512;
        }
    }
    SetClockHooks(nullptr);
}
BENCHMARK(BM_PlayFrame);

void BM_SpawnIntoFullPool(benchmark::State& state) {
    SetUpBusyRound();
    for (auto _ : state) SpawnParticle(0, 0, 1);
    SetClockHooks(nullptr);
}
BENCHMARK(BM_SpawnIntoFullPool);
}  // namespace

BENCHMARK_MAIN();
