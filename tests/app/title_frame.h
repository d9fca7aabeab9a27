#pragma once
// A window-less back buffer with the built-in character sheet, one colour
// everywhere so any pixel a line changes shows, and the title on: the frame
// the score board's title lines are put over.
#include <gtest/gtest.h>

#include "game/asset_slots.h"
#include "game/scene.h"
#include "graphics/display.h"
#include "graphics/drawing.h"
#include "graphics/rect.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"

// For a fixture's SetUp, under ASSERT_NO_FATAL_FAILURE.
inline void OpenTitleFrame() {
    SetResourceTable(BuiltinResources());
    ASSERT_EQ(InitDisplay(nullptr, ""), 1);
    ASSERT_EQ(CreateDisplaySurfaces(nullptr, 640, 480, 1), 1);
    ASSERT_EQ(LoadSurfaceBitmap("BMP_CHARACTOR", SurfaceCharacters, 0), 1);
    FillBackBuffer(ScreenRect, MakeDisplayColour(0x204060));
    SettleBackBuffer();
    InitSceneFlow();
    sceneFlow.scene = SceneTitle;
}
