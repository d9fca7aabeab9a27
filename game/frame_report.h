#pragma once
// The frame in hand: where its readings come from and the report it is
// making. The game's modules read the outside world and tell what happened
// only through here; outside a frame step (a test driving the scene flow
// directly) the readings come from the world and the report is dropped.
#include <cstdint>

#include "game/frame_input.h"

// From now on the readings come from readings and the news goes to *report
// (cleared here); null for either puts back the world and the dropped report.
void HoldFrame(const FrameReadings* readings, FrameReport* report);

// The readings the game makes; each is noted in the report.
int ReadLocalSeconds();
int32_t ReadMusicPosition();

// The scene flow's news. A game begins with what it carries over; the
// readings made before that moment belong to no game and are dropped.
void NoteGameBegan(const CarriedOver& start);
void NoteGameFinished();
void NoteGameAbandoned();
void NoteBestToWrite(int32_t score, int32_t multiplier);
