// The benchmarks' scripted player: which keys go down and up at which game
// frames, and that they reach SDL's queue as the window system's key events
// the window layer reads.
#include "bench/scripted_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {
TEST(ScriptedKeysTest, TheCycleThrowsEachKeyAtItsFrameAndLetsGoFourFramesLater) {
    struct Case {
        int64_t frame;
        int count;
        char key;
        bool down;
    };
    const Case cases[] = {
        {0, 1, '1', true},    {1, 0, 0, false},    {4, 1, '1', false},  {5, 0, 0, false},
        {34, 0, 0, false},    {35, 1, ' ', true},  {39, 1, ' ', false}, {70, 1, '2', true},
        {140, 1, '3', true},  {175, 1, ' ', true}, {210, 1, '1', true},  // round again
        {214, 1, '1', false},
    };
    for (const Case& c : cases) {
        ScriptedKey out[4]{};
        ASSERT_EQ(CyclingKeys(c.frame, out, 4), c.count) << c.frame;
        if (c.count == 0) continue;
        EXPECT_EQ(out[0].key, c.key) << c.frame;
        EXPECT_EQ(out[0].down, c.down) << c.frame;
    }
    ScriptedKey none[1];
    EXPECT_EQ(CyclingKeys(0, none, 0), 0) << "no room, nothing written";
}

// A source of its own (a recorded game's, say) replaces the cycle, frame by
// frame from the start of the play; its keys come out of SDL's queue as key
// events in order, with the keycode the window layer maps.
TEST(ScriptedKeysTest, KeysOfTheSourceReachSdlsQueueAtTheirFrames) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SetScriptedKeySource([](int64_t frame, ScriptedKey* out, int capacity) -> int {
        if (capacity < 2) return 0;
        if (frame == 2) {
            out[0] = {'3', true};
            out[1] = {' ', false};
            return 2;
        }
        return 0;
    });
    StartScriptedPlay();
    std::string seen;
    for (int frame = 0; frame < 4; ++frame) {
        PlayScriptedFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) continue;
            seen += std::to_string(frame) + (event.type == SDL_KEYDOWN ? "v" : "^") +
                    static_cast<char>(event.key.keysym.sym) + ";";
            EXPECT_EQ(event.key.state, event.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED);
        }
    }
    EXPECT_EQ(seen, "2v3;2^ ;");
    SetScriptedKeySource(nullptr);
    SDL_Quit();
}

// Two plays of the same frames in the same state agree; the digest covers
// whole checkpoints of 512 frames only, so runs ended at other moments compare.
TEST(ScriptedKeysTest, TheDigestCoversWholeCheckpointsAndRepeats) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    auto digestAfter = [](int frames) {
        StartScriptedPlay();
        for (int i = 0; i < frames; ++i) PlayScriptedFrame();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        char text[256] = {};
        std::FILE* out = std::tmpfile();
        PrintScriptedPlay(out, "p");
        std::rewind(out);
        const size_t got = std::fread(text, 1, sizeof text - 1, out);
        std::fclose(out);
        return std::string(text, got);
    };
    const std::string a = digestAfter(600), b = digestAfter(700);
    EXPECT_NE(a.find("p_digest_frames 512\n"), std::string::npos) << a;
    EXPECT_EQ(a.substr(a.find("p_digest_frames")), b.substr(b.find("p_digest_frames")));
    EXPECT_NE(a.find("p_frames 600\n"), std::string::npos) << a;
    EXPECT_NE(digestAfter(100).find("p_digest_frames 0\n"), std::string::npos)
        << "no checkpoint reached yet";
    SDL_Quit();
}
}  // namespace
