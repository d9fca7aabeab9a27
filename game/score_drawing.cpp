/*
 * Works out where the score pictures go, then copies them to the back buffer. The layout functions
 * read the shared scores and sceneFlow records without changing them, and the Draw functions hand
 * their sprites on to DrawSprites. The results table, rank face and best box are clipped to the
 * iris, so they open and close with it, while the round label may use the whole screen.
 */
#include "game/scores.h"

#include "game/asset_slots.h"
#include "game/frame_report.h"
#include "game/numbers.h"
#include "game/picture_layout.h"
#include "game/scene_flow.h"

namespace {
void AddSmallNumber(SpriteList& list, int32_t x, int32_t y, int32_t value) {
    Sprite digits[4];
    // Digits come through a local array so that list.Add can drop what would pass the list's
    // capacity.
    int count = SmallNumberSprites(x, y, value, digits);
    for (int i = 0; i < count; ++i)
        list.Add(digits[i].surface, digits[i].x, digits[i].y, digits[i].source);
}
}  // namespace

int RoundScoreSprites(Sprite out[RoundScoreSpriteCount]) {
    // Nothing shows until a dart has brought points.
    if (scores.shownScore == 0) return 0;
    out[0] = Sprite{TextSheet, 240, 100, ScoreWordPicture};
    return 1 + BigNumberSprites(268, 84, scores.shownScore, out + 1);
}

int RoundLabelSprites(Sprite out[RoundLabelSpriteCount]) {
    int32_t round = sceneFlow.roundIndex;
    // An index out of range shows the first word, which keeps the source inside the row of three.
    if (round < 0 || round > 2) round = 0;
    out[0] = Sprite{TextSheet, 288, 40, RoundWordPicture(round)};
    out[1] = Sprite{TextSheet, 312, 40, GameWordPicture};
    return 2;
}

int ResultsSprites(Sprite out[ResultsSpriteCount]) {
    SpriteList list{out, ResultsSpriteCount, 0};
    for (int32_t r = 0; r < 3; ++r) list.Add(TextSheet, 276, 168 + 32 * r, RoundWordPicture(r));
    list.Add(TextSheet, 270, 296, TotalWordPicture);
    list.Add(TextSheet, 260, 264, RulePicture);
    // Scores of the rounds played so far, a crab for each round still to come.
    for (int32_t r = 0; r < 3; ++r) {
        // roundIndex still names the round just finished: at 1, two rows show scores and the third
        // a crab.
        if (r <= sceneFlow.roundIndex)
            AddSmallNumber(list, 308, 160 + 32 * r, scores.roundScores[r]);
        else
            list.Add(TextSheet, 330, 168 + 32 * r, CrabPicture);
    }
    AddSmallNumber(list, 308, 288, scores.totalScore);
    return list.count;
}

Sprite RankPictureSprite(int32_t musicPosition) {
    int32_t total = scores.roundScores[0] + scores.roundScores[1] + scores.roundScores[2];
    return Sprite{SurfaceSeal, 276, 64 - RankLift(musicPosition),
                  RankFacePicture(RankPictureIndex(total))};
}

int BestBoxSprites(int32_t x, int32_t y, Sprite out[BestBoxSpriteCount]) {
    out[0] = Sprite{TextSheet, x, y, BestWordPicture};
    return 1 + SmallNumberSprites(x + 38, y - 8, scores.bestScore, out + 1);
}

void DrawRoundLabel() {
    Sprite sprites[RoundLabelSpriteCount];
    // The array is filled while the arguments are worked out, before DrawSprites reads it.
    DrawSprites(ScreenRect, sprites, RoundLabelSprites(sprites));
}

void DrawResults() {
    Sprite sprites[ResultsSpriteCount];
    DrawSprites(sceneFlow.IrisClip, sprites, ResultsSprites(sprites));
}

void DrawRankPicture() {
    // The face hops 2 pixels in time with the music.
    Sprite face = RankPictureSprite(ReadMusicPosition());
    DrawSprites(sceneFlow.IrisClip, &face, 1);
}

void DrawBestBox(int32_t x, int32_t y) {
    Sprite sprites[BestBoxSpriteCount];
    DrawSprites(sceneFlow.IrisClip, sprites, BestBoxSprites(x, y, sprites));
}
