#pragma once
// Denormal floats are slow on x86 and inaudible: the audio callback flushes
// them to zero on its own thread. Does nothing on other processors.
void FlushDenormalsOnThisThread();
