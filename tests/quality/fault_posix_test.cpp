// The game under faults from outside: no sound device, a device that goes
// away, a folder that cannot be written, a full disk, a kill in the middle of
// saving the best score, an instance that crashed, FIFOs and other files that
// are not what their names promise, files another user keeps to himself, and
// memory that runs out while the game loads.
//
// The tests run as any user, root included, so "cannot write" is made by
// means that hold for root too: a read-only tmpfs in a private mount
// namespace (or, where namespaces are not allowed, a removed folder), a file
// size limit, and SIGKILL.
#include <SDL.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TOBBLE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOBBLE_ASAN 1
#endif
#endif

#include "app/asset_loader.h"
#include "app/command_line.h"
#include "app/instance_guard.h"
#include "app/options.h"
#include "app/replay_verify.h"
#include "app/settings.h"
#include "app/startup.h"
#include "game/asset_slots.h"
#include "game/best_score.h"
#include "game/lanes.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/display.h"
#include "graphics/surface_table.h"
#include "music/music.h"
#include "platform/hangup.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "sound/audio_device.h"
#include "sound/mixer.h"
#include "sound/sound_effects.h"
#include "testing/alloc_counter.h"
#include "testing/best_saves.h"
#include "testing/bmp_writer.h"
#include "testing/fake_queue.h"
#include "testing/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr int ChildUnsupported = 77;

// A fresh current folder, program folder and runtime folder for each test.
class FaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = temp.path().string();
        SetProgramFolderForTesting(folder);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        SetResourceTable(BuiltinResources());
    }
    void TearDown() override {
        SetProgramFolderForTesting("");
        unsetenv("XDG_RUNTIME_DIR");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    static Bytes BestFile(int32_t score) {
        Bytes bytes(BestScoreFileSize);
        EncodeBestScore(score, 7, bytes.data());
        return bytes;
    }
    static void Write(const std::string& path, const Bytes& bytes) {
        int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }
    static Bytes Read(const std::string& path) {
        Bytes bytes(64);
        int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0) return {};
        ssize_t n = read(fd, bytes.data(), bytes.size());
        close(fd);
        bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return bytes;
    }
    // Runs body in a child process; its exit status (or -signal). A child
    // still running after the watchdog's seconds ends with -SIGALRM.
    static int InChild(int (*body)(const char*), const char* where, unsigned watchdog = 60) {
        pid_t pid = fork();
        if (pid == 0) {
            alarm(watchdog);
            _exit(body(where));
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    TempFolder temp;  // the current folder until the test ends
    std::string folder;
};

// A few seconds of the whole program on the fake clock: the title, a round
// started with space, darts into all three lanes, then the quit.
void ScriptAGame(FakeQueue* queue) {
    queue->now = 10000;
    queue->KeyDown(12000, VkSpace);
    queue->KeyUp(12030, VkSpace);
    for (uint32_t t = 13000; t < 22000; t += 400) {
        for (uint32_t key = 0x61; key <= 0x63; ++key) queue->KeyDown(t, key);  // keypad 1, 2, 3
        for (uint32_t key = 0x61; key <= 0x63; ++key) queue->KeyUp(t + 20, key);
    }
    queue->Add(23000, MsgClose);
}

int Thrown() {
    return darts[0].thrown + darts[1].thrown + darts[2].thrown;
}

TEST_F(FaultTest, WithoutAnyAudioDeviceTheGameRunsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_EQ(InitSound(nullptr), 0);
    EXPECT_EQ(GetSoundDevice(), nullptr);
    EXPECT_EQ(LoadSound("WAVE_GO", 0), 1) << "no device: loading reports success";
    ReleaseSound();

    FakeQueue queue;
    ScriptAGame(&queue);
    queue.Install();
    const int status = RunProgram();
    FakeQueue::Uninstall();
    EXPECT_EQ(status, ExitOk);
    EXPECT_EQ(sceneFlow.scene, ScenePlay);
    EXPECT_EQ(Thrown(), 3) << "the round went on without sound";
}

// True when the disk driver's raw float output holds more than silence.
bool FileHoldsSound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
        if (std::fabs(sample) > 0.01f) return true;
    return false;
}

// The disk driver writing into /dev/full: the first blocks that reach the
// "device" fail, and SDL reports the device removed, as when a USB headset
// is pulled out.
TEST_F(FaultTest, AudioDeviceThatGoesAwayLeavesTheGameSilentUntilOneIsBack) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full to fail the writes";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    ASSERT_EQ(InitSound(nullptr), 1);
    ASSERT_NE(GetSoundDevice(), nullptr);
    ASSERT_EQ(InitMusic(GetSoundDevice()), 1);
    LoadSongResource("TOBBLE");
    StartMusic();
    ASSERT_EQ(LoadSound("WAVE_GO", 0), 1);

    bool removed = false;
    for (int i = 0; i < 200 && !removed; ++i) {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEREMOVED,
                              SDL_AUDIODEVICEREMOVED) == 1)
            removed = removed || event.adevice.iscapture == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(removed) << "SDL never reported the device gone";

    // The callback keeps coming on a dead device, so the mixer and the
    // music's clock carry on, and every sound operation still returns.
    const uint64_t before = MixerFrameCount();
    for (int i = 0; i < 20; ++i) {
        PlaySound(0);
        SetSoundPan(0, 100 * (i % 6));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(MixerFrameCount(), before + 2 * 512) << "mixing stopped with the device";

    // A device there again: the dead one is closed and the default output
    // opened anew with every buffer kept, so the sounds play into it.
    const std::string comeBack = folder + "/come-back.raw";
    setenv("SDL_DISKAUDIOFILE", comeBack.c_str(), 1);
    RecheckAudioDevice(true);  // as the window layer does when a device is added
    EXPECT_TRUE(AudioDeviceOpen());
    PlaySound(0);
    bool heard = false;
    for (int i = 0; i < 200 && !heard; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        heard = FileHoldsSound(comeBack);
    }
    EXPECT_TRUE(heard) << "no sound reached the device that came back";
    StopMusic();
    EndMusic();
    ReleaseSound();  // closes the dead device without waiting forever
    EXPECT_EQ(GetSoundDevice(), nullptr);
}

// A device that dies as soon as it opens (the disk driver writing into
// /dev/full) reports its removal at once. Answering each report by opening
// the default output again would open it over and over; after a removal the
// game tries again at most once a second, and meanwhile the dead device
// keeps clocking the mixer.
TEST_F(FaultTest, ADeviceThatDiesAtOnceIsNotReopenedOverAndOver) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full to fail the writes";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/full", 1);
    ASSERT_EQ(InitSound(nullptr), 1);
    int removals = 0;
    uint64_t mixedAtFirstRemoval = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(3500)) {
        SDL_PumpEvents();
        SDL_Event event;
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_AUDIODEVICEREMOVED,
                           SDL_AUDIODEVICEREMOVED) == 1) {
            if (event.adevice.iscapture) continue;
            if (removals++ == 0) mixedAtFirstRemoval = MixerFrameCount();
            RecheckAudioDevice(false);  // what the window layer does with each removal
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(removals, 1) << "SDL never reported the device gone";
    EXPECT_LE(removals, 5) << "the dead device was opened again at every removal";
    EXPECT_GT(MixerFrameCount(), mixedAtFirstRemoval + 10 * 512) << "nothing clocks the mixer";
    ReleaseSound();
}

// In the child: a mount namespace of its own, whose mounts no other program
// sees. Needs no privilege where user namespaces are allowed; false where
// they are not.
bool EnterPrivateMounts() {
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = getuid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        char map[64];
        int n = std::snprintf(map, sizeof map, "0 %u 1", uid);
        int fd = open("/proc/self/uid_map", O_WRONLY);
        if (fd < 0 || write(fd, map, static_cast<size_t>(n)) != n) return false;
        close(fd);
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// In the child: a private mount namespace with a tmpfs on the folder,
// holding an old best of 500.
bool PrivateTmpfs(const char* where, const char* options) {
    if (!EnterPrivateMounts()) return false;
    if (mount("tobble", where, "tmpfs", 0, options) != 0) return false;
    if (chdir(where) != 0) return false;
    unsigned char bytes[BestScoreFileSize];
    EncodeBestScore(500, 7, bytes);
    int fd = open(BestScoreFileName, O_CREAT | O_WRONLY, 0644);
    return fd >= 0 && write(fd, bytes, sizeof bytes) == sizeof bytes && close(fd) == 0;
}

// What a child reports: 0 when the old best survived a failed save and the
// game kept the new one in memory, 1 otherwise.
int SaveKeepsTheOldBest() {
    InitScores();
    scores.bestScore = ReadBestScore();
    scores.totalScore = 900;
    if (scores.bestScore != 500 || UpdateBestScoreAndSave() != 1) return 1;
    if (scores.bestScore != 900) return 1;  // the game goes on with the new best
    int saves = 0;                          // Best.dat and any temporary left beside it
    for (const auto& entry : fs::directory_iterator("."))
        saves += entry.path().filename().string().rfind(BestScoreFileName, 0) == 0;
    return ReadBestScore() == 500 && saves == 1 ? 0 : 1;
}

int ReadOnlyFolder(const char* where) {
    if (!PrivateTmpfs(where, "size=64k")) return ChildUnsupported;
    if (mount(nullptr, where, nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return ChildUnsupported;
    return SaveKeepsTheOldBest();
}

int FullDisk(const char* where) {
    if (!PrivateTmpfs(where, "size=16k")) return ChildUnsupported;
    // Fill every block that is left.
    int fd = open("filler", O_CREAT | O_WRONLY, 0644);
    static char block[4096];
    while (fd >= 0 && write(fd, block, sizeof block) > 0) {
    }
    while (fd >= 0 && write(fd, block, 1) > 0) {
    }
    close(fd);
    return SaveKeepsTheOldBest();
}

// Writes past a 4-byte file size limit fail with EFBIG, whoever we are.
int FileSizeLimit(const char*) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return ChildUnsupported;
    return SaveKeepsTheOldBest();
}

TEST_F(FaultTest, BestScoreSurvivesAFolderThatCannotBeWritten) {
    const int status = InChild(ReadOnlyFolder, folder.c_str());
    if (status != ChildUnsupported) {
        EXPECT_EQ(status, 0) << "read-only tmpfs";
        return;
    }
    std::printf("no mount namespace: a removed folder stands in for a read-only one\n");
    // No mount namespaces here: a current folder that has been removed
    // cannot take a new file either, not even from root.
    const std::string gone = folder + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    fs::current_path(gone);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    InitScores();
    scores.totalScore = 900;
    EXPECT_EQ(UpdateBestScoreAndSave(), 1);
    EXPECT_EQ(scores.bestScore, 900);
    EXPECT_EQ(ReadBestScore(), 0);
    fs::current_path(folder);
}

TEST_F(FaultTest, BestScoreSurvivesAFullDisk) {
    // A file size limit holds on every machine; a full tmpfs where namespaces allow.
    Write(BestScoreFileName, BestFile(500));
    EXPECT_EQ(InChild(FileSizeLimit, folder.c_str()), 0) << "file size limit";
    EXPECT_EQ(Read(BestScoreFileName), BestFile(500));

    const int status = InChild(FullDisk, folder.c_str());
    if (status == ChildUnsupported)
        std::printf("no mount namespace: the full tmpfs is left out\n");
    else
        EXPECT_EQ(status, 0) << "full tmpfs";
}

// The settings file and its folder. In the child: a read-only tmpfs as the
// configuration folder, holding a file that switches the music off; the
// settings read, a change is refused, the file stays as it was.
int ReadOnlySettingsFolder(const char* where) {
    if (!PrivateTmpfs(where, "size=64k")) return ChildUnsupported;
    if (mkdir("tobble", 0700) != 0) return 1;
    const char text[] = "music = off\n";
    int fd = open("tobble/settings.ini", O_CREAT | O_WRONLY, 0600);
    if (fd < 0 || write(fd, text, sizeof text - 1) != sizeof text - 1 || close(fd) != 0) return 1;
    if (mount(nullptr, where, nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return ChildUnsupported;
    setenv("XDG_CONFIG_HOME", where, 1);
    LoadSettings();
    if (SavedSettings().music) return 1;
    if (SaveSettings({2, false, true, true})) return 1;
    if (SavedSettings().windowScale != 2) return 1;  // the run keeps it all the same
    char back[64] = {};
    fd = open("tobble/settings.ini", O_RDONLY);
    const ssize_t n = fd >= 0 ? read(fd, back, sizeof back) : -1;
    return n == sizeof text - 1 && std::string(back) == text ? 0 : 1;
}

TEST_F(FaultTest, SettingsInAFolderThatCannotBeWrittenAreReadAndLeftAlone) {
    const int status = InChild(ReadOnlySettingsFolder, folder.c_str());
    if (status == ChildUnsupported)
        std::printf("no mount namespace: the settings test's own folder cases stand in\n");
    else
        EXPECT_EQ(status, 0) << "read-only tmpfs";
}

// Whatever is in the settings file's place, or in its folder's, the whole
// game starts with the defaults, carries out an option changed in its menu
// for the run, plays, and ends as ever.
TEST_F(FaultTest, TheGamePlaysWhateverIsInTheSettingsFilesPlace) {
    struct Case {
        const char* what;
        void (*make)(const std::string& home);
    };
    const Case cases[] = {
        {"random bytes",
         [](const std::string& home) {
             fs::create_directories(home + "/tobble");
             Bytes bytes(8192);
             uint32_t x = 2463534242u;
             for (unsigned char& b : bytes)
                 b = static_cast<unsigned char>((x ^= x << 13, x ^= x >> 17, x ^= x << 5));
             Write(home + "/tobble/settings.ini", bytes);
         }},
        {"a huge file",
         [](const std::string& home) {
             fs::create_directories(home + "/tobble");
             std::ofstream out(home + "/tobble/settings.ini", std::ios::binary);
             const std::string line = "music = off\nwindow-scale = 4\n";
             for (int i = 0; i < (8 << 20) / static_cast<int>(line.size()); ++i) out << line;
         }},
        {"a folder",
         [](const std::string& home) { fs::create_directories(home + "/tobble/settings.ini"); }},
        {"a FIFO",
         [](const std::string& home) {
             fs::create_directories(home + "/tobble");
             mkfifo((home + "/tobble/settings.ini").c_str(), 0600);
         }},
        {"a configuration folder that is a file",
         [](const std::string& home) { Write(home, Bytes{'x'}); }},
    };
    for (const Case& c : cases) {
        const std::string home = folder + "/config";
        std::error_code ignored;
        fs::remove_all(home, ignored);
        c.make(home);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        SetSoundGroupHeard(SoundGroupMusic, true);
        FakeQueue queue;
        ScriptAGame(&queue);
        // The Options menu's Music, between the start of the round and the darts.
        queue.script.insert(queue.script.begin() + 2, {12500, {MsgCommand, CommandMusic, 0}});
        queue.Install();
        const int status = RunProgram();
        FakeQueue::Uninstall();
        EXPECT_EQ(status, ExitOk) << c.what;
        EXPECT_EQ(Thrown(), 3) << c.what << ": the round was played";
        EXPECT_FALSE(IsMusicHeard()) << c.what << ": music on by default, then switched off";
        EXPECT_EQ(SavedSettings().windowScale, 0) << c.what << ": the default window";
        SetSoundGroupHeard(SoundGroupMusic, true);
        fs::remove_all(home, ignored);
    }
    unsetenv("XDG_CONFIG_HOME");
}

int SaveForever(const char*) {
    for (int32_t score = 1000;; ++score) SaveBestScore(score);
}

TEST_F(FaultTest, KillWhileSavingLeavesTheOldOrANewWholeFile) {
    Write(BestScoreFileName, BestFile(500));
    uint32_t seed = 12345;
    int replaced = 0;
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        if (pid == 0) _exit(SaveForever(nullptr));
        seed = seed * 1103515245u + 12345u;
        std::this_thread::sleep_for(std::chrono::microseconds(200 + seed % 5000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);

        const Bytes bytes = Read(BestScoreFileName);
        ASSERT_EQ(bytes.size(), BestScoreFileSize) << "round " << round;
        const int32_t score = DecodeBestScore(bytes.data(), bytes.size());
        ASSERT_TRUE(score == 500 || score >= 1000) << "round " << round << ": " << score;
        replaced += score >= 1000;
    }
    EXPECT_GT(replaced, 0) << "no save ever finished: the test proves nothing";
}

// A crashed first instance leaves its socket file behind and its lock free.
TEST_F(FaultTest, InstanceThatWasKilledDoesNotBlockTheNextStart) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        InstanceGuard guard;
        int ok = CheckFirstInstance(&guard, "fault") && PublishWindow(&guard, "fault", nullptr);
        char c = ok ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    InstanceGuard blocked;
    EXPECT_EQ(CheckFirstInstance(&blocked, "fault"), 0) << "the first instance still runs";
    ReleaseGuard(&blocked);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(fs::exists(folder + "/fault.sock")) << "the crash left no socket to test with";

    InstanceGuard next;
    EXPECT_EQ(CheckFirstInstance(&next, "fault"), 1);
    EXPECT_EQ(PublishWindow(&next, "fault", nullptr), 1);
    ReleaseGuard(&next);
}

// ---- Another user against the single-instance guard ----------------------

// In the child: a /tmp of its own in a private mount namespace, so what is
// planted there touches no other program of the machine.
bool PrivateTemporaryFolder() {
    return EnterPrivateMounts() && mount("tobble", "/tmp", "tmpfs", 0, "size=1m,mode=1777") == 0;
}

int UnusedId();

// Plants, as another user (root makes one up; anyone else stands in for one
// himself), what once kept the game from starting: a /tmp/tobble-<uid> that
// is a folder open to all, a file or a link. 0 when planted, and when the
// other user cannot make the folder the guard now uses.
int Plant(int kind, const std::string& home) {
    const std::string planted = "/tmp/tobble-" + std::to_string(getuid());
    pid_t pid = fork();
    if (pid == 0) {
        if (geteuid() == 0) {
            const int id = UnusedId();
            if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(1);
            if (mkdir((home + "/.local").c_str(), 0777) == 0) _exit(2);  // our home is closed
        }
        if (kind == 0 && (mkdir(planted.c_str(), 0777) != 0 || chmod(planted.c_str(), 0777) != 0))
            _exit(3);
        if (kind == 1 && close(open(planted.c_str(), O_CREAT | O_WRONLY, 0666)) != 0) _exit(3);
        if (kind == 2 &&
            (mkdir("/tmp/elsewhere", 0700) != 0 || symlink("/tmp/elsewhere", planted.c_str()) != 0))
            _exit(3);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

int GuardRunsPastWhatAnotherUserPlanted(const char* kind) {
    if (!PrivateTemporaryFolder()) return ChildUnsupported;
    const std::string home = "/tmp/home";
    if (mkdir(home.c_str(), 0700) != 0) return 10;
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");  // a start without the session's runtime folder
    unsetenv("XDG_STATE_HOME");
    unsetenv("XDG_CACHE_HOME");
    SetStandardRuntimeDirectoryForTesting("/tmp/no-runtime");
    if (int planted = Plant(std::atoi(kind), home)) return 20 + planted;
    InstanceGuard first, second;
    first.forward = [] {};
    if (CheckFirstInstance(&first, InstanceName) != 1) return 1;
    if (PublishWindow(&first, InstanceName, nullptr) != 1) return 2;
    if (CheckFirstInstance(&second, InstanceName) != 0 || !second.anotherRuns) return 3;
    if (InstanceDirectory().rfind(home + "/", 0) != 0) return 4;
    ReleaseGuard(&first);
    return 0;
}

TEST_F(FaultTest, AnotherUserCannotKeepTheGameFromStarting) {
    const char* kinds[] = {"0", "1", "2"};
    const char* what[] = {"a folder open to all", "a file", "a link"};
    for (int i = 0; i < 3; ++i) {
        const int status = InChild(GuardRunsPastWhatAnotherUserPlanted, kinds[i], 10);
        if (status == ChildUnsupported)
            GTEST_SKIP() << "no mount namespace for a /tmp of the test's own; planting in "
                            "the machine's /tmp could stop other programs";
        EXPECT_EQ(status, 0) << what[i] << " planted where the guard once fell back";
    }
}

// ---- Files that are not what their names promise --------------------------

// Bytes of a small sound loose character sheet.
Bytes LooseSheet() {
    return MakeBmp(PatternPicture(80, 80, 16), 4);
}

// What a child reports: 0 when the game read past every name quickly and
// fell back on what it has built in; a different number for each fault.
int GameGoesOnPastFifos(const char* where) {
    InitScores();
    ResetGame();  // reads Best.dat and looks for LOVE
    if (sceneFlow.loveMode != 0) return 1;
    if (scores.bestScore != 0 || !bestScoreFile.unreadable) return 2;
    scores.totalScore = 900;
    if (UpdateBestScoreAndSave() != 1 || scores.bestScore != 900) return 3;
    if (InitDisplay(nullptr, where) != 1 || CreateDisplaySurfaces(nullptr, 640, 480, 1) != 1)
        return 4;
    if (LoadGameAssets() != 1) return 5;
    if (SurfaceTable[SurfaceCharacters].fromFile != 0) return 6;  // the built-in sheet
    ReleaseDisplay(nullptr);
    return 0;
}

TEST_F(FaultTest, FifosUnderTheGamesFileNamesStallNothing) {
    for (const char* name : {BestScoreFileName, "LOVE", "charactor.bmp"})
        ASSERT_EQ(mkfifo((folder + "/" + name).c_str(), 0600), 0) << name;
    EXPECT_EQ(InChild(GameGoesOnPastFifos, folder.c_str(), 10), 0)
        << "-" << SIGALRM << " means the game hung on a FIFO";
    struct stat info {};
    ASSERT_EQ(lstat(BestScoreFileName, &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "what could not be read was replaced";
}

// Swaps a regular file and a FIFO under each name as fast as it can, so that
// a look at a name and the open that follows it see different files.
struct Swapper {
    std::atomic<bool> stop{false};
    std::thread thread;
    void Run(const std::string& folder) {
        thread = std::thread([this, folder] {
            const char* names[] = {BestScoreFileName, "LOVE", "charactor.bmp"};
            const Bytes sheet = LooseSheet();
            for (unsigned turn = 0; !stop.load(); ++turn) {
                const std::string name = folder + "/" + names[turn % 3];
                const std::string aside = name + ".aside";
                if (turn / 3 % 2 == 0) {
                    mkfifo(aside.c_str(), 0600);
                } else {
                    int fd = open(aside.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
                    if (fd >= 0) {
                        (void)!write(fd, sheet.data(), sheet.size());
                        close(fd);
                    }
                }
                rename(aside.c_str(), name.c_str());
            }
        });
    }
    void Stop() {
        stop = true;
        thread.join();
    }
};

int ReadsWhileTheFilesAreSwapped(const char* where) {
    if (InitDisplay(nullptr, where) != 1 || CreateDisplaySurfaces(nullptr, 640, 480, 1) != 1)
        return 1;
    Swapper swapper;
    swapper.Run(where);
    int looseSheets = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
        ReadBestScore();
        ProgramFileIsReadable("LOVE");
        if (LoadSurfaceBitmap("charactor.bmp", 20, 1)) {
            ++looseSheets;
            ReleaseSurface(20);
        }
    }
    swapper.Stop();
    ReleaseDisplay(nullptr);
    return looseSheets > 0 ? 0 : 2;  // 2: the regular file was never there to read
}

TEST_F(FaultTest, AFileSwappedForAFifoAfterALookStallsNothing) {
    EXPECT_EQ(InChild(ReadsWhileTheFilesAreSwapped, folder.c_str(), 30), 0)
        << "-" << SIGALRM << " means a read hung on a FIFO swapped in after the look";
}

// ---- A best score that is there but cannot be read ------------------------

int UnusedId() {
    for (uid_t id = 4242;; ++id)
        if (!getpwuid(id) && !getgrgid(id)) return static_cast<int>(id);
}

// A child's report: 0 when a best that could not be read stayed as it was,
// the game's own best lived on in memory, and a reset kept it.
int UnreadableBestIsKept(const char* asUser) {
    if (asUser) {
        const int id = std::atoi(asUser);
        if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) return 10;
    }
    InitScores();
    ResetGame();
    if (scores.bestScore != 0 || !bestScoreFile.unreadable) return 1;
    scores.totalScore = 900;
    if (UpdateBestScoreAndSave() != 1 || scores.bestScore != 900) return 2;
    ResetGame();  // the title shows the best of this run
    if (scores.bestScore != 900) return 3;
    scores.totalScore = 1000;
    if (UpdateBestScoreAndSave() != 1 || scores.bestScore != 1000) return 4;
    return 0;
}

TEST_F(FaultTest, ABestThatCannotBeReadIsNeverReplaced) {
    const Bytes old = BestFile(1500);
    struct Case {
        const char* what;
        void (*make)(const std::string& path, const Bytes& old);
        bool anotherUser;
    } cases[] = {
        {"a FIFO", [](const std::string& p, const Bytes&) { mkfifo(p.c_str(), 0600); }, false},
        {"a folder", [](const std::string& p, const Bytes&) { mkdir(p.c_str(), 0700); }, false},
        // Reading a process's own memory at address 0 fails with EIO.
        {"an I/O error",
         [](const std::string& p, const Bytes&) { (void)!symlink("/proc/self/mem", p.c_str()); },
         false},
        {"another user's file", [](const std::string& p, const Bytes& b) { Write(p, b); }, true},
    };
    const std::string path = folder + "/" + BestScoreFileName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(path);
        c.make(path, old);
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        std::string asUser;
        if (c.anotherUser) {
            if (geteuid() == 0) {
                // Root reads every file: the game runs as a user of its own,
                // in a folder it may write, beside root's best that it may not read.
                asUser = std::to_string(UnusedId());
                ASSERT_EQ(chmod(path.c_str(), 0600), 0);
                ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
            } else {
                ASSERT_EQ(chmod(path.c_str(), 0), 0);
                int fd = open(path.c_str(), O_RDONLY);
                if (fd >= 0) {
                    close(fd);
                    std::printf("this user reads files of mode 0: %s left out\n", c.what);
                    continue;
                }
            }
        }
        EXPECT_EQ(InChild(UnreadableBestIsKept, asUser.empty() ? nullptr : asUser.c_str(), 10), 0);
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "replaced";
        if (S_ISREG(after.st_mode)) {
            EXPECT_EQ(Read(path), old);
        }
        chmod(path.c_str(), 0600);
        chmod(folder.c_str(), 0700);
    }
}

// ---- Temporaries left by kills -----------------------------------------

int TemporaryCount() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("."))
        count +=
            entry.path().filename().string().rfind(std::string(BestScoreFileName) + ".tmp", 0) == 0;
    return count;
}

TEST_F(FaultTest, TemporariesLeftByKillsGoAtTheNextSave) {
    Write(BestScoreFileName, BestFile(500));
    uint32_t seed = 777;
    // Each save clears what the kill before it left, so the rounds stop at the
    // first kill that leaves a temporary.
    for (int round = 0; round < 400 && TemporaryCount() == 0; ++round) {
        pid_t pid = fork();
        if (pid == 0) _exit(SaveForever(nullptr));
        seed = seed * 1103515245u + 12345u;
        std::this_thread::sleep_for(std::chrono::microseconds(200 + seed % 3000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    ASSERT_GT(TemporaryCount(), 0) << "no kill left a temporary: the test proves nothing";
    InitScores();
    SaveBestScore(2000);
    EXPECT_EQ(TemporaryCount(), 0);
    EXPECT_EQ(ReadBestScore(), 2000);
}

// ---- Memory that runs out while the game loads ----------------------------

class LoadUnderFailedAllocation : public FaultTest {
  protected:
    void SetUp() override {
        FaultTest::SetUp();
        static const bool counting = CountSdlAllocations() == 1;
        ASSERT_TRUE(counting);
        Write(folder + "/charactor.bmp", LooseSheet());
    }
    // One load of everything; the asset loader's result.
    int LoadOnce(int64_t failAfter, bool* looseSheet) {
        if (InitDisplay(nullptr, folder.c_str()) != 1 ||
            CreateDisplaySurfaces(nullptr, 640, 480, 1) != 1 || !OpenOfflineSoundDevice(48000))
            return -1;
        allocCounter.failAfter = failAfter;
        int loaded = -1;
        try {
            loaded = LoadGameAssets();
        } catch (...) {
            loaded = -2;  // escaped
        }
        allocCounter.failAfter = -1;
        *looseSheet = SurfaceTable[SurfaceCharacters].fromFile == 1;
        const bool sheet = SurfaceTable[SurfaceCharacters].surface != nullptr;
        ReleaseSound();
        ReleaseDisplay(nullptr);
        return loaded == 1 && !sheet ? -3 : loaded;
    }
};

// Each allocation of a whole load fails in turn: a picture or a sound whose
// memory cannot be had is a failed load, nothing escapes, and a loose sheet
// that cannot be loaded gives way to the built-in one.
TEST_F(LoadUnderFailedAllocation, EveryAllocationOfTheLoadMayFail) {
    bool loose = false;
    const int64_t before = allocCounter.allocations.load();
    ASSERT_EQ(LoadOnce(-1, &loose), 1);
    ASSERT_TRUE(loose);
    const int64_t total = allocCounter.allocations.load() - before;
    int failedLoads = 0, builtInSheets = 0;
    for (int64_t n = 0; n < total; ++n) {
        const int loaded = LoadOnce(n, &loose);
        ASSERT_GE(loaded, 0) << "allocation " << n << ": "
                             << (loaded == -2 ? "escaped" : "no sheet");
        failedLoads += loaded == 0;
        builtInSheets += loaded == 1 && !loose;
    }
    EXPECT_GT(failedLoads, 0) << "no failure reached a built-in picture or sound";
    EXPECT_GT(builtInSheets, 0) << "no failure reached the loose sheet";
}

// In the child: the address space capped at what the process uses now and
// 40 MB more, then a loose sheet of 48 MB.
int LoadsWithLittleMemory(const char* where) {
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    if (!(statm >> pages)) return ChildUnsupported;
    const rlim_t cap = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (40u << 20);
    rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) return ChildUnsupported;
    if (InitDisplay(nullptr, where) != 1 || CreateDisplaySurfaces(nullptr, 640, 480, 1) != 1)
        return 1;
    if (LoadGameAssets() != 1) return 2;
    if (SurfaceTable[SurfaceCharacters].fromFile != 0) return 3;
    ReleaseDisplay(nullptr);
    return 0;
}

TEST_F(FaultTest, AHugeLooseSheetWithLittleMemoryFallsBackToTheBuiltInOne) {
#if defined(TOBBLE_ASAN)
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space and ends the "
                    "process at the first allocation it cannot make";
#endif
    // A 4096 x 4096 picture at 24 bits, headers and all, every row there.
    TestPicture tiny{1, 1, {0x102030}};
    Bytes header = MakeBmp(tiny, 24);
    header.resize(54);
    const uint32_t side = 4096, size = 54 + side * side * 3;
    for (int i = 0; i < 4; ++i) {
        header[2 + i] = static_cast<unsigned char>(size >> (8 * i));
        header[18 + i] = header[22 + i] = static_cast<unsigned char>(side >> (8 * i));
    }
    const std::string path = folder + "/charactor.bmp";
    Write(path, header);
    ASSERT_EQ(truncate(path.c_str(), size), 0);
    const int status = InChild(LoadsWithLittleMemory, folder.c_str());
    if (status == ChildUnsupported) GTEST_SKIP() << "no address space limit here";
    EXPECT_EQ(status, 0) << "-" << SIGABRT << " is an allocation failure that escaped";
}
// ---- Standard output and signals ------------------------------------------

// --help and --version into a full disk (/dev/full) in a child; its exit status.
int AnswerIntoAFullDisk(const char* option) {
    const int full = open("/dev/full", O_WRONLY);
    const int quiet = open("/dev/null", O_WRONLY);
    if (full < 0 || quiet < 0 || dup2(full, 1) < 0 || dup2(quiet, 2) < 0) return 10;
    const char* argv[] = {"tobble", option};
    int status = -1;
    if (!AnswerCommandLine(ParseCommandLine(2, argv), &status)) return 11;
    return status;
}

TEST_F(FaultTest, HelpAndVersionThatCannotBeWrittenEndWithOne) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full to fail the writes";
    std::fflush(stdout);  // nothing of ours is written twice by the child
    for (const char* option : {"--help", "--version"})
        EXPECT_EQ(InChild(AnswerIntoAFullDisk, option), 1) << option;
}

// --verify of a recorded game with its line going nowhere: into a full disk,
// or with standard output closed; the child's exit status.
int VerifyIntoAFullDisk(const char* replay) {
    const int full = open("/dev/full", O_WRONLY);
    const int quiet = open("/dev/null", O_WRONLY);
    if (full < 0 || quiet < 0 || dup2(full, 1) < 0 || dup2(quiet, 2) < 0) return 10;
    return VerifyReplayFile(replay);
}
int VerifyWithOutputClosed(const char* replay) {
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet < 0 || dup2(quiet, 2) < 0 || close(1) != 0) return 10;
    return VerifyReplayFile(replay);
}

TEST_F(FaultTest, AVerifyThatCannotWriteItsLineEndsWithTwo) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full to fail the writes";
    std::fflush(stdout);
    const std::string replay = std::string(TOBBLE_REPLAYS) + "/game1.replay";
    ASSERT_EQ(access(replay.c_str(), R_OK), 0) << replay;
    EXPECT_EQ(InChild(VerifyIntoAFullDisk, replay.c_str()), ExitNotAReplay) << "into /dev/full";
    EXPECT_EQ(InChild(VerifyWithOutputClosed, replay.c_str()), ExitNotAReplay)
        << "standard output closed";
}

volatile sig_atomic_t terminationsSeen = 0;

// A hang-up (a closed terminal) reaches whatever handles a termination
// (SDL's, which turns it into a quit); the child lives on to say so.
int HangUpOnce(const char*) {
    struct sigaction seen {};
    seen.sa_handler = [](int) { terminationsSeen = terminationsSeen + 1; };
    sigemptyset(&seen.sa_mask);
    if (sigaction(SIGTERM, &seen, nullptr) != 0) return 10;
    signal(SIGHUP, SIG_DFL);
    TreatHangupAsTermination();
    raise(SIGHUP);
    raise(SIGHUP);
    return terminationsSeen == 2 ? 0 : 1;
}

// Ignored when the game starts (nohup), a hang-up stays ignored.
int HangUpIgnored(const char*) {
    signal(SIGHUP, SIG_IGN);
    signal(SIGTERM, SIG_DFL);
    TreatHangupAsTermination();
    raise(SIGHUP);
    return 0;
}

TEST_F(FaultTest, AHangUpEndsTheGameAsATerminationDoes) {
    EXPECT_EQ(InChild(HangUpOnce, nullptr), 0) << "-" << SIGHUP << ": killed by the hang-up";
    EXPECT_EQ(InChild(HangUpIgnored, nullptr), 0) << "-" << SIGTERM << ": ended by the hang-up";
}
}  // namespace
