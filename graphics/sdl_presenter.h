#pragma once
// The presentation of the back buffer in the window through SDL, on one of
// two paths: the window's own surface (the back buffer is a part of it, shown
// as it is, or memory of its own enlarged into it) or a renderer (the back
// buffer uploaded into a texture, or composed in its locked memory, and
// enlarged onto the window). A presenter takes the first where it can and
// moves to the second for good when the window's surface cannot serve. On the
// first only what differs from the frame shown is sent to the window.
#include <cstdint>

#include "graphics/presentation_scale.h"
#include "graphics/shown_frame.h"
#include "platform/window_handle.h"

struct DisplaySurface;

// OpenPresenter takes the window's own surface to compose in
// or, where that cannot be, makes a renderer for the window; 0 on failure.
int OpenPresenter(WindowHandle window);
// Presenters opened from now on go through the renderer (the way a scaled
// presentation takes); off by default. For tests and measuring.
void SetServicePresentThroughRenderer(bool on);
// Called as each presentation reaches the window, while the window's surface
// holds what is shown, with the areas of it (window pixels) that were sent;
// none when nothing differed (null: no observer). For tests.
using ShownObserver = void (*)(const Rect* areas, int count);
void SetServiceShownObserver(ShownObserver observer);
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
// Shows the back buffer, and the menu bar, where the layout puts them,
// enlarged pixel for pixel; the rest of the output is black. whole: the whole
// window is sent; otherwise, where it can, only what differs from the frame
// shown (kept in shown, where every write to the back buffer is noted).
void PresentServiceFrame(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                         ShownFrame* shown, bool whole);
// Does all of PresentServiceFrame (not whole) but the hand-over to the
// window system: the frame is compared with the one shown and enlarged into
// the window's surface, so that the PresentServiceFrame that follows (at the
// slot's deadline) only hands it over. Anything in between that writes the
// back buffer, changes the layout, the window or the bar, or presents, has
// the frame sent whole instead. Through the renderer it does nothing.
void PrepareServiceFrame(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                         ShownFrame* shown);
// Same, always whole, with a picture of width x height on top at (overlayX,
// overlayY) of the back buffer, in display pixels, enlarged with it; values
// 0xFF000000 and above are left out and what lies outside the back buffer is
// cut off. The presentation after it is whole too.
void PresentServiceOverlay(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                           ShownFrame* shown, bool whole, const uint32_t* pixels, int overlayX,
                           int overlayY, int width, int height);
