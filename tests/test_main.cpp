// The main of every test executable: no test reaches for a real display or
// audio device unless it asks for one itself.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
#if !defined(_WIN32)
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
