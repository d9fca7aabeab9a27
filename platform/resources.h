#pragma once
// The resources built into the executable: every picture, sound, the wave
// table and the song, looked up by type and name. Names and types compare
// without regard to case, as the game asks for "WAVE_HiClose" while the
// table holds "WAVE_HICLOSE".
#include <cstddef>

// Resource types used by the game.
inline constexpr const char* ResourceBitmap = "BITMAP";
inline constexpr const char* ResourceWave = "WAVE";
inline constexpr const char* ResourceSong = "TUK";
inline constexpr const char* ResourceIcon = "ICON";

struct ResourceEntry {
    const char* type;
    const char* name;
    const unsigned char* data;
    size_t size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    size_t count;
};

struct ResourceSpan {
    const unsigned char* data;  // null when the resource is missing
    size_t size;
};

// Which table FindResource searches: the build's table at start-up, or a test's own.
void SetResourceTable(ResourceTable table);
ResourceTable GetResourceTable();
// The resource of that type and name, or {nullptr, 0}.
ResourceSpan FindResource(const char* type, const char* name);
