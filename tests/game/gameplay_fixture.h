#pragma once
// Puts every gameplay module back to its load-time values, with the local
// time's seconds fixed so that the random numbers repeat.
#include <gtest/gtest.h>

#include "game/game_random.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"
#include "platform/clock.h"

inline int fakeSeconds = 0;

// Every gameplay module at its load-time values, the iris open.
inline void ResetGameplay() {
    InitGameRandom();
    InitLanes();
    InitScores();
    InitSceneFlow();
    ClearParticles();
    sceneFlow.IrisClip = ScreenRect;
}

class GameplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fakeSeconds = 0;
        static const ClockHooks hooks{nullptr, nullptr, [] { return fakeSeconds; }};
        SetClockHooks(&hooks);
        ResetGameplay();
        sceneFlow.fallAccel = 85;
    }
    void TearDown() override { SetClockHooks(nullptr); }

    static ButtonState Pressed(ButtonMask mask) { return ButtonState{mask, mask, 0}; }
    static void Frame(ButtonMask pressed = 0) {
        ButtonState buttons = Pressed(pressed);
        HandleLaneInput(&buttons);
        UpdateLanes();
    }
};
