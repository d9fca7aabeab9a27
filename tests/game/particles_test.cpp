/*
 * Follows the drops from spawning to expiry: which random values they take, how they move, how
 * long they live, and what a full pool does. The tests work directly on ParticlePool, which the
 * fixture empties first, so the first spawn is in slot 0. Exact values are checked by restarting
 * the generator and drawing again in the same order.
 */
#include "game/particles.h"

#include <cstring>

#include "game/asset_slots.h"
#include "gameplay_fixture.h"

namespace {
using ParticlesTest = GameplayTest;

int ActiveDrops() {
    int n = 0;
    for (const Particle& p : ParticlePool) n += p.active;
    return n;
}

TEST_F(ParticlesTest, SpawnDrawsSpeedsAndPictureInOrder) {
    struct Case {
        int still;
    } cases[] = {{0}, {1}};
    for (const Case& c : cases) {
        ClearParticles();
        InitGameRandom();
        SpawnParticle(1000, -2000, c.still);
        InitGameRandom();
        // A still drop takes no value for its sideways speed, so the later ones move up. The first
        // classic value, 41, gives vx = -1495 for a moving drop but vy = -983 for a still one.
        int32_t vx = c.still ? 0 : GameRandom(-1536, 768);
        int32_t vy = GameRandom(-1024, 0);
        int32_t frame = GameRandom(0, 2);
        const Particle& p = ParticlePool[0];
        EXPECT_EQ(p.active, 1);
        EXPECT_EQ(p.x, 1000);
        EXPECT_EQ(p.y, -2000);
        EXPECT_EQ(p.vx, vx);
        EXPECT_EQ(p.vy, vy);
        EXPECT_EQ(p.frame, frame);
        EXPECT_EQ(p.timer, 0);
    }
}

TEST_F(ParticlesTest, SpawnsStayInTheirRanges) {
    // Filling the whole pool means the check below meets no slot left at its cleared values.
    for (int i = 0; i < ParticleCount; ++i) {
        fakeSeconds = i % 60;
        SpawnParticle(0, 0, 0);
    }
    for (const Particle& p : ParticlePool) {
        EXPECT_GE(p.vx, -1536);
        EXPECT_LE(p.vx, 768);
        EXPECT_GE(p.vy, -1024);
        EXPECT_LE(p.vy, 0);
        EXPECT_GE(p.frame, 0);
        EXPECT_LE(p.frame, 2);
    }
}

TEST_F(ParticlesTest, ADropLivesThirtyThreeFramesPerPicture) {
    struct Case {
        // There are four pictures of 33 frames each, and a drop goes from its first to the last:
        // (4 - 1) * 33 = 99 when it starts at 1.
        int32_t firstPicture;
        int lifetime;
    } cases[] = {{0, 132}, {1, 99}, {2, 66}};
    for (const Case& c : cases) {
        ClearParticles();
        SpawnParticle(0, 0, 0);
        ParticlePool[0].frame = c.firstPicture;
        int frames = 0;
        while (ParticlePool[0].active && frames < 500) {
            UpdateParticles();
            ++frames;
        }
        EXPECT_EQ(frames, c.lifetime) << c.firstPicture;
    }
}

TEST_F(ParticlesTest, AStillDropRisesAtMostTwoPixelsAFrameThenFallsStraight) {
    SpawnParticle(50 * 512, 100 * 512, 1);
    ParticlePool[0].vy = -1024;  // the fastest rise
    int32_t lastY = ParticlePool[0].y;
    bool fell = false;
    // 60 frames is less than the shortest life of 66, so the drop is active throughout. The speed
    // gains 128 before each move: the first step is -896, the eighth is 0, and the fall begins
    // with the ninth.
    for (int f = 0; f < 60; ++f) {
        int32_t vy = ParticlePool[0].vy;
        UpdateParticles();
        const Particle& p = ParticlePool[0];
        EXPECT_EQ(p.x, 50 * 512);
        EXPECT_EQ(p.vy, vy + 128);
        EXPECT_EQ(p.y, lastY + p.vy);
        EXPECT_GE(p.y - lastY, -2 * 512);
        fell = fell || p.y > lastY;
        lastY = p.y;
    }
    EXPECT_TRUE(fell);
}

TEST_F(ParticlesTest, AFullPoolDropsNewSpawnsAndLeavesTheOthersAlone) {
    for (int i = 0; i < ParticleCount; ++i) SpawnParticle(i * 512, 0, 0);
    ASSERT_EQ(ActiveDrops(), ParticleCount);
    Particle before[ParticleCount];
    // A copy of every byte shows that the refused spawn touched neither the slots in use nor their
    // timers.
    std::memcpy(before, ParticlePool, sizeof before);
    SpawnParticle(-1, -1, 1);
    EXPECT_EQ(std::memcmp(before, ParticlePool, sizeof before), 0);

    // A freed slot is the first one taken again.
    ParticlePool[17].active = 0;
    SpawnParticle(-1, -1, 1);
    EXPECT_EQ(ParticlePool[17].x, -1);
    ClearParticles();
    EXPECT_EQ(ActiveDrops(), 0);
}

TEST_F(ParticlesTest, DropsAreCentredAndColouredByMode) {
    // The 300 units are a fraction of a pixel and are dropped. Half the 16-pixel picture is then
    // taken off, giving 100 - 8 = 92 and 7 - 8 = -1, and picture 2 is cut from 2 * 16 = 32.
    Particle p{1, 100 * 512 + 300, 7 * 512, 0, 0, 0, 2};
    Sprite red = ParticleSprite(p, 0);
    EXPECT_EQ(red.surface, SurfaceRedDrops);
    EXPECT_EQ(red.x, 92);
    EXPECT_EQ(red.y, -1);
    EXPECT_EQ(red.source.left, 32);
    EXPECT_EQ(red.source.right, 48);
    EXPECT_EQ(ParticleSprite(p, 1).surface, SurfaceBlueDrops);
}
}  // namespace
