// The main of every test executable: no test reaches for a real display or
// audio device unless it asks for one itself.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {
// Sets the variable unless the environment chose a value already.
void DefaultTo(const char* name, const char* value) {
#if defined(_WIN32)
    if (!std::getenv(name)) _putenv_s(name, value);
#else
    setenv(name, value, 0);
#endif
}
}  // namespace

int main(int argc, char** argv) {
    DefaultTo("SDL_VIDEODRIVER", "dummy");
    DefaultTo("SDL_AUDIODRIVER", "dummy");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
