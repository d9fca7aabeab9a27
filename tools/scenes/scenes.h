#pragma once
// Every scene of the game, made headless with the game's own records and
// drawing code.
//
// Each scene is arranged by writing the game's records (lanes, darts,
// scores, scene flow), then composed with the same calls the frame loop
// makes on a window-less back buffer. Nothing is read from or written to the
// current folder: the best-score file and the love marker are left alone,
// and the random numbers run from a fixed clock, so the scenes come out the
// same every time and in every tool that shows them.

// Called once a scene's frame is on the back buffer, with the scene's name
// ("logo", "title", "play-hanging", ... "pause").
using SceneShot = void (*)(const char* name);

// Arranges and composes every scene in turn, calling shot after each. The
// tool's name prefixes any message on standard error; false when there is
// no back buffer or a built-in picture does not load.
bool ShowEveryScene(const char* tool, SceneShot shot);
