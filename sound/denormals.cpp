#include "sound/denormals.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>

void FlushDenormalsOnThisThread() {
    // FTZ (bit 15) and DAZ (bit 6) of MXCSR.
    _mm_setcsr(_mm_getcsr() | 0x8040u);
}
#else
void FlushDenormalsOnThisThread() {}
#endif
