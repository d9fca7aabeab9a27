/*
 * Records a running game into one fixed Replay, frame by frame. RecordFrame drives it: Begin
 * resets the counts, AppendFrame stores buttons and hashes, AppendReadings stores what the frame
 * read, and Finish hands the record to the handler. Once an array is full the recorder is spoiled,
 * and further frames are ignored until another game begins.
 */
#include "replay/replay_record.h"

#include <cstring>
#include <ctime>

#include "game/game_state.h"
#include "game/scores.h"
#include "replay/replay_hash.h"
#include "replay/replay_tiles.h"

namespace {
enum class RecordState { None, Running };

struct Recorder {
    RecordState state = RecordState::None;
    bool spoiled = false;  // outgrew its arrays
    uint64_t hash = ReplayHashStart;
    void (*handler)(const Replay&) = nullptr;
};
Recorder recorder;
Replay record;  // a megabyte or so, made once with the program

// Held buttons in bits 0 to 6, newly pressed ones in bits 7 to 13: held 3 and pressed 2 make 3 + 2
// * 128 = 259.
uint16_t ButtonWord(const ButtonState* b) {
    return static_cast<uint16_t>((b->held & 0x7F) | (b->newlyPressed & 0x7F) << 7);
}

// Appends one reading to runs; false when the arrays are full.
bool Append(ReplayRun* runs, int* count, int limit, int32_t value) {
    // Equal neighbours share a run: 5, 5, 7 becomes {5, 2}, {7, 1}. Tested before the limit, so a
    // full array still takes repeats of its last value.
    if (*count > 0 && runs[*count - 1].value == value) {
        ++runs[*count - 1].count;
        return true;
    }
    if (*count == limit) return false;
    runs[(*count)++] = ReplayRun{value, 1};
    return true;
}

bool AppendAll(ReplayRun* runs, int* count, int limit, const int32_t* values, int n) {
    for (int i = 0; i < n; ++i)
        if (!Append(runs, count, limit, values[i])) return false;
    return true;
}

void Begin(const CarriedOver& start, const ButtonState* buttons) {
    recorder.state = RecordState::Running;
    recorder.spoiled = false;
    recorder.hash = ReplayHashStart;
    record.format = ReplayFormatVersion;
    std::strncpy(record.version, ReplayGameVersion(), ReplayVersionLimit);
    // strncpy writes no terminator when the version fills the limit.
    record.version[ReplayVersionLimit] = '\0';
    static_cast<CarriedOver&>(record.start) = start;
    // What is held as the game begins counts as the previous buttons of the first recorded frame.
    record.start.previousButtons = static_cast<uint16_t>(buttons->held & 0x7F);
    record.frames = 0;
    // Only the counts go back to 0; old array contents are overwritten as the new game grows.
    record.buttonRuns = record.secondsRuns = record.musicRuns = record.checkpoints = 0;
}

// The readings the frame consumed, after its buttons.
void AppendReadings(const FrameReport& report) {
    if (report.readingsOverflowed ||
        !AppendAll(record.seconds, &record.secondsRuns, ReplaySecondsRunLimit, report.seconds,
                   report.secondsCount) ||
        !AppendAll(record.music, &record.musicRuns, ReplayMusicRunLimit, report.music,
                   report.musicCount))
        recorder.spoiled = true;
}

void AppendFrame(const ButtonState* buttons) {
    if (record.frames == ReplayFrameLimit ||
        !Append(record.buttons, &record.buttonRuns, ReplayButtonRunLimit, ButtonWord(buttons))) {
        recorder.spoiled = true;
        return;
    }
    ++record.frames;
    recorder.hash = HashFrame(recorder.hash, ReplayFormatVersion);
    // Finished on a copy: the running state stays unfinished, as in ReplayFrameDone, or the two
    // hash chains would part.
    const uint64_t shown = FinishHash(recorder.hash);
    record.frameCheck[record.frames - 1] = static_cast<uint8_t>(shown);
    if (record.frames % ReplayCheckpointInterval == 0)
        record.checkpoint[record.checkpoints++] = shown;
}

void Finish() {
    record.hash = FinishHash(recorder.hash);
    for (int i = 0; i < 3; ++i) record.roundScores[i] = scores.roundScores[i];
    record.finalScore = scores.totalScore;
    record.finishedAt = static_cast<int64_t>(std::time(nullptr));
    recorder.state = RecordState::None;
    // The handler gets the shared record itself, which the next game overwrites, so it must copy
    // whatever it keeps.
    if (recorder.handler) recorder.handler(record);
}
}  // namespace

void RecordFrame(const ButtonState* buttons, const FrameReport& report) {
    // Comes before the null check because a reset arrives with null buttons and must still stop
    // the recording.
    if (report.gameAbandoned) recorder.state = RecordState::None;
    if (!buttons) return;
    // The frame a game begins in is not part of it: the game starts as its
    // iris has closed, with the readings made from that moment.
    if (report.gameBegan) {
        Begin(report.start, buttons);
        AppendReadings(report);
        return;
    }
    if (recorder.state != RecordState::Running || recorder.spoiled) return;
    AppendFrame(buttons);
    // The last frame's readings go in before Finish, so the handler sees them; if they do not fit,
    // the game is not handed over.
    if (!recorder.spoiled) AppendReadings(report);
    if (!recorder.spoiled && report.gameFinished) Finish();
}

void SetFinishedGameHandler(void (*handler)(const Replay& replay)) {
    recorder.handler = handler;
}

uint64_t HashFrame(uint64_t state, uint32_t format) {
    int32_t words[GameRecordWordLimit];
    const int count = GameRecordWords(words);
    return HashBackBufferTiles(HashValues(state, words, static_cast<size_t>(count)),
                               TileHashOfFormat(format));
}

void InitReplayRecord() {
    // The handler outlives the reset.
    void (*handler)(const Replay&) = recorder.handler;
    recorder = Recorder{};
    recorder.handler = handler;
    record.frames = 0;
}

const Replay& GameRecord() {
    return record;
}
