#pragma once
// tobble --send FILE: sends one replay to the score board the settings name
// (board-url and board-name), registering the name first when there is no
// key for them yet, waits up to a minute for the board's verdict and prints
// it in a line on standard output:
//
//   verified: score S frames F hash H    (the board's re-run, as --verify prints it)
//   queued: <id> (not verified within a minute)
//   refused: <the board's reason>
//
// Exit 0 verified or queued, 1 refused, 2 no board in the settings or no
// network (the reason on standard error).
inline constexpr int ExitSendRefused = 1;
inline constexpr int ExitSendNoBoard = 2;
inline constexpr int SendVerdictWaitSeconds = 60;

int SendReplayFile(const char* path);
