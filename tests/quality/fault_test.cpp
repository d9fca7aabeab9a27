// The game under faults from outside: no sound device, a device that goes
// away, a folder that cannot be written, a full disk, a kill in the middle of
// saving the best score, and an instance that crashed.
//
// The tests run as any user, root included, so "cannot write" is made by
// means that hold for root too: a read-only tmpfs in a private mount
// namespace (or, where namespaces are not allowed, a removed folder), a file
// size limit, and SIGKILL.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/instance_guard.h"
#include "app/options.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/window_proc.h"
#include "game/best_score.h"
#include "game/lanes.h"
#include "game/scene.h"
#include "game/scores.h"
#include "music/music.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "sound/audio_device.h"
#include "sound/mixer.h"
#include "sound/sound_effects.h"
#include "testing/fake_queue.h"
#include "testing/temp_folder.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr int kChildUnsupported = 77;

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
    // Runs body in a child process; its exit status (or -signal).
    static int InChild(int (*body)(const char*), const char* where) {
        pid_t pid = fork();
        if (pid == 0) _exit(body(where));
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
    RecheckAudioDevice();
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

// In the child: a private mount namespace with a tmpfs on the folder,
// holding an old best of 500. Needs no privilege where user namespaces are
// allowed; false where they are not.
bool PrivateTmpfs(const char* where, const char* options) {
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = getuid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        char map[64];
        int n = std::snprintf(map, sizeof map, "0 %u 1", uid);
        int fd = open("/proc/self/uid_map", O_WRONLY);
        if (fd < 0 || write(fd, map, static_cast<size_t>(n)) != n) return false;
        close(fd);
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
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
    if (scores.bestScore != 500 || UpdateBestScore() != 1) return 1;
    if (scores.bestScore != 900) return 1;  // the game goes on with the new best
    int saves = 0;                          // Best.dat and any temporary left beside it
    for (const auto& entry : fs::directory_iterator("."))
        saves += entry.path().filename().string().rfind(BestScoreFileName, 0) == 0;
    return ReadBestScore() == 500 && saves == 1 ? 0 : 1;
}

int ReadOnlyFolder(const char* where) {
    if (!PrivateTmpfs(where, "size=64k")) return kChildUnsupported;
    if (mount(nullptr, where, nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return kChildUnsupported;
    return SaveKeepsTheOldBest();
}

int FullDisk(const char* where) {
    if (!PrivateTmpfs(where, "size=16k")) return kChildUnsupported;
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
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kChildUnsupported;
    return SaveKeepsTheOldBest();
}

TEST_F(FaultTest, BestScoreSurvivesAFolderThatCannotBeWritten) {
    const int status = InChild(ReadOnlyFolder, folder.c_str());
    if (status != kChildUnsupported) {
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
    EXPECT_EQ(UpdateBestScore(), 1);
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
    if (status == kChildUnsupported)
        std::printf("no mount namespace: the full tmpfs is left out\n");
    else
        EXPECT_EQ(status, 0) << "full tmpfs";
}

// The settings file and its folder. In the child: a read-only tmpfs as the
// configuration folder, holding a file that switches the music off; the
// settings read, a change is refused, the file stays as it was.
int ReadOnlySettingsFolder(const char* where) {
    if (!PrivateTmpfs(where, "size=64k")) return kChildUnsupported;
    if (mkdir("tobble", 0700) != 0) return 1;
    const char text[] = "music = off\n";
    int fd = open("tobble/settings.ini", O_CREAT | O_WRONLY, 0600);
    if (fd < 0 || write(fd, text, sizeof text - 1) != sizeof text - 1 || close(fd) != 0) return 1;
    if (mount(nullptr, where, nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return kChildUnsupported;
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
    if (status == kChildUnsupported)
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
    for (int32_t score = 1000;; ++score) WriteBestScore(score);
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
}  // namespace
