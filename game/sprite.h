#pragma once
// One piece of a picture to be copied onto the back buffer. The drawers first
// work out their pieces into a small fixed array, then copy them, so what a
// drawer shows can be checked without any pixels.
#include <cstdint>

#include "graphics/rect.h"
#include "graphics/surface_table.h"

struct Sprite {
    SurfaceId surface;
    int32_t x;  // top-left on the screen, pixels
    int32_t y;
    Rect source;
};

// Copies count sprites in order, each clipped to clip.
void DrawSprites(Rect clip, const Sprite* sprites, int count);

// Appends to a fixed array without ever writing past its end.
struct SpriteList {
    Sprite* items;
    int capacity;
    int count;
    void Add(SurfaceId surface, int32_t x, int32_t y, Rect source) {
        if (count < capacity) items[count++] = Sprite{surface, x, y, source};
    }
};
