#pragma once
// Starting another program: the desktop's volume control. Programs are taken
// from a fixed list and started with fixed arguments, never through a shell.
// POSIX (launch_posix.cpp): the first desktop volume control found on PATH.
// Windows (launch_windows.cpp): the volume mixer in the system folder,
// SndVol.exe, or Sndvol32.exe where that is all there is.

// Starts the first volume control of the list found in an absolute folder of
// PATH, by exactly the path found; 1 when one was started, else 0. The game
// never waits for it: each program started is reaped as soon as it ends.
int LaunchVolumeControl();
