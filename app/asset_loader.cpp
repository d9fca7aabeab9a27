/*
 * Fills the game's numbered surface and sound slots by walking two fixed tables, pictures before
 * sounds, and stops at the first entry that fails. LoadGameBitmaps hands the failing name back,
 * and LoadGameAssets prints it and returns 0. LoadGameAssets tries the loose character sheet
 * first, and that result decides whether the built-in one is skipped.
 */
#include "app/asset_loader.h"

#include <cstdint>
#include <cstdio>

#include "game/asset_slots.h"
#include "graphics/surface_table.h"
#include "sound/sound_effects.h"

namespace {
struct AssetSlot {
    const char* name;
    int32_t slot;
};

// In loading order. The built-in character sheet is skipped when the loose
// "charactor.bmp" beside the program already filled its slot.
constexpr AssetSlot Bitmaps[] = {
    {"BMP_ESCAPE", SurfaceEscape},   {"BMP_CHARACTOR", SurfaceCharacters},
    {"BMP_TITLE", SurfaceTitle},     {"BMP_BACK1", SurfaceBackground},
    {"BMP_CHAINE", SurfaceChain},    {"BMP_TOBBLE", SurfaceSeal},
    {"BMP_AME", SurfaceGuest},       {"BMP_DART", SurfaceDart},
    {"BMP_TEXT", TextSheet},         {"BMP_ROGO", SurfaceMakerLogo},
    {"BMP_BLOOD1", SurfaceRedDrops}, {"BMP_BLOOD2", SurfaceBlueDrops},
};

constexpr AssetSlot Sounds[] = {
    {"WAVE_GO", SoundGo},       {"WAVE_SHOT", SoundShot},   {"WAVE_HIT", SoundHit},
    {"WAVE_OUT", SoundOut},     {"WAVE_SAFE", SoundSafe},   {"WAVE_TOBBLE", SoundTitleJingle},
    {"WAVE_READY", SoundReady}, {"WAVE_NEW", SoundNewBest}, {"WAVE_COUNT", SoundScoreTick},
};
}  // namespace

const char* LoadGameBitmaps(bool keepCharacters) {
    for (const AssetSlot& bitmap : Bitmaps) {
        if (bitmap.slot == SurfaceCharacters && keepCharacters) continue;
        // The name points at a string literal in the table, so the caller may keep it after the
        // return.
        if (!LoadSurfaceBitmap(bitmap.name, bitmap.slot, 0)) return bitmap.name;
    }
    return nullptr;
}

namespace {
int Failed(const char* name) {
    std::fprintf(stderr, "tobble: cannot load %s\n", name);
    return 0;
}
}  // namespace

int LoadGameAssets() {
    // A loose sheet that does not load is no failure: looseSheet is then false and BMP_CHARACTOR
    // is loaded from the table.
    const bool looseSheet = LoadSurfaceBitmap("charactor.bmp", SurfaceCharacters, 1) != 0;
    if (const char* failed = LoadGameBitmaps(looseSheet)) return Failed(failed);
    for (const AssetSlot& sound : Sounds)
        if (!LoadSound(sound.name, sound.slot)) return Failed(sound.name);
    return 1;
}
