#include "replay/replay_record.h"

#include <cstring>
#include <ctime>

#include "game/best_score.h"
#include "game/game_random.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"
#include "music/music.h"
#include "platform/clock.h"
#include "replay/replay_hash.h"
#include "replay/replay_play.h"
#include "replay/replay_tiles.h"

namespace {
enum class RecordState { None, Running, Finished };

struct Recorder {
    ReplayMode mode = ReplayMode::Recording;
    RecordState state = RecordState::None;
    bool spoiled = false;  // outgrew its arrays
    uint16_t lastButtons = 0;
    uint64_t hash = ReplayHashStart;
    void (*handler)(const Replay&) = nullptr;
};
Recorder recorder;
Replay record;  // a megabyte or so, made once with the program

uint16_t ButtonWord(const ButtonState* b) {
    return static_cast<uint16_t>((b->held & 0x7F) | (b->newlyPressed & 0x7F) << 7);
}

// Appends one reading to runs; false when the arrays are full.
bool Append(ReplayRun* runs, int* count, int limit, int32_t value) {
    if (*count > 0 && runs[*count - 1].value == value) {
        ++runs[*count - 1].count;
        return true;
    }
    if (*count == limit) return false;
    runs[(*count)++] = ReplayRun{value, 1};
    return true;
}

bool Recording() {
    return recorder.mode == ReplayMode::Recording && recorder.state != RecordState::None &&
           !recorder.spoiled;
}

uint64_t HashRecords(uint64_t h) {
    const SceneFlow& s = sceneFlow;
    const int32_t flow[] = {s.scene,
                            s.fadeState,
                            s.fadeStep,
                            s.IrisClip.left,
                            s.IrisClip.top,
                            s.IrisClip.right,
                            s.IrisClip.bottom,
                            s.inputEnabled,
                            s.titleJinglePlayed,
                            s.loveMode,
                            s.roundIndex,
                            s.fallAccel,
                            static_cast<int32_t>(s.spaceBlinkTick)};
    h = HashValues(h, flow, sizeof flow / sizeof flow[0]);
    for (const Lane& l : lanes) {
        const int32_t v[] = {l.active,
                             l.x,
                             l.y,
                             l.fallSpeed,
                             l.state,
                             l.blinkTimer,
                             l.faceFrame,
                             l.swingTimer,
                             l.bodyFrame,
                             l.headRect.left,
                             l.headRect.top,
                             l.headRect.right,
                             l.headRect.bottom,
                             l.bodyRect.left,
                             l.bodyRect.top,
                             l.bodyRect.right,
                             l.bodyRect.bottom,
                             l.dropTimer,
                             l.guest};
        h = HashValues(h, v, sizeof v / sizeof v[0]);
    }
    for (const Dart& d : darts) {
        // A dart in the quiver keeps where the last one landed, unseen.
        const int32_t v[] = {d.thrown, d.points, d.x, d.y};
        h = HashValues(h, v, d.thrown ? 4 : 2);
    }
    const int32_t sc[] = {scores.shownScore,
                          scores.roundScores[0],
                          scores.roundScores[1],
                          scores.roundScores[2],
                          scores.totalScore,
                          scores.bestScore,
                          static_cast<int32_t>(scores.countTick),
                          laneTick,
                          static_cast<int32_t>(GameRandomState())};
    h = HashValues(h, sc, sizeof sc / sizeof sc[0]);
    for (const Particle& p : ParticlePool) {
        if (!p.active) continue;  // a drop that has gone keeps its last values, unseen
        const int32_t v[] = {p.x, p.y, p.vx, p.vy, p.timer, p.frame};
        h = HashValues(h, v, 6);
    }
    return h;
}

void Finish() {
    record.hash = FinishHash(recorder.hash);
    for (int i = 0; i < 3; ++i) record.roundScores[i] = scores.roundScores[i];
    record.finalScore = scores.totalScore;
    record.finishedAt = static_cast<int64_t>(std::time(nullptr));
    recorder.state = RecordState::None;
    if (recorder.handler) recorder.handler(record);
}
}  // namespace

ReplayMode CurrentReplayMode() {
    return recorder.mode;
}

void SetReplayMode(ReplayMode mode) {
    recorder.mode = mode;
}

bool ReplayIsPlaying() {
    return recorder.mode == ReplayMode::Playing;
}

int ReadRandomSeconds() {
    if (recorder.mode == ReplayMode::Playing) return NextReplaySeconds();
    const int seconds = GetLocalTimeSeconds();
    if (Recording() && !Append(record.seconds, &record.secondsRuns, ReplaySecondsRunLimit, seconds))
        recorder.spoiled = true;
    return seconds;
}

int32_t ReadRankMusicPosition() {
    if (recorder.mode == ReplayMode::Playing) return NextReplayMusicPosition();
    const int32_t position = GetMusicPosition();
    if (Recording() && !Append(record.music, &record.musicRuns, ReplayMusicRunLimit, position))
        recorder.spoiled = true;
    return position;
}

void BeginGameRecord() {
    if (recorder.mode != ReplayMode::Recording) return;
    recorder.state = RecordState::Running;
    recorder.spoiled = false;
    recorder.hash = ReplayHashStart;
    std::strncpy(record.version, ReplayGameVersion(), ReplayVersionLimit);
    record.version[ReplayVersionLimit] = '\0';
    ReplayStart& s = record.start;
    s.randomState = GameRandomState();
    s.bestScore = scores.bestScore;
    s.bestUnreadable = bestScoreFile.unreadable ? 1 : 0;
    s.loveMode = sceneFlow.loveMode ? 1 : 0;
    s.titleJinglePlayed = sceneFlow.titleJinglePlayed ? 1 : 0;
    s.laneTick = laneTick;
    s.spaceBlinkTick = sceneFlow.spaceBlinkTick;
    s.countTick = scores.countTick;
    for (int i = 0; i < 3; ++i) {
        s.swingTimers[i] = lanes[i].swingTimer;
        s.blinkTimers[i] = lanes[i].blinkTimer;
        s.dartPoints[i] = darts[i].points;
    }
    s.previousButtons = recorder.lastButtons & 0x7F;
    record.frames = 0;
    record.buttonRuns = record.secondsRuns = record.musicRuns = record.checkpoints = 0;
}

void FinishGameRecord() {
    if (Recording()) recorder.state = RecordState::Finished;
}

void AbandonGameRecord() {
    if (recorder.mode == ReplayMode::Recording) recorder.state = RecordState::None;
}

void RecordFrameButtons(const ButtonState* buttons) {
    const uint16_t word = ButtonWord(buttons);
    recorder.lastButtons = static_cast<uint16_t>(buttons->held & 0x7F);
    if (!Recording()) return;
    if (record.frames == ReplayFrameLimit ||
        !Append(record.buttons, &record.buttonRuns, ReplayButtonRunLimit, word)) {
        recorder.spoiled = true;
        return;
    }
    ++record.frames;
}

void RecordFrameDone() {
    if (!Recording() || record.frames == 0) return;
    recorder.hash = HashFrame(recorder.hash);
    const uint64_t shown = FinishHash(recorder.hash);
    record.frameCheck[record.frames - 1] = static_cast<uint8_t>(shown);
    if (record.frames % ReplayCheckpointInterval == 0)
        record.checkpoint[record.checkpoints++] = shown;
    if (recorder.state == RecordState::Finished) Finish();
}

void SetFinishedGameHandler(void (*handler)(const Replay& replay)) {
    recorder.handler = handler;
}

uint64_t HashFrame(uint64_t state) {
    return HashBackBufferTiles(HashRecords(state));
}

void InitReplayRecord() {
    void (*handler)(const Replay&) = recorder.handler;
    recorder = Recorder{};
    recorder.handler = handler;
    record.frames = 0;
}

const Replay& GameRecord() {
    return record;
}
