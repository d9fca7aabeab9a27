/*
 * Rolls the shown round score towards the points of the thrown darts, then files it into the
 * game's total and best. UpdateRoundScore runs on each play frame; once the round has closed,
 * RecordRoundScore must come before UpdateBestScore, which compares the total summed there.
 */
#include "game/scores.h"

#include "game/asset_slots.h"
#include "game/best_score.h"
#include "game/frame_report.h"
#include "game/lanes.h"
#include "game/scene_flow.h"
#include "sound/sound_effects.h"

Scores scores{};

namespace {
constexpr int32_t RollStep = 6;
constexpr uint32_t StepsPerTick = 6;
}  // namespace

void InitScores() {
    scores = Scores{};
    InitBestScoreFile();
}

int32_t RoundTarget() {
    int32_t target = 0;
    for (int i = 0; i < LaneCount; ++i)
        if (lanes[i].active && darts[i].thrown) target += darts[i].points;
    return target;
}

int RollRoundScore() {
    int32_t target = RoundTarget();
    int tick = 0;
    if (scores.shownScore < target) {
        scores.shownScore += RollStep;
        // The tick counter is never reset, so the rhythm runs on across rounds.
        tick = ++scores.countTick % StepsPerTick == 0;
    }
    // Lands exactly on the target: from 198 a step towards 200 gives 204, cut back to 200. A
    // negative target is taken at once.
    if (scores.shownScore > target) scores.shownScore = target;
    return tick;
}

void UpdateRoundScore() {
    if (RollRoundScore()) PlaySound(SoundScoreTick);
    Sprite sprites[RoundScoreSpriteCount];
    DrawSprites(ScreenRect, sprites, RoundScoreSprites(sprites));
}

void RecordRoundScore() {
    int32_t round = sceneFlow.roundIndex;
    if (round >= 0 && round < 3) scores.roundScores[round] = scores.shownScore;
    scores.totalScore = scores.roundScores[0] + scores.roundScores[1] + scores.roundScores[2];
}

int UpdateBestScore() {
    // An equal total counts as a new best and rewrites the file.
    if (scores.totalScore < scores.bestScore) return 0;
    scores.bestScore = scores.totalScore;
    int32_t multiplier = 0;
    if (DrawBestScoreMultiplier(&multiplier)) NoteBestToWrite(scores.bestScore, multiplier);
    return 1;
}

int RankPictureIndex(int32_t total) {
    if (total < 600) return 0;
    // 1400 itself already gives 4; without this cap 1600 would give 5.
    if (total > 1400) return 4;
    return (total - 600) / 200;
}

int32_t RankLift(int32_t musicPosition) {
    // Positions 1 to 3 give m = 1 and no lift, 4 to 6 give m = 2 and a lift.
    int32_t m = (musicPosition + 2) / 3;
    return m % 2 == 0 ? 2 : 0;
}
