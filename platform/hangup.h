#pragma once
// A hang-up (SIGHUP: the terminal the game was started from is closed) ends
// the game as a termination does: SDL turns SIGINT and SIGTERM into a quit,
// which the game answers as its close box, so a save under way is finished
// and nothing is left behind. POSIX: hangup_posix.cpp; elsewhere there is no
// such signal (hangup_none.cpp).

// Sends every later hang-up on as SIGTERM, to whatever handles that when it
// comes; a hang-up ignored from the start (nohup) stays ignored.
void TreatHangupAsTermination();
