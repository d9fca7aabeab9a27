#pragma once
// How the sender runs, one file per kind of platform: on the desktop a
// thread of its own that sleeps until its next step is due or the game wakes
// it (sender_run_desktop.cpp); in the browser a step from the frame loop
// when one is due (sender_run_web.cpp).
#include "online/sender.h"

// SenderBegin, then the sender runs. Never called while it runs.
void StartSender(const SenderSetup& setup);
// Something was asked in the mailbox: the sender looks at once.
void WakeSender();
// Once a frame from BoardPoll (the browser's sender steps here).
void PollSender();
// Ends the sender: the exchange in flight is cancelled, nothing is waited
// for but the cancel. Does nothing when it does not run.
void StopSender();
