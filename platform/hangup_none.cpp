// No hang-up signal here: nothing to pass on.
#include "platform/hangup.h"

void TreatHangupAsTermination() {}
