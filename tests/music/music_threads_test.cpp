/*
 * Loads a dense song and checks that StopMusic leaves no melody buffer looping, first with
 * rendering and stopping on one thread, then with a mixer thread running throughout. The second
 * test waits on a count of mixed blocks instead of on time, so it does not depend on how fast the
 * threads run.
 */
#include <atomic>
#include <thread>

#include "music_fixture.h"

// Stopping the music while another thread mixes: no click may slip in behind
// the note offs. These run in the ThreadSanitizer set.
namespace music_test {
namespace {

class MusicThreadsTest : public MusicTest {};

// Looks for looping, not playing: a released note may still be playing out its last pass.
bool AnyMelodyBufferLooping() {
    for (const MelodyVoice& voice : melodyVoices)
        for (const auto& pair : voice.buffers)
            for (SoundBuffer buffer : pair)
                if (GetSoundBufferStatus(buffer).looping) return true;
    return false;
}

// Eight melody tracks, each striking a note on every click.
SongDraft BusySong(uint16_t clickMs) {
    SongDraft song;
    song.clickMs = clickMs;
    song.repeatEnd = 64;
    // Length 3 with a new strike on each click means a note is replaced before it runs out, so a
    // stop falls among held notes.
    for (int t = 0; t < MelodyTrackCount; ++t)
        for (int click = 0; click < 64; ++click)
            song.tracks[t].events.push_back(
                {click, static_cast<uint8_t>((click * 7 + t * 5) % KeyCount), 3, 150, 6});
    return song;
}

TEST_F(MusicThreadsTest, StopLeavesNothingLooping) {
    LoadSong(BusySong(10));
    StartMusic();
    Render(Rate / 2);
    ASSERT_TRUE(AnyMelodyBufferLooping());
    StopMusic();
    EXPECT_FALSE(AnyMelodyBufferLooping());
    Render(Rate / 2);
    EXPECT_FALSE(AnyMelodyBufferLooping());
}

TEST_F(MusicThreadsTest, StopFromAnotherThreadWhileMixing) {
    LoadSong(BusySong(2));
    for (int round = 0; round < 20; ++round) {
        StartMusic();
        std::atomic<bool> mixing{true};
        std::atomic<int> blocks{0};
        // A 2 ms click is 96 frames, so with blocks of 64 two blocks in three contain a click.
        std::thread mixer([&] {
            std::vector<float> out(2 * 64);
            while (mixing.load()) {
                MixFrames(out.data(), 64);
                blocks.fetch_add(1);
            }
        });
        while (blocks.load() < 20 + round) std::this_thread::yield();
        std::thread stopper([] { StopMusic(); });
        stopper.join();
        EXPECT_FALSE(AnyMelodyBufferLooping()) << "round " << round;
        int seen = blocks.load();
        while (blocks.load() < seen + 20) std::this_thread::yield();
        // Must come before the join, or the mixer would never leave its loop.
        mixing.store(false);
        mixer.join();
        EXPECT_FALSE(AnyMelodyBufferLooping()) << "round " << round;
    }
}

}  // namespace
}  // namespace music_test
