/*
 * Runs the joystick code against SDL's own joystick subsystem, once with no device and once with
 * two virtual ones. Each test starts the subsystem and quits it again at its end. The first needs
 * a machine with no joystick attached.
 */
#include "input/joystick.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {
TEST(JoystickTest, WithoutAJoystickNothingIsOpenedAndReleaseIsSafe) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    ASSERT_EQ(SDL_NumJoysticks(), 0);
    // A marker: x still being 7 later shows that a failed read leaves the stored rest position
    // alone.
    joystickRest = {7, 7};
    EXPECT_EQ(InitJoystick(nullptr), 0);
    EXPECT_EQ(ReadJoystickRest(), 0);
    EXPECT_EQ(joystickRest.x, 7);
    ReleaseJoystick();
    ReleaseJoystick();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST(JoystickTest, FirstJoystickIsOpenedAndItsRestPositionRead) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    int first = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 0, 0);
    int second = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 0, 0);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    SDL_Joystick* stick = SDL_JoystickOpen(first);
    SDL_Joystick* other = SDL_JoystickOpen(second);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualAxis(stick, 0, -1200);
    SDL_JoystickSetVirtualAxis(stick, 1, 3400);
    // Reading the wrong device would give an x of 9 instead of -1200.
    SDL_JoystickSetVirtualAxis(other, 0, 9);

    EXPECT_EQ(InitJoystick(nullptr), 1);
    // Stick movements would only wake the game; buttons make the pads' presses.
    EXPECT_EQ(SDL_EventState(SDL_JOYAXISMOTION, SDL_QUERY), SDL_IGNORE);
    EXPECT_EQ(SDL_EventState(SDL_CONTROLLERAXISMOTION, SDL_QUERY), SDL_IGNORE);
    EXPECT_EQ(SDL_EventState(SDL_CONTROLLERBUTTONDOWN, SDL_QUERY), SDL_ENABLE);
    EXPECT_EQ(ReadJoystickRest(), 1);
    EXPECT_EQ(joystickRest.x, -1200);
    EXPECT_EQ(joystickRest.y, 3400);
    ReleaseJoystick();

    SDL_JoystickClose(stick);
    SDL_JoystickClose(other);
    // The higher index goes first, because detaching a device moves those behind it down by one.
    SDL_JoystickDetachVirtual(second);
    SDL_JoystickDetachVirtual(first);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}
}  // namespace
