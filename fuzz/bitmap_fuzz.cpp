// Feeds arbitrary bytes to the loose-bitmap reader: the header check, SDL's
// decoder, the conversion and the copy onto a table surface must never crash,
// leak or read outside the bytes.
#include <cstddef>
#include <cstdint>

#include "graphics/bitmap_load.h"
#include "graphics/display_service.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DisplaySurface* picture = DecodeBitmapBytes(data, size);
    if (!picture) return 0;
    DisplaySurface* slot = CreateServiceSurface(80, 80, true);
    CopyBitmapOnto(slot, picture, 1);
    ReleaseServiceSurface(slot);
    ReleaseServiceSurface(picture);
    return 0;
}
