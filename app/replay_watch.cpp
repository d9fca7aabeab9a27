#include "app/replay_watch.h"

#include <cstdio>

#include "app/frame_loop.h"
#include "app/replay_library.h"
#include "game/asset_slots.h"
#include "game/game_state.h"
#include "game/numbers.h"
#include "game/picture_layout.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/drawing.h"
#include "graphics/frame_mark.h"
#include "graphics/surface_table.h"
#include "input/keys.h"
#include "music/music.h"
#include "online/board_client.h"
#include "platform/clock.h"
#include "replay/frame_run.h"
#include "replay/replay_play.h"
#include "replay/replay_record.h"

namespace {
// After its last frame a replay stays on its final results this long.
constexpr uint32_t TailFrames = 3000 / FrameMs;

struct Watch {
    std::string requested;  // a replay to play at the next frame
    std::string heldName;   // the replay in the slot is to play, under this name
    bool demoOn = false;
    uint32_t idleSince = 0;  // the title with no input since this tick
    uint32_t pressesSeen = 0;
    bool idleCounting = false;
    bool playing = false;  // `watched` is being played
};
Watch watch;
Replay watched;  // the replay being played; made once with the program
GameSnapshot saved;

// Over the snow at the bottom left, beside the left lane's points: shown at
// presentation, so the frames and their hashes are the recorded game's.
constexpr int32_t MarkX = 6, MarkY = 480 - 4 - (ReplayWordPicture.bottom - ReplayWordPicture.top) -
                                     (AnyKeyPicture.bottom - AnyKeyPicture.top);
void ShowReplayMark() {
    const FrameMarkPiece pieces[] = {
        {SurfaceReplayMark, ReplayWordPicture, MarkX, MarkY},
        {SurfaceReplayMark, AnyKeyPicture, MarkX,
         MarkY + ReplayWordPicture.bottom - ReplayWordPicture.top},
    };
    SetFrameMark(pieces, 2);
}

// A replay's frames: its readings, the frame counter over them, nothing kept.
constexpr FramePlan WatchPlan{&ReplayReadings, DrawFrameCounter, FrameKeeping::Leave};
FrameReport report;

// Above the mark, once a replay has ended otherwise than its file claims.
void DrawNotAsRecorded() {
    static constexpr const char Claim[] = "NOT AS RECORDED";
    int32_t x = MarkX;
    for (const char* c = Claim; *c; ++c, x += CharacterPitch)
        PutSurfaceClipped(ScreenRect, x, MarkY - 10, CharacterPicture(*c), SurfaceCharacters);
    DrawFrameCounter();
}
constexpr FramePlan NotAsRecordedPlan{&ReplayReadings, DrawNotAsRecorded, FrameKeeping::Leave};

// After the last frame: whether the game ended with the scores the file
// claims and had every reading it asked for. A sealed file can claim
// anything; the box lists it by its claim, so a claim the play does not
// bear out is said over the frames and on standard error.
bool EndedAsRecorded(const std::string& path) {
    bool same = scores.totalScore == watched.finalScore && !CurrentReplayProgress().readingsRanOut;
    for (int i = 0; i < 3; ++i) same = same && scores.roundScores[i] == watched.roundScores[i];
    if (!same)
        std::fprintf(stderr, "tobble: %s: plays to %d, not the %d it records\n", path.c_str(),
                     static_cast<int>(scores.totalScore), static_cast<int>(watched.finalScore));
    return same;
}

bool Load(const std::string& path) {
    std::string version;
    bool unreadable = false;
    const ReplayFault fault = ReadReplayFile(path, &watched, &version, &unreadable);
    if (fault == ReplayFault::None) return true;
    if (fault == ReplayFault::OtherVersion)
        std::fprintf(stderr, "tobble: %s: a replay of version %s; this is version %s\n",
                     path.c_str(), version.c_str(), ReplayGameVersion());
    else
        std::fprintf(stderr, "tobble: %s: %s\n", path.c_str(),
                     unreadable ? "cannot be read" : ReplayFaultText(fault));
    return false;
}

// Plays the loaded replay to its end and a little beyond, or until any
// input; 0 when the quit message came.
int Play(const std::string& path) {
    const uint32_t presses = InputPressCount();
    int result = 1;
    uint32_t tail = 0;
    const FramePlan* plan = &WatchPlan;
    StopMusic();
    SetMusicPosition(0);
    watch.playing = true;
    StartReplayGame(&watched);
    StartMusic();
    ShowReplayMark();
    ButtonState buttons{};
    while (InputPressCount() == presses && tail < TailFrames && !IsResetRequested()) {
        if (!NextReplayButtons(&buttons)) {
            buttons.newlyPressed = buttons.held = 0;
            if (tail++ == 0 && !EndedAsRecorded(path)) plan = &NotAsRecordedPlan;
        }
        ObserveFrame(FrameMoment::ComposeStart);
        RunFrame(buttons, *plan, &report);
        ObserveFrame(FrameMoment::ComposeEnd);
        if (!WaitForNextFrame()) {
            result = 0;
            break;
        }
    }
    ClearFrameMark();
    EndReplayGame();
    watch.playing = false;
    return result;
}

// Plays the replay in `watched`, then gives back the game as it was.
int PlayWatched(const std::string& path, ButtonState* buttons) {
    TakeGameSnapshot(&saved);
    const int32_t measure = GetMusicPosition();
    const bool inGame = sceneFlow.scene != SceneTitle;
    const int result = Play(path);
    PutGameSnapshot(saved);
    LoadRoundBackground();
    // The music as the player left it: silent on the title, on in a game.
    StopMusic();
    SetMusicPosition(inGame ? measure : 0);
    if (inGame) StartMusic();
    // The key that ended the replay is no press for the game.
    ClearKeys();
    InitButtonState(buttons);
    watch.idleSince = GetTick();
    watch.pressesSeen = InputPressCount();
    return result;
}

int PlayFile(const std::string& path, ButtonState* buttons) {
    if (!Load(path)) return 1;
    return PlayWatched(path, buttons);
}

bool DemoDue() {
    if (!watch.demoOn || sceneFlow.scene != SceneTitle) {
        watch.idleCounting = false;
        return false;
    }
    const uint32_t now = GetTick();
    if (!watch.idleCounting || InputPressCount() != watch.pressesSeen) {
        watch.idleCounting = true;
        watch.idleSince = now;
        watch.pressesSeen = InputPressCount();
        return false;
    }
    return now - watch.idleSince >= DemoIdleMs;
}
// The player's own finished game (the recorder sees no other): kept among
// the replays, and offered to the score board when one is on.
void KeepAndOffer(const Replay& replay) {
    KeepFinishedGame(replay);
    BoardOfferFinishedGame(replay);
}
}  // namespace

void InitReplays() {
    SetFinishedGameHandler(KeepAndOffer);
    // Beside the game's own pictures: without it a replay plays unmarked.
    LoadSurfaceBitmap("BMP_REPLAY", SurfaceReplayMark, 0);
    watch.idleCounting = false;
}

void RequestReplay(const std::string& path) {
    watch.requested = path;
}

Replay* ReplaySlot() {
    return watch.playing ? nullptr : &watched;
}

void RequestReplayInSlot(const char* name) {
    watch.heldName = name && *name ? name : "replay";
}

bool CanWatchReplay(const std::string& path) {
    return Load(path);
}

void SetReplayToWatchFirst(const char* path) {
    watch.requested = path ? path : "";
}

void SetDemoOnTitle(bool on) {
    watch.demoOn = on;
    watch.idleCounting = false;
}

int RunDueReplay(ButtonState* buttons) {
    if (!watch.heldName.empty()) {
        const std::string name = watch.heldName;
        watch.heldName.clear();
        return PlayWatched(name, buttons);
    }
    if (!watch.requested.empty()) {
        const std::string path = watch.requested;
        watch.requested.clear();
        return PlayFile(path, buttons);
    }
    if (!DemoDue()) return 1;
    KeptGame best[BestGamesKept];
    if (ListBestGames(best) == 0) {
        watch.idleSince = GetTick();  // nothing to show: ask again in a while
        return 1;
    }
    return PlayFile(best[0].path, buttons);
}
