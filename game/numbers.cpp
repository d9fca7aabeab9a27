/*
 * Splits a number into digits from the highest place down and lists a sprite for each one shown.
 * Leading zeros take up their place but give no sprite, so numbers stay right-aligned. The list
 * functions fill the caller's array and return the count; the drawing functions pass that on to
 * DrawSprites.
 */
#include "game/numbers.h"

#include "game/asset_slots.h"
#include "game/picture_layout.h"

namespace {
struct DigitStyle {
    int32_t pitch;
    Rect (*picture)(int32_t digit);
};

// Four places, thousands to units, right-aligned; leading zeros are left out
// but the units digit is always drawn.
int FourDigitSprites(const DigitStyle& style, int32_t x, int32_t y, int32_t value, Sprite out[4]) {
    if (value < 0) value = 0;
    if (value > LargestShownNumber) value = LargestShownNumber;
    static constexpr int32_t Places[4] = {1000, 100, 10, 1};
    SpriteList list{out, 4, 0};
    for (int i = 0; i < 4; ++i) {
        int32_t digit = value / Places[i];
        value %= Places[i];
        // For 50 the first two places are skipped and the 5 lands at x + 2 * pitch. For 1050 both
        // zeros are drawn, since the list is no longer empty.
        if (digit == 0 && list.count == 0 && i < 3) continue;
        list.Add(TextSheet, x + style.pitch * i, y, style.picture(digit));
    }
    return list.count;
}

constexpr DigitStyle Small{13, SmallDigitPicture};
constexpr DigitStyle Big{26, BigDigitPicture};
}  // namespace

int SmallNumberSprites(int32_t x, int32_t y, int32_t value, Sprite out[4]) {
    return FourDigitSprites(Small, x, y, value, out);
}

int BigNumberSprites(int32_t x, int32_t y, int32_t value, Sprite out[4]) {
    return FourDigitSprites(Big, x, y, value, out);
}

int TinyNumberSprites(int32_t x, int32_t y, int32_t value, uint32_t flags,
                      Sprite out[MaxNumberCells], int32_t* endX) {
    static constexpr int32_t Largest[MaxNumberCells + 1] = {0, 9, 99, 999, 9999, 99999, 999999};
    int cells = static_cast<int>(flags % 16);
    // Keeps the index within Largest and the sprites within out.
    if (cells > MaxNumberCells) cells = MaxNumberCells;
    if (value < 0) value = 0;
    // Too large a value shows as nines: 1234 in 3 cells becomes 999. With 0 cells nothing is
    // listed and *endX is x.
    if (value > Largest[cells]) value = Largest[cells];
    int32_t power = 1;
    for (int i = 1; i < cells; ++i) power *= 10;
    SpriteList list{out, MaxNumberCells, 0};
    for (int i = 0; i < cells; ++i, power /= 10) {
        int32_t digit = value / power;
        value %= power;
        if (list.count > 0 || digit != 0 || i == cells - 1)
            list.Add(SurfaceCharacters, x, y, CharacterPicture('0' + digit));
        // Blank cells advance x too, so 7 in 3 cells is drawn in the third and *endX is still x +
        // 3 * CharacterPitch.
        x += CharacterPitch;
    }
    *endX = x;
    return list.count;
}

void DrawSmallNumber(Rect clip, int32_t x, int32_t y, int32_t value) {
    Sprite sprites[4];
    DrawSprites(clip, sprites, SmallNumberSprites(x, y, value, sprites));
}

void DrawBigNumber(Rect clip, int32_t x, int32_t y, int32_t value) {
    Sprite sprites[4];
    DrawSprites(clip, sprites, BigNumberSprites(x, y, value, sprites));
}

int32_t DrawNumber(Rect clip, int32_t x, int32_t y, int32_t value, uint32_t flags) {
    Sprite sprites[MaxNumberCells];
    int32_t endX = x;
    DrawSprites(clip, sprites, TinyNumberSprites(x, y, value, flags, sprites, &endX));
    return endX;
}
