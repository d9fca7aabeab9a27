#pragma once
// Starting another program: the desktop's volume control. Programs are taken
// from a fixed list and started with fixed arguments, never through a shell.

// Starts the first installed volume control of the list; 1 when one was started, else 0.
int LaunchVolumeControl();
