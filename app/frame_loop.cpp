#include "app/frame_loop.h"

// Placeholder until the frame loop lands.
FrameClock frameClock{};
FpsCounter fpsCounter{};
void InitFrameLoop() {}
int RunGame(WindowHandle) { return 0; }
int RunFrames() { return 0; }
int PauseScreen() { return 0; }
int WaitForNextFrame() { return 0; }
int PumpMessages() { return 0; }
int CountFps() { return 0; }
void RequestReset(int) {}
int IsResetRequested() { return 0; }
