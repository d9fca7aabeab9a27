// The scenes the shots tool and the contact sheet show are ones the game can
// reach: each is checked against the game's records when it is shot.
#include "tools/scenes/scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"

namespace {
std::vector<std::string> shown;

int ActiveParticles() {
    int n = 0;
    for (const Particle& p : ParticlePool) n += p.active != 0;
    return n;
}

void Check(const char* name) {
    const std::string scene = name;
    shown.push_back(scene);
    SCOPED_TRACE(scene);
    if (scene.rfind("final-results", 0) == 0) {
        EXPECT_EQ(sceneFlow.scene, SceneFinalResult);
        EXPECT_EQ(scores.totalScore,
                  scores.roundScores[0] + scores.roundScores[1] + scores.roundScores[2]);
        // The last round's bookkeeping raises the best before the table shows.
        EXPECT_LE(scores.totalScore, scores.bestScore);
    }
    if (scene == "round-results") {
        EXPECT_EQ(sceneFlow.scene, SceneRoundResult);
        EXPECT_EQ(sceneFlow.roundIndex, 0);
        EXPECT_LE(scores.totalScore, scores.bestScore);
        // After a first round no earlier scene's drops can still be falling,
        // and tears only come with the marker.
        EXPECT_EQ(ActiveParticles(), 0);
        EXPECT_EQ(sceneFlow.loveMode, 0);
    }
    if (scene == "play-tears") {
        EXPECT_EQ(sceneFlow.loveMode, 1);
        EXPECT_GT(ActiveParticles(), 0) << "the tears the scene is for";
    }
}

TEST(ScenesTest, EverySceneShownIsOneTheGameCanReach) {
    shown.clear();
    ASSERT_TRUE(ShowEveryScene("scenes_test", Check));
    for (const char* name :
         {"title", "play-tears", "round-results", "final-results-0", "final-results-4"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name;
}
}  // namespace
