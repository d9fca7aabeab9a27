/*
 * Holds one current pair, a source of readings and a report, that HoldFrame sets and the other
 * functions work through. A reading is taken from the source, noted in the report in the order
 * made, and returned. News sets fields of the same report, which is cleared when it is put in
 * hand.
 */
#include "game/frame_report.h"

#include "music/music.h"
#include "platform/clock.h"

const FrameReadings LiveReadings{GetLocalTimeSeconds, GetMusicPosition};

namespace {
FrameReport dropped;  // the news of frames that no one asked for
struct Hand {
    const FrameReadings* readings = &LiveReadings;
    FrameReport* report = &dropped;
};
Hand hand;

void Note(int32_t* values, int* count, int limit, int32_t value) {
    // A full list drops the value but the caller still gets its reading; only the flag tells that
    // the list is incomplete.
    if (*count == limit) {
        hand.report->readingsOverflowed = true;
        return;
    }
    values[(*count)++] = value;
}
}  // namespace

void HoldFrame(const FrameReadings* readings, FrameReport* report) {
    hand.readings = readings ? readings : &LiveReadings;
    hand.report = report ? report : &dropped;
    *hand.report = FrameReport{};
}

int ReadLocalSeconds() {
    const int seconds = hand.readings->localSeconds();
    FrameReport& r = *hand.report;
    Note(r.seconds, &r.secondsCount, FrameSecondsLimit, seconds);
    return seconds;
}

int32_t ReadMusicPosition() {
    const int32_t position = hand.readings->musicPosition();
    FrameReport& r = *hand.report;
    Note(r.music, &r.musicCount, FrameMusicLimit, position);
    return position;
}

void NoteGameBegan(const CarriedOver& start) {
    FrameReport& r = *hand.report;
    r.gameBegan = true;
    r.start = start;
    r.readingsOverflowed = false;
    // Resetting the counts is enough: the next reading is written at index 0.
    r.secondsCount = r.musicCount = 0;
}

void NoteGameFinished() {
    hand.report->gameFinished = true;
}

void NoteGameAbandoned() {
    hand.report->gameAbandoned = true;
}

void NoteBestToWrite(int32_t score, int32_t multiplier) {
    hand.report->bestToWrite = true;
    hand.report->bestScore = score;
    hand.report->bestMultiplier = multiplier;
}
