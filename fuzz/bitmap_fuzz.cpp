// Feeds arbitrary bytes to the bitmap reader: the header check, our decoder,
// and the copy onto a table surface must never crash, leak or read or write
// outside their bytes; a decoding that succeeds writes every pixel of the
// picture, each an RGB value, and nothing beside the rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/bitmap_check.h"
#include "graphics/bitmap_decode.h"
#include "graphics/bitmap_load.h"
#include "graphics/sdl_surfaces.h"

namespace {
constexpr uint32_t Unwritten = 0xFF000000u;  // no RGB value has the top byte set

void CheckDecoding(const uint8_t* data, size_t size, const BitmapShape& shape) {
    // One spare pixel a row, which must stay as it was.
    const size_t pitch = static_cast<size_t>(shape.width) + 1;
    std::vector<uint32_t> pixels(pitch * static_cast<size_t>(shape.height), Unwritten);
    if (!DecodeBitmapPixels(data, size, shape, pixels.data(), pitch)) return;
    for (int32_t y = 0; y < shape.height; ++y) {
        const uint32_t* row = pixels.data() + pitch * static_cast<size_t>(y);
        for (int32_t x = 0; x < shape.width; ++x)
            if (row[x] & Unwritten) std::abort();
        if (row[shape.width] != Unwritten) std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BitmapShape shape{};
    // Large pictures are valid but only slow the fuzzer down.
    if (BitmapLooksSound(data, size, &shape) && size_t{1} * shape.width * shape.height <= 1 << 20)
        CheckDecoding(data, size, shape);
    DisplaySurface* picture = DecodeBitmapBytes(data, size);
    if (!picture) return 0;
    DisplaySurface* slot = CreateServiceSurface(80, 80, true);
    CopyBitmapOnto(slot, picture, 1);
    ReleaseServiceSurface(slot);
    ReleaseServiceSurface(picture);
    return 0;
}
