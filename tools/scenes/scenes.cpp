#include "tools/scenes/scenes.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/asset_loader.h"
#include "app/board_title_lines.h"
#include "app/box_style.h"
#include "app/score_board_box.h"
#include "app/startup_logo.h"
#include "game/asset_slots.h"
#include "game/game_random.h"
#include "game/lanes.h"
#include "game/numbers.h"
#include "game/particles.h"
#include "game/picture_layout.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "graphics/display_state.h"
#include "graphics/drawing.h"
#include "graphics/frame_mark.h"
#include "graphics/sdl_surfaces.h"
#include "graphics/surface_table.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "replay/frame_run.h"
#include "resources/builtin_resources.h"

namespace {
const char* tool = "";
SceneShot Shot = nullptr;

void DrawSteadyCounter() {
    DrawNumber(ScreenRect, 624, 3, 77, 2);
}
// One frame as the frame loop runs it, with a steady frame counter, kept nowhere.
constexpr FramePlan ShotPlan{&LiveReadings, DrawSteadyCounter, FrameKeeping::Leave};
FrameReport report;

void Frame(ButtonMask pressed = 0) {
    RunFrame(ButtonState{pressed, pressed, 0}, ShotPlan, &report);
}
void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// Opens the iris on the current scene and lets it settle.
void OpenIris() {
    sceneFlow.fadeState = FadeIn;
    sceneFlow.inputEnabled = 0;
    StartFadeIn();
    Frames(26);
}

// The game's bitmaps, the built-in character sheet included: a loose one in
// the current folder is never read.
bool LoadPictures() {
    if (const char* failed = LoadGameBitmaps(false)) {
        std::fprintf(stderr, "%s: cannot load %s\n", tool, failed);
        return false;
    }
    return true;
}

void StartPlay(int round) {
    static const char* const backgrounds[] = {"BMP_BACK1", "BMP_BACK2", "BMP_BACK3"};
    ClearParticles();
    sceneFlow.scene = ScenePlay;
    sceneFlow.roundIndex = round;
    sceneFlow.fallAccel = 85 * (round + 1);
    sceneFlow.loveMode = 0;
    ReloadSurfaceBitmap(backgrounds[round], SurfaceBackground, 0);
    SetUpRound();
    for (Lane& lane : lanes) {
        lane.dropTimer = 100000;  // they hang until a shot lets one go
        lane.guest = 0;
    }
    OpenIris();
}

void Drop(int lane) {
    lanes[lane].dropTimer = 1;
}

void PlayScenes() {
    StartPlay(0);
    Frames(30);
    Shot("play-hanging");

    StartPlay(0);
    Drop(0);
    Frames(14);
    Drop(2);
    Frames(16);
    Shot("play-falling");

    StartPlay(0);
    Drop(0);
    Frames(4);
    Frame(0x01);
    Drop(1);
    Frames(12);
    Frame(0x02);
    Frame(0x04);  // the right-hand pup still hangs: struck
    Frames(40);
    Shot("play-saved-and-struck");

    StartPlay(1);
    Drop(0);
    Frame(0x04);
    Frames(60);
    Shot("play-lost");

    StartPlay(1);
    lanes[1].guest = 1;
    lanes[2].guest = 1;
    Frames(2);
    Frame(0x02);
    Drop(2);
    Frames(8);
    Frame(0x04);
    Frames(30);
    Shot("play-guest");

    StartPlay(2);
    sceneFlow.loveMode = 1;
    lanes[1].guest = 1;
    Frame(0x01 | 0x02);
    Frames(60);
    Shot("play-tears");
}

void ResultScenes() {
    // The lanes stay settled from the last round, so the space prompt blinks.
    // The results follow a first round of their own: no drops or tears of
    // the scenes before fall through them.
    ClearParticles();
    sceneFlow.loveMode = 0;
    scores.bestScore = 1234;
    sceneFlow.scene = SceneRoundResult;
    sceneFlow.roundIndex = 0;
    scores.roundScores[0] = 369;
    scores.roundScores[1] = scores.roundScores[2] = 0;
    scores.totalScore = 369;
    ReloadSurfaceBitmap("BMP_BACK1", SurfaceBackground, 0);
    OpenIris();
    Shot("round-results");

    const int totals[] = {420, 870, 1050, 1290, 1560};
    for (int k = 0; k < 5; ++k) {
        sceneFlow.scene = SceneFinalResult;
        sceneFlow.roundIndex = 2;
        for (int r = 0; r < 3; ++r)
            scores.roundScores[r] = totals[k] / 3 + (r == 0 ? totals[k] % 3 : 0);
        scores.totalScore = totals[k];
        // The round's bookkeeping raises the best before the table shows.
        scores.bestScore = std::max(1234, totals[k]);
        ReloadSurfaceBitmap("BMP_BACK3", SurfaceBackground, 0);
        OpenIris();
        const std::string name = "final-results-" + std::to_string(k);
        Shot(name.c_str());
    }
}

void TitleScene(const char* name = "title") {
    InitSceneFlow();
    InitScores();
    scores.bestScore = 1234;
    sceneFlow.scene = SceneTitle;
    sceneFlow.titleJinglePlayed = 1;
    OpenIris();
    if (name) Shot(name);
}

// The score board's view as a player who has played a while sees it.
BoardView FilledBoardView() {
    BoardView view{};
    const char* names[BoardRowsShown] = {"Quill",  "Anna#4821",  "mortimer", "Seal_Saver",
                                         "Bo Bo",  "xX_dart_Xx", "Lumi",     "Anna",
                                         "Pip-42", "Tobbler"};
    for (int t = 0; t < BoardTableCount; ++t) {
        const int rows = t == BoardAllTime ? 140 : t == BoardWeek ? 31 : 6;
        view.rows[t] = rows;
        for (int i = 0; i < rows && i < BoardRowsShown; ++i) {
            BoardRow& row = view.row[t][i];
            row.rank = i + 1;
            row.own = t == BoardDay && i == 3;
            std::snprintf(row.name, sizeof row.name, "%s",
                          row.own ? "Anna" : names[(i + 3 * t) % BoardRowsShown]);
            row.score = 1800 - 37 * i - 90 * t;
            row.frames = 9000u + 211u * static_cast<uint32_t>(i);
            std::snprintf(row.replay, sizeof row.replay, "%064d", i);
        }
    }
    for (int t = 0; t < BoardTableCount; ++t) {
        view.hasOwn[t] = true;
        view.own[t] = view.row[t][t == BoardDay ? 3 : 0];
        if (t == BoardDay) continue;  // the player is fourth of the day
        std::snprintf(view.own[t].name, sizeof view.own[t].name, "Anna");
        view.own[t].rank = t == BoardAllTime ? 23 : 12;
        view.own[t].score = t == BoardAllTime ? 1207 : 1121;
        view.own[t].own = true;
    }
    std::snprintf(view.status, sizeof view.status, "Updated 10:41");
    view.dayKnown = true;
    view.daySeed = 0x5EED;
    std::snprintf(view.dayName, sizeof view.dayName, "2026-12-19");
    return view;
}

// The box over the frame, as the window shows it while the box is open.
void PutBox(const uint32_t* pixels, int width, int height) {
    uint32_t* rows = nullptr;
    size_t pitch = 0;
    DisplaySurface* picture = CreateServicePicture(width, height, &rows, &pitch);
    if (!picture) return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[y * pitch + x] = pixels[y * width + x];
    const int left = CentredBoxLeft(width), top = CentredBoxTop(height);
    ServicePlainCopy(BackBuffer(), Rect{left, top, left + width, top + height}, picture,
                     Rect{0, 0, width, height});
    ReleaseServiceSurface(picture);
}

void ScoreBoardScene(const char* name, const ScoreBoardBox& box, const BoardView& view) {
    static uint32_t pixels[ScoreBoardWidth * ScoreBoardHeight];
    TitleScene(nullptr);
    DrawScoreBoardBox(Canvas{pixels, ScoreBoardWidth, ScoreBoardHeight}, box, view);
    PutBox(pixels, ScoreBoardWidth, ScoreBoardHeight);
    Shot(name);
}

// The title with the board on, its lines over the frame as the window shows
// them; then the box, off and on. Last of all: the boxes are put straight
// on the back buffer, past the record of what the frames drew.
void ScoreBoardScenes() {
    char day[BoardLineCharacters + 1];
    FormatDayLine("2026-12-19", day, sizeof day);
    TitleScene(nullptr);
    SetBoardTitleLines(day, "Your game of 10:02 was refused: the re-run differs from frame 812");
    PutFrameMarkOn();
    Shot("title-score-board");
    TakeFrameMarkOff();
    SetBoardTitleLines("", "");
    const BoardView view = FilledBoardView();
    ScoreBoardBox box;
    OpenScoreBoardState(&box, false, "", "");
    ScoreBoardScene("score-board-no-board", box, view);
    OpenScoreBoardState(&box, false, "https://board.example.org/", "Anna");
    ScoreBoardScene("score-board-join", box, view);
    OpenScoreBoardState(&box, true, "https://board.example.org/", "Anna");
    box.chosen = 2;
    ScoreBoardScene("score-board-all-time", box, view);
    box.table = BoardDay;
    box.chosen = -1;
    ScoreBoardScene("score-board-day", box, view);
}

void PauseScene() {
    // What the pause screen puts up: black, and the key legend at (8, 8).
    FillBackBuffer(ScreenRect, MakeDisplayColour(0));
    PutSurface(8, 8, PauseLegendPicture, SurfaceEscape);
    Shot("pause");
}
}  // namespace

bool ShowEveryScene(const char* toolName, SceneShot shot) {
    tool = toolName;
    Shot = shot;
    static const ClockHooks clock{nullptr, nullptr, [] { return 0; }};
    SetClockHooks(&clock);
    SetResourceTable(BuiltinResources());
    InitGameRandom();
    InitLanes();
    ClearParticles();
    // No window: the back buffer alone, and no folder for loose pictures.
    if (!InitDisplay(nullptr, "") || !CreateDisplaySurfaces(nullptr, 640, 480, 1)) {
        std::fprintf(stderr, "%s: no back buffer\n", tool);
        return false;
    }
    DrawStartupLogo();
    Shot("logo");
    const bool loaded = LoadPictures();
    if (loaded) {
        TitleScene();
        PlayScenes();
        ResultScenes();
        PauseScene();
        ScoreBoardScenes();
    }
    ReleaseDisplay(nullptr);
    return loaded;
}
