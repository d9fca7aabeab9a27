#pragma once
// The presenter's state and the operations its files share: private to
// sdl_presenter.cpp, sdl_presenter_ready.cpp and sdl_presenter_renderer.cpp.
#include <SDL.h>

#include <vector>

#include "graphics/enlarge.h"
#include "graphics/presentation_scale.h"
#include "graphics/sdl_surface_record.h"
#include "graphics/shown_frame.h"

// The presentation of the back buffer in the window, through SDL.
//
// SDL's software renderer with the window framebuffer unaccelerated: under an
// X server without a GPU, upload, copy and present of the 640 x 480 frame
// take about 0.5 ms this way and about 1.9 ms through the default OpenGL
// renderer (which also costs some 100 MB), and a frame this small gains
// nothing from a GPU on a real desktop either. Both are defaults only:
// SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still
// win. No vsync: the frame pacing sets the rate.
//
// The renderer is not needed at all where the window's surface has the
// frame's format. Unscaled, the back buffer is the part of the window's own
// surface below the menu bar, so a frame is composed where the window system
// reads it and presenting is that system's copy alone. Enlarged (2x to 4x, a
// maximised window, full screen), the back buffer has memory of its own and
// each presentation enlarges into the window's surface only what differs from
// the frame shown. Either way only those areas are sent to the window system
// (SDL_UpdateWindowSurfaceRects), a few rectangles a frame in play and none
// on the title; the whole window goes after anything that moves or covers the
// picture (a new layout or surface, the menu bar, an overlay, a repaint).
//
// So the presenter is on one of two paths. The window-surface path draws in
// the window's own surface and sends what changed; the renderer path uploads
// the back buffer into a streaming texture (or composes in the texture's
// locked memory) and copies it, enlarged, to the window, whole every time. A
// presenter starts on the first where it can and moves to the second for good
// when the window's surface cannot serve, or SDL_RENDER_DRIVER asks for
// another renderer; every entry point below asks which path it is on.

struct FrameTextureHooks;

namespace presenter_parts {
struct Presenter {
    SDL_Renderer* renderer;
    SDL_Texture* frame;
    SDL_Texture* overlay;
    SDL_Texture* menuBar;
    DisplaySurface* frameBuffer;  // the back buffer when it lives in the window or the texture
    int width, height;
    int menuWidth, menuHeight;
    // Without a renderer the window's own surface is drawn in: the back buffer
    // is a part of it (unscaled) or has memory of its own enlarged into it.
    SDL_Window* window;
    SDL_Surface* windowSurface;
    int originX, originY;              // where the back buffer lies in it
    Rect barAt;                        // where the menu bar is drawn in it
    bool laidOut;                      // the surface around the back buffer is drawn
    bool wholeNext;                    // the next presentation sends the whole window
    PresentationLayout shownLayout;    // the layout of the last presentation
    std::vector<uint32_t> menuPixels;  // the menu bar, drawn again into a new surface
    std::vector<uint32_t> kept;        // pixels put aside while an overlay or a move covers them
    Rect areas[ShownAreaCapacity];     // what a presentation sends, in back buffer pixels
    Rect sentAreas[ShownAreaCapacity];
    SDL_Rect sent[ShownAreaCapacity];
    // A frame made ready before its deadline: compared and enlarged into the
    // window's surface, only its hand-over left (sent[] or the whole window).
    bool readying;  // a presentation under way stops short of the hand-over
    struct Ready {
        bool waiting;
        bool whole;
        int count;  // of sent[] and sentAreas[]
        const DisplaySurface* backBuffer;
        SDL_Surface* surface;
        int windowWidth, windowHeight;
    } ready;
};
extern Presenter presenter;
extern const FrameTextureHooks* frameHooks;

// Told of what a presentation sent (sdl_presenter.cpp).
void Shown(const Rect* areas, int count);
void ShownWhole(int w, int h);

// The frame made ready and its hand-over (sdl_presenter_ready.cpp).
// Hands the window's surface over: whole, or the first count of sent[].
// False when SDL has let the surface go: nothing was sent.
bool HandOver(bool whole, int count);
// Hands over what a presentation found to send, or keeps it in
// presenter.ready while presenter.readying; on failure the frame shown is
// forgotten. False as HandOver.
bool HandOverOrKeep(const DisplaySurface* backBuffer, ShownFrame* shown, bool whole, int count);
// At any presentation while a frame is made ready: true when this is its
// plain presentation (no overlay, not whole) and only the hand-over was left,
// now done; otherwise *whole is set, as what was made ready never reached the
// window. Nothing is made ready afterwards.
bool HandOverReady(const DisplaySurface* backBuffer, const PresentationLayout& layout,
                   ShownFrame* shown, bool plain, bool* whole);

// The renderer path (sdl_presenter_renderer.cpp).
int LockFrame(void** pixels, int* pitch);
void UnlockFrame();
bool KeepsTextureMemory(SDL_Renderer* renderer);
void ClearAround(const PresentationLayout& layout, bool barDrawn);
void ComposeWindow(const DisplaySurface* backBuffer, const PresentationLayout& layout);
void DrawMenuBar(const PresentationLayout& layout);
SDL_Rect UploadOverlay(const uint32_t* pixels, int x, int y, int width, int height);
void MoveBackBufferOut();
void RelockFrame(const DisplaySurface* backBuffer);
}  // namespace presenter_parts
