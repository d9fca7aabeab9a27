#pragma once
// What a frame of the game takes in and what it gives out. The game's only
// input is a frame's record: the seven buttons and every reading of the
// outside world the frame makes (the local time's seconds each time the
// random numbers draw, the music's position when the rank face hops). The
// readings come from wherever the caller says: the world, or a replay.
#include <cstddef>
#include <cstdint>

#include "input/buttons.h"

// Where a frame's readings come from, each time it makes one.
struct FrameReadings {
    int (*localSeconds)();
    int32_t (*musicPosition)();
};

// The world's own: the local clock's seconds and the music's position.
extern const FrameReadings LiveReadings;

struct FrameInput {
    ButtonState buttons;
    const FrameReadings* readings;
};

// What a game carries over from before its first frame: the random numbers'
// state, the best and what its file was found to be, the love marker, and the
// few records a new game does not set afresh.
struct CarriedOver {
    uint32_t randomState;
    int32_t bestScore;
    uint8_t bestUnreadable;  // Best.dat was there but could not be read
    uint8_t loveMode;
    uint8_t titleJinglePlayed;
    uint8_t laneTick;
    uint32_t spaceBlinkTick;
    uint32_t countTick;
    int32_t swingTimers[3];
    int32_t blinkTimers[3];
    int32_t dartPoints[3];  // each lane's points stay shown from the game before
};

// Far more readings than any frame makes (a frame draws a few numbers per
// lane and per drop it spurts); a frame that makes more says so.
inline constexpr int FrameSecondsLimit = 256;
inline constexpr int FrameMusicLimit = 16;

// What happened in a frame (or a reset), and the readings it consumed. When
// a game began in the frame, only the readings from that moment on are here.
struct FrameReport {
    bool gameBegan;      // the iris closed on the press that starts a game
    bool gameFinished;   // the final results have opened
    bool gameAbandoned;  // a reset left the game
    CarriedOver start;   // as the game began, when it did
    bool bestToWrite;    // a new best, to replace Best.dat
    int32_t bestScore;
    int32_t bestMultiplier;   // drawn for its file by the game's random numbers
    bool readingsOverflowed;  // more readings than the arrays below hold
    int secondsCount;
    int32_t seconds[FrameSecondsLimit];
    int musicCount;
    int32_t music[FrameMusicLimit];
};
