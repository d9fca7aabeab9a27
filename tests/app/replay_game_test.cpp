// Whole games played by a scripted player through the whole program (the
// real frame loop, the built-in assets, SDL's dummy drivers, a fake clock):
// every finished game leaves a replay in the data folder that plays back to
// the same frames, score and hash, and the best of them holds the score
// Best.dat holds. TOBBLE_WRITE_REPLAYS=<folder> copies the replays of these
// games there (the set that `make replay-check` plays on every build).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/replay_library.h"
#include "app/replay_verify.h"
#include "app/replay_watch.h"
#include "app/startup.h"
#include "app/window/message_queue.h"
#include "app/window/sdl_window.h"
#include "app/window/window_messages.h"
#include "game/best_score.h"
#include "game/game_random.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "input/keys.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "replay/replay_format.h"
#include "replay/replay_record.h"
#include "resources/builtin_resources.h"
#include "testing/environment.h"
#include "testing/fake_queue.h"
#include "testing/scripted_player.h"
#include "testing/temp_folder.h"

namespace {
struct Player {
    PlayedQueue queue;
    uint32_t dice = 1;
    long frames = 0;
    int finals = 0, gamesWanted = 1;
    bool closing = false, inFinal = false;
    int strikeOdds = 900;
    bool sawGuest = false, sawEarlyDart = false;
    // A game from a given start (the score board's day's game), asked for
    // once this many frames of play have run (0: on the title).
    bool seeded = false, seedAsked = false;
    uint32_t seed = 0;
    long seedAfterPlay = 0, playFrames = 0;
};
Player player;

uint32_t Dice(uint32_t n) {
    player.dice ^= player.dice << 13;
    player.dice ^= player.dice >> 17;
    player.dice ^= player.dice << 5;
    return player.dice % n;
}

void Post(uint32_t delay, uint32_t message, uint32_t wParam = 0) {
    player.queue.Post(delay, message, wParam);
}
void Tap(uint32_t key) {
    Post(0, MsgKeyDown, key);
    Post(20 + Dice(30), MsgKeyUp, key);
}

void NextMove() {
    if (frameClock.slotStart == 0) return;  // the start-up logo
    ++player.frames;
    if (player.closing) return;
    for (const Lane& lane : lanes) player.sawGuest = player.sawGuest || (lane.guest && lane.active);
    const bool inFinal = sceneFlow.scene == SceneFinalResult;
    if (inFinal && !player.inFinal) ++player.finals;
    player.inFinal = inFinal;
    if (player.frames > 60000 || (player.finals >= player.gamesWanted && sceneFlow.inputEnabled)) {
        Post(100, MsgClose);
        player.closing = true;
        return;
    }
    if (sceneFlow.scene == ScenePlay) ++player.playFrames;
    if (player.seeded && !player.seedAsked &&
        (player.seedAfterPlay == 0 ? sceneFlow.scene == SceneTitle && player.frames > 40
                                   : player.playFrames >= player.seedAfterPlay)) {
        player.seedAsked = true;
        RequestGameFrom(player.seed);
        return;
    }
    if (player.seeded && !player.seedAsked && player.seedAfterPlay == 0) return;
    if (!PlayerReachesPlay(player.frames, Dice, Tap)) return;
    for (int i = 0; i < LaneCount; ++i) {
        if (darts[i].thrown) continue;
        const uint32_t key = (Dice(2) ? Vk0 : VkNumpad0) + 1 + static_cast<uint32_t>(i);
        if (lanes[i].state == LaneFalling && Dice(6) == 0) return Tap(key);
        // Early darts at the first lane only, so a round never ends with all three struck.
        const uint32_t odds = i == 0 ? player.strikeOdds : 900;
        if (lanes[i].state == LaneHanging && Dice(odds) == 0) {
            player.sawEarlyDart = true;
            return Tap(key);
        }
    }
}

// The seconds move with the fake clock, as the wall clock's would.
int LocalSeconds() {
    return static_cast<int>(player.queue.now / 1000 % 60);
}

struct Session {
    uint32_t dice;
    int games;
    int32_t bestBefore;  // written to Best.dat first; -1 for none
    bool love;
    int strikeOdds;
    bool seeded = false;  // a game from seed is asked for
    uint32_t seed = 0;
    long seedAfterPlay = 0;
};

struct Outcome {
    std::vector<std::string> replays;
    int32_t best;
    bool sawGuest, sawEarlyDart;
};

// One run of the program in a folder of its own.
Outcome PlaySession(const TempFolder& temp, const Session& s) {
    const std::string folder = temp.path().string();
    SetProgramFolderForTesting(folder);
    SetEnv("XDG_RUNTIME_DIR", folder.c_str());
    // The kept games in this folder, whichever variable the platform's folder follows.
    SetEnv("XDG_DATA_HOME", (folder + "/data").c_str());
    SetEnv("APPDATA", (folder + "/data").c_str());
    const std::string audio = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    SetEnv("SDL_AUDIODRIVER", "none");
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());  // Best.dat is read and written here
    if (s.bestBefore >= 0) {
        unsigned char bytes[BestScoreFileSize];
        EncodeBestScore(s.bestBefore, 7, bytes);
        std::ofstream(folder + "/Best.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    if (s.love) std::ofstream(folder + "/LOVE").put('x');

    player = Player{};
    player.queue.now = 500000 + s.dice * 7919;
    player.dice = s.dice;
    player.gamesWanted = s.games;
    player.strikeOdds = s.strikeOdds;
    player.seeded = s.seeded;
    player.seed = s.seed;
    player.seedAfterPlay = s.seedAfterPlay;
    InitFrameLoop();
    InitKeys();
    InitSceneFlow();
    InitScores();
    InitLanes();
    ClearParticles();
    InitGameRandom();
    InitReplayRecord();
    player.queue.Install(LocalSeconds);
    SetPresentObserver(NextMove);
    SetResourceTable(BuiltinResources());

    EXPECT_EQ(RunProgram(), ExitOk);

    SetPresentObserver(nullptr);
    PlayedQueue::Uninstall();
    Outcome outcome{{}, ReadBestScore(), player.sawGuest, player.sawEarlyDart};
    std::filesystem::current_path(here);
    SetProgramFolderForTesting("");
    SetEnv("SDL_AUDIODRIVER", audio.c_str());
    EXPECT_EQ(player.finals, s.games)
        << "the player did not finish the games (" << player.frames << " frames)";
    for (const std::string& name : ListFolderFiles(ReplayFolder(), ReplaySuffix))
        outcome.replays.push_back(JoinPath(ReplayFolder(), name));
    return outcome;
}

// Verifies in this process, as `tobble --verify` does; the line it printed.
int Verify(const std::string& path, std::string* line) {
    testing::internal::CaptureStdout();
    const int status = VerifyReplayFile(path.c_str());
    *line = testing::internal::GetCapturedStdout();
    return status;
}

int32_t ScoreOf(const std::string& line) {
    return std::atoi(line.c_str() + 6);  // "score S frames ..."
}

constexpr Session Sessions[] = {
    {0x2545F491u, 2, -1, false, 900},   // a first best and a second game
    {0x9E3779B9u, 1, -1, true, 900},    // the LOVE marker: tears
    {0x1B873593u, 2, 1400, false, 40},  // a guest can come; darts thrown early
    {0x85EBCA6Bu, 1, 300, false, 300},  // a best of 300 from before; recorded in format 3
};

TEST(ReplayGameTest, EveryFinishedGamePlaysBackToItsScoreAndHash) {
    // A copy: setting variables below may move the environment's strings.
    const std::string writeTo =
        std::getenv("TOBBLE_WRITE_REPLAYS") ? std::getenv("TOBBLE_WRITE_REPLAYS") : "";
    bool guest = false, early = false;
    int index = 0;
    for (const Session& s : Sessions) {
        const TempFolder temp;
        const Outcome outcome = PlaySession(temp, s);
        ASSERT_EQ(outcome.replays.size(), static_cast<size_t>(s.games));
        guest = guest || outcome.sawGuest;
        early = early || outcome.sawEarlyDart;
        int32_t bestKept = -1;
        for (const std::string& path : outcome.replays) {
            std::string line;
            EXPECT_EQ(Verify(path, &line), 0) << path << ": " << line;
            EXPECT_EQ(line.rfind("score ", 0), 0u) << line;
            bestKept = std::max(bestKept, ScoreOf(line));
            const auto size = std::filesystem::file_size(path);
            EXPECT_LT(size, 12000u) << "a whole game in a few kilobytes";
            if (!writeTo.empty()) {
                const std::string name = "game" + std::to_string(++index);
                std::filesystem::copy_file(path, writeTo + "/" + name + ".replay",
                                           std::filesystem::copy_options::overwrite_existing);
                std::ofstream(writeTo + "/" + name + ".expected") << line;
            }
        }
        // Best.dat holds the best of these games, or the best from before.
        EXPECT_EQ(outcome.best, std::max(bestKept, s.bestBefore));
    }
    EXPECT_TRUE(guest) << "no guest came";
    EXPECT_TRUE(early) << "no dart was thrown early";
}
// A game asked for from a given state of the random numbers (the score
// board's day's game), from the title or abandoning a game in play as Reset
// does: the one game kept starts from that state and plays back to its
// score and hash.
TEST(ReplayGameTest, AGameFromAGivenStartIsRecordedFromThatStart) {
    struct Case {
        const char* what;
        Session session;
    };
    const Case cases[] = {
        {"from the title", {0x68E31DA4u, 1, -1, false, 900, true, 0x00C0FFEEu, 0}},
        {"abandoning a game in play", {0xB5297A4Du, 1, -1, false, 900, true, 0x7E57ED00u, 300}},
    };
    for (const Case& c : cases) {
        const TempFolder temp;
        const Outcome outcome = PlaySession(temp, c.session);
        ASSERT_EQ(outcome.replays.size(), 1u) << c.what << ": the abandoned game is not kept";
        std::ifstream in(outcome.replays[0], std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        auto replay = std::make_unique<Replay>();
        ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), replay.get()), ReplayFault::None)
            << c.what;
        EXPECT_EQ(replay->start.randomState, c.session.seed) << c.what;
        std::string line;
        EXPECT_EQ(Verify(outcome.replays[0], &line), 0) << c.what << ": " << line;
    }
}

// A replay whose buttons were changed from one frame on plays to another
// game, and the check names the frame where the two part; files that are no
// replay are refused with 2 and a reason, and nothing printed on standard output.
TEST(ReplayGameTest, AChangedGameDiffersFromItsFrameAndNonReplaysAreRefused) {
    const TempFolder temp;
    SetResourceTable(BuiltinResources());
    const std::string game = std::string(TOBBLE_REPLAYS) + "/game1.replay";
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(game, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto replay = std::make_unique<Replay>();
    ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), replay.get()), ReplayFault::None);
    // The first run that presses a lane: it presses the next lane instead.
    uint32_t frame = 0;
    int run = 0;
    while (run < replay->buttonRuns && !(replay->buttons[run].value & 0x07))
        frame += replay->buttons[run++].count;
    ASSERT_LT(run, replay->buttonRuns);
    ReplayRun& changed = replay->buttons[run];
    changed.value =
        (changed.value & ~0x3F) | (changed.value & 0x07) << 1 | (changed.value >> 7 & 0x07) << 8;
    const std::vector<unsigned char> other = EncodeReplay(*replay);
    const std::string otherPath = (temp.path() / "other.replay").string();
    std::ofstream(otherPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(other.data()),
               static_cast<std::streamsize>(other.size()));
    std::string line;
    EXPECT_EQ(Verify(otherPath, &line), ExitReplayDiffers) << line;
    // The press itself shows a frame later at the earliest: the dart flies then.
    const std::string named = "differs from frame ";
    const size_t at = line.find(named);
    ASSERT_NE(at, std::string::npos) << line;
    const long parted = std::atol(line.c_str() + at + named.size());
    EXPECT_GE(parted, static_cast<long>(frame)) << line;
    EXPECT_LE(parted, static_cast<long>(frame) + 2) << line;

    // Another version's replay names both versions.
    std::strcpy(replay->version, "0.9.0");
    const std::vector<unsigned char> older = EncodeReplay(*replay);
    const std::string olderPath = (temp.path() / "older.replay").string();
    std::ofstream(olderPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(older.data()),
               static_cast<std::streamsize>(older.size()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Verify(olderPath, &line), ExitNotAReplay);
    const std::string versions = testing::internal::GetCapturedStderr();
    EXPECT_NE(versions.find("version 0.9.0; this is version " + std::string(ReplayGameVersion())),
              std::string::npos)
        << versions;

    const std::string cut = (temp.path() / "cut.replay").string();
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 100);
    const std::string large = (temp.path() / "large.replay").string();
    std::ofstream(large, std::ios::binary) << std::string(ReplayFileLimit + 1, 'x');
    const std::string bitmap = (temp.path() / "picture.bmp").string();
    std::ofstream(bitmap, std::ios::binary) << "BM6\x00\x00\x00 not a replay";
    for (const std::string& path : {cut, large, bitmap, temp.path().string(), cut + "-missing"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Verify(path, &line), ExitNotAReplay) << path;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(line.empty()) << path << ": " << line;
        EXPECT_NE(said.find(path), std::string::npos) << said;
    }
}
// The program opened with a replay to watch first (as --replay FILE does),
// closed a while after the replay's end; what it said on standard error.
long watchedFrames = 0, closeAfter = 0;
std::string WatchThenClose(const TempFolder& temp, const std::string& replay, uint32_t frames) {
    const std::string folder = temp.path().string();
    SetProgramFolderForTesting(folder);
    SetEnv("XDG_RUNTIME_DIR", folder.c_str());
    SetEnv("XDG_DATA_HOME", (folder + "/data").c_str());
    SetEnv("APPDATA", (folder + "/data").c_str());
    const std::string audio = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    SetEnv("SDL_AUDIODRIVER", "none");
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    player = Player{};
    player.queue.now = 700000;
    InitFrameLoop();
    InitKeys();
    InitSceneFlow();
    InitScores();
    InitLanes();
    ClearParticles();
    InitGameRandom();
    InitReplayRecord();
    player.queue.Install(LocalSeconds);
    watchedFrames = 0;
    // The replay's frames, its 3 s on the final results, and a little more.
    closeAfter = static_cast<long>(frames) + 3000 / FrameMs + 100;
    SetPresentObserver([] {
        if (frameClock.slotStart != 0 && ++watchedFrames == closeAfter) Post(0, MsgClose);
    });
    SetResourceTable(BuiltinResources());
    SetReplayToWatchFirst(replay.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(), ExitOk);
    const std::string said = testing::internal::GetCapturedStderr();
    SetReplayToWatchFirst(nullptr);
    SetPresentObserver(nullptr);
    PlayedQueue::Uninstall();
    std::filesystem::current_path(here);
    SetProgramFolderForTesting("");
    SetEnv("SDL_AUDIODRIVER", audio.c_str());
    EXPECT_GE(watchedFrames, closeAfter) << "the program ended before the replay did";
    return said;
}

// A sealed file whose scores fit the game but are not what its frames play
// to is listed by its claim; watching it says that it plays to another
// score. The recorded game itself says nothing of the kind.
TEST(ReplayGameTest, AWatchedGameThatDoesNotPlayToItsClaimSaysSo) {
    const TempFolder temp;
    const std::string game = std::string(TOBBLE_REPLAYS) + "/game1.replay";
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(game, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto replay = std::make_unique<Replay>();
    ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), replay.get()), ReplayFault::None);
    const int32_t real = replay->finalScore;
    const int32_t raise = std::min(60, HighestRoundScore - replay->roundScores[2]);
    ASSERT_GT(raise, 0);
    replay->roundScores[2] += raise;
    replay->finalScore += raise;
    const std::vector<unsigned char> forged = EncodeReplay(*replay);
    const std::string forgedPath = (temp.path() / "forged.replay").string();
    std::ofstream(forgedPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(forged.data()),
               static_cast<std::streamsize>(forged.size()));

    const std::string claim = "plays to " + std::to_string(real) + ", not the " +
                              std::to_string(real + raise) + " it records";
    {
        const TempFolder run;
        const std::string said = WatchThenClose(run, forgedPath, replay->frames);
        EXPECT_NE(said.find(claim), std::string::npos) << said;
    }
    const TempFolder run;
    const std::string said = WatchThenClose(run, game, replay->frames);
    EXPECT_EQ(said.find("plays to"), std::string::npos) << said;
}
}  // namespace
