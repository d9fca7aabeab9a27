/*
 * Turns bitmap bytes, from a resource or a loose file, into a surface handed to the caller: the
 * header check fills a BitmapShape, which then sizes the surface and steers the pixel decoding.
 */
#include "graphics/bitmap_load.h"

#include <new>
#include <string>
#include <vector>

#include "graphics/bitmap_check.h"
#include "graphics/bitmap_decode.h"
#include "graphics/display_state.h"
#include "graphics/sdl_surfaces.h"
#include "platform/file_read.h"
#include "platform/paths.h"
#include "platform/resources.h"

namespace {
// Decoded once, at load, straight into the display's format.
DisplaySurface* Decode(const unsigned char* data, size_t size, const BitmapShape& shape) {
    uint32_t* pixels = nullptr;
    size_t pitch = 0;
    DisplaySurface* picture = CreateServicePicture(shape.width, shape.height, &pixels, &pitch);
    if (!picture) return nullptr;
    // Decoding can stop midway, for example at a colour index past the palette, so the partly
    // written picture is released rather than returned.
    if (DecodeBitmapPixels(data, size, shape, pixels, pitch)) return picture;
    ReleaseServiceSurface(picture);
    return nullptr;
}

DisplaySurface* LoadLooseBitmap(const char* name) {
    const std::string path =
        IsAbsolutePath(name) ? std::string(name) : JoinPath(BitmapFolder(), name);
    std::vector<unsigned char> bytes;
    if (ReadWholeFile(path.c_str(), MaxLooseBitmapBytes, &bytes) != FileRead::Done) return nullptr;
    BitmapShape shape{};
    if (!BitmapLooksSound(bytes.data(), bytes.size(), &shape)) return nullptr;
    // The byte limit does not bound the dimensions: a 1-bit 3000 x 3000 picture has 376 x 3000 =
    // 1,128,000 pixel bytes, under the 1,229,962 allowed, yet would decode to 36 MB.
    if (shape.width > MaxLooseBitmapWidth || shape.height > MaxLooseBitmapHeight) return nullptr;
    return Decode(bytes.data(), bytes.size(), shape);
}
}  // namespace

// The loose-file size limits are not applied here.
DisplaySurface* DecodeBitmapBytes(const unsigned char* data, size_t size) {
    BitmapShape shape{};
    return BitmapLooksSound(data, size, &shape) ? Decode(data, size, shape) : nullptr;
}

DisplaySurface* LoadBitmapPicture(const char* name, int fromFile) {
    if (!name) return nullptr;
    try {
        if (fromFile) return LoadLooseBitmap(name);
        ResourceSpan resource = FindResource(kResourceBitmap, name);
        return resource.data ? DecodeBitmapBytes(resource.data, resource.size) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;  // a picture that does not fit in memory is one that failed to load
    }
}
