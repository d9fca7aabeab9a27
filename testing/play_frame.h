#pragma once
// A play frame's worth of drawing, as the game composes it: the background,
// three lanes of chain, head and body, three darts with their points, the
// round score, 200 drops and the frame counter. Shared by the allocation
// test and the benchmark; the pictures are stand-ins of the real sizes.

// Opens a headless display and fills the slots the frame draws from; false on failure.
bool SetUpPlayFrame();
// Composes frame number `frame` on the back buffer (positions move with it).
void ComposePlayFrame(int frame);
