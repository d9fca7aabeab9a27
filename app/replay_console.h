#pragma once
// Where the replay check's lines go: a console program's own output already;
// a Windows program without a console of its own attaches to the one it was
// started from (replay_console_windows.cpp), so `tobble.exe --verify` prints
// there as any command does.
void UseStartingConsole();
