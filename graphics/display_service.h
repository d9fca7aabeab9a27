#pragma once
// The display service: off-screen surfaces in one 32-bit format (0x00RRGGBB,
// black is pixel value 0), exact-size copies with a source colour key of 0,
// colour fills, pixel access, bitmap decoding, and the presentation of the
// back buffer in the window. This is the only graphics file that sees SDL;
// the rest of the module talks to it through these free functions.
//
// Rectangles are in display pixels. Copies and fills refuse (return non-zero,
// draw nothing) a rectangle that is empty, inverted or not wholly inside its
// surface; surfaces are never lost here.
#include <cstddef>
#include <cstdint>

#include "graphics/presentation_scale.h"
#include "graphics/rect.h"
#include "graphics/surface_table.h"
#include "platform/window_handle.h"

// Surfaces. keyed: copies from the surface leave out pixel value 0.
DisplaySurface* CreateServiceSurface(int width, int height, bool keyed);
void ReleaseServiceSurface(DisplaySurface* surface);
int ServiceSurfaceWidth(const DisplaySurface* surface);
int ServiceSurfaceHeight(const DisplaySurface* surface);
// Keyed surfaces made from now on keep their runs of pixels other than 0,
// row by row (on by default): a copy of a mostly transparent sprite, or of
// one part of a sheet, reads and writes only those runs. Off, keyed copies
// test every pixel.
void SetServiceRunLengthKeys(bool on);

// Does now, at load, what the first copy from source onto target would do
// inside a frame: build the copy's mapping and, for a keyed surface, find its
// runs again. Every write to a surface calls for it before the surface is
// copied again. target's pixels are left as they were.
void PrepareServiceCopies(DisplaySurface* source, DisplaySurface* target);

// Lost-surface queries; memory is never taken away from an SDL surface.
bool ServiceSurfaceIsLost(const DisplaySurface* surface);
int RestoreServiceSurface(DisplaySurface* surface);

// Blits: 0 on success, non-zero when refused. A copy has destination and
// area of the same size and is keyed exactly when the source surface is.
int ServiceCopy(DisplaySurface* target, Rect destination, DisplaySurface* source, Rect area);
// The same copy with every pixel taken, the key left out; refuses what ServiceCopy refuses.
int ServicePlainCopy(DisplaySurface* target, Rect destination, DisplaySurface* source, Rect area);
int ServiceColourFill(DisplaySurface* target, Rect area, uint32_t value);

// The surface's pixel value for an RGB colour (exact; black is 0).
uint32_t ServiceMapRgb(const DisplaySurface* surface, uint8_t red, uint8_t green, uint8_t blue);
// One pixel's value; 0 outside the surface.
uint32_t ServiceReadPixel(const DisplaySurface* surface, int x, int y);
// The surface's rows to read in place, *pitch values apart; false for a
// surface whose pixels cannot be read without a lock (run-length encoded).
bool ServiceSurfaceRows(const DisplaySurface* surface, const uint32_t** pixels, size_t* pitch);

// A surface of width x height for a picture that the caller writes at once
// into *pixels: rows of 0x00RRGGBB values, *pitch values apart. Unkeyed;
// null when it cannot be made.
DisplaySurface* CreateServicePicture(int width, int height, uint32_t** pixels, size_t* pitch);
// Copies the whole of picture onto target's top-left corner, each pixel
// magnification x magnification; what lies outside target is cut off.
void CopyBitmapOnto(DisplaySurface* target, DisplaySurface* picture, int magnification);
// Writes the surface as a 24-bit BMP; 0 on success.
int SaveServiceSurface(const DisplaySurface* surface, const char* path);

// Why the last SDL call that failed did, in SDL's words ("" when it gave none).
const char* ServiceErrorText();

// Presentation. OpenPresenter takes the window's own surface to compose in
// or, where that cannot be, makes a renderer for the window; 0 on failure.
int OpenPresenter(WindowHandle window);
// Presenters opened from now on go through the renderer (the way a scaled
// presentation takes); off by default. For tests and measuring.
void SetServicePresentThroughRenderer(bool on);
// Called as each presentation reaches the window, while the window's surface
// holds exactly what is shown (null: none). For tests.
void SetServiceShownObserver(void (*observer)());
// The textures the back buffer and the overlays are uploaded into, width x
// height display pixels each; 0 on failure.
int CreatePresenterTextures(int width, int height);
// The back buffer in the window's own surface, or in the frame texture's own
// memory, which stays locked between presentations: a frame is composed where
// it is read, so presenting uploads nothing. Through the renderer, where it
// may hand out other memory at a lock, or a lock fails or moves later, the
// back buffer has memory of its own instead, uploaded at each presentation.
// Null when none can be made.
DisplaySurface* CreatePresenterBackBuffer();
void ClosePresenter();
bool PresenterIsOpen();
// True while the back buffer is the frame texture's locked memory; false once
// it has memory of its own that each presentation uploads.
bool PresenterComposesInTexture();

// For tests: stand-ins for locking and unlocking the frame texture (texture is
// the SDL texture), to play a renderer whose locks fail or hand out other
// memory. Null restores SDL's own.
struct FrameTextureHooks {
    int (*lock)(void* texture, void** pixels, int* pitch);  // 0 on success
    void (*unlock)(void* texture);
};
void SetFrameTextureHooks(const FrameTextureHooks* hooks);
// A 0x00RRGGBB picture shown on the layout's bar on every presentation.
void SetPresenterMenuBar(const uint32_t* pixels, int width, int height);
// Uploads the back buffer and shows it, and the menu bar, where the layout
// puts them, enlarged pixel for pixel; the rest of the output is black.
void PresentServiceFrame(const DisplaySurface* backBuffer, const PresentationLayout& layout);
// Same, with a picture of width x height on top at (overlayX, overlayY) of the
// back buffer, in display pixels, enlarged with it; values 0xFF000000 and
// above are left out and what lies outside the back buffer is cut off.
void PresentServiceOverlay(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                           const uint32_t* pixels, int overlayX, int overlayY, int width,
                           int height);
