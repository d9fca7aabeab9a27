#pragma once
// The round score rolling up, the results tables, the rank picture and the best-score box.
#include <cstdint>

#include "game/score_state.h"
#include "game/sprite.h"
#include "graphics/rect.h"

// A lane scores -8 (a save at the last moment) to 200, so a round -24 to 600.
inline constexpr int32_t LowestRoundScore = -24;
inline constexpr int32_t HighestRoundScore = 600;

void InitScores();  // load-time values, for tests

void UpdateRoundScore();
void DrawRoundLabel();
void DrawResults();
void DrawRankPicture();
void DrawBestBox(int32_t x, int32_t y);
void RecordRoundScore();
int UpdateBestScore();

// The score the round is rolling towards: the points of the thrown darts.
int32_t RoundTarget();
// One frame of the roll-up, without drawing or sound; 1 when this step is
// one that sounds the count tick.
int RollRoundScore();
// Rank picture 0 (glum) to 4 (laughing) for a game's total.
int RankPictureIndex(int32_t total);
// How far the rank picture is lifted at that music position: 0 or 2 pixels.
int32_t RankLift(int32_t musicPosition);

// What the drawers above put down, in drawing order; the count is returned.
inline constexpr int RoundScoreSpriteCount = 5;  // the word Score and four big digits
inline constexpr int RoundLabelSpriteCount = 2;
inline constexpr int ResultsSpriteCount = 5 + 4 * 4;  // words and rule, four numbers or crabs
inline constexpr int BestBoxSpriteCount = 5;
int RoundScoreSprites(Sprite out[RoundScoreSpriteCount]);
int RoundLabelSprites(Sprite out[RoundLabelSpriteCount]);
int ResultsSprites(Sprite out[ResultsSpriteCount]);
Sprite RankPictureSprite(int32_t musicPosition);
int BestBoxSprites(int32_t x, int32_t y, Sprite out[BestBoxSpriteCount]);
