/*
 * Copies the modules' global records out and back in three forms. The carried-over form holds the
 * few values that survive into a new game, the snapshot holds whole records, and the word list
 * flattens them for comparing frames. The random state goes through its getter and setter, so
 * taking or putting records draws no number. A field added to one direction needs its match in the
 * other.
 */
#include "game/game_state.h"

#include <algorithm>
#include <initializer_list>

#include "game/game_random.h"

CarriedOver TakeCarriedOver() {
    CarriedOver c{};
    c.randomState = GameRandomState();
    c.bestScore = scores.bestScore;
    c.bestUnreadable = bestScoreFile.unreadable ? 1 : 0;
    c.loveMode = sceneFlow.loveMode ? 1 : 0;
    c.titleJinglePlayed = sceneFlow.titleJinglePlayed ? 1 : 0;
    c.laneTick = laneTick;
    c.spaceBlinkTick = sceneFlow.spaceBlinkTick;
    c.countTick = scores.countTick;
    // SetUpRound leaves these timers and points alone, so the first frames of a game depend on
    // what the game before left in them.
    for (int i = 0; i < LaneCount; ++i) {
        c.swingTimers[i] = lanes[i].swingTimer;
        c.blinkTimers[i] = lanes[i].blinkTimer;
        c.dartPoints[i] = darts[i].points;
    }
    return c;
}

void PutCarriedOver(const CarriedOver& c) {
    SetGameRandomState(c.randomState);
    scores.bestScore = c.bestScore;
    bestScoreFile.unreadable = c.bestUnreadable != 0;
    sceneFlow.loveMode = c.loveMode;
    sceneFlow.titleJinglePlayed = c.titleJinglePlayed;
    sceneFlow.spaceBlinkTick = c.spaceBlinkTick;
    scores.countTick = c.countTick;
    laneTick = c.laneTick;
    for (int i = 0; i < LaneCount; ++i) {
        lanes[i].swingTimer = c.swingTimers[i];
        lanes[i].blinkTimer = c.blinkTimers[i];
        darts[i].points = c.dartPoints[i];
    }
}

void TakeGameSnapshot(GameSnapshot* out) {
    out->sceneFlow = sceneFlow;
    std::copy(lanes, lanes + LaneCount, out->lanes);
    std::copy(darts, darts + LaneCount, out->darts);
    out->laneTick = laneTick;
    out->scores = scores;
    std::copy(ParticlePool, ParticlePool + ParticleCount, out->particles);
    out->randomState = GameRandomState();
    out->bestScoreFile = bestScoreFile;
}

void PutGameSnapshot(const GameSnapshot& s) {
    sceneFlow = s.sceneFlow;
    std::copy(s.lanes, s.lanes + LaneCount, lanes);
    std::copy(s.darts, s.darts + LaneCount, darts);
    laneTick = s.laneTick;
    scores = s.scores;
    std::copy(s.particles, s.particles + ParticleCount, ParticlePool);
    SetGameRandomState(s.randomState);
    bestScoreFile = s.bestScoreFile;
}

namespace {
struct Words {
    int32_t* out;
    int count;
    void Add(std::initializer_list<int32_t> values) {
        // There is no bounds check: out must have room for GameRecordWordLimit words, which is 13
        // + 3 * 23 + 9 = 91 and 6 more per particle. A word added to a list below has to be added
        // to that limit too.
        for (int32_t v : values) out[count++] = v;
    }
};
}  // namespace

int GameRecordWords(int32_t out[GameRecordWordLimit]) {
    Words w{out, 0};
    const SceneFlow& s = sceneFlow;
    w.Add({s.scene, s.fadeState, s.fadeStep, s.IrisClip.left, s.IrisClip.top, s.IrisClip.right,
           s.IrisClip.bottom, s.inputEnabled, s.titleJinglePlayed, s.loveMode, s.roundIndex,
           s.fallAccel, static_cast<int32_t>(s.spaceBlinkTick)});
    for (const Lane& l : lanes)
        w.Add({l.active, l.x, l.y, l.fallSpeed, l.state, l.blinkTimer, l.faceFrame, l.swingTimer,
               l.bodyFrame, l.headRect.left, l.headRect.top, l.headRect.right, l.headRect.bottom,
               l.bodyRect.left, l.bodyRect.top, l.bodyRect.right, l.bodyRect.bottom, l.dropTimer,
               l.guest});
    // thrown goes first in both forms, so a 2-word dart cannot be taken for the start of a 4-word
    // one.
    for (const Dart& d : darts) {
        // A dart in the quiver keeps where the last one landed, unseen.
        if (d.thrown)
            w.Add({d.thrown, d.points, d.x, d.y});
        else
            w.Add({d.thrown, d.points});
    }
    w.Add({scores.shownScore, scores.roundScores[0], scores.roundScores[1], scores.roundScores[2],
           scores.totalScore, scores.bestScore, static_cast<int32_t>(scores.countTick), laneTick,
           static_cast<int32_t>(GameRandomState())});
    for (const Particle& p : ParticlePool) {
        // The slot number is not written either, so the same live drops in the same order give the
        // same words wherever they sit in the pool.
        if (!p.active) continue;  // a drop that has gone keeps its last values, unseen
        w.Add({p.x, p.y, p.vx, p.vy, p.timer, p.frame});
    }
    return w.count;
}
