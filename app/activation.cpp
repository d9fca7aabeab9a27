#include "app/activation.h"

#include "input/keys.h"

int32_t AppActive = 0;

void ActivateApp() {
    if (AppActive != 0) return;
    AppActive = 1;
    ClearKeys();  // no key stays stuck down across a switch of windows
}

void DeactivateApp() {
    if (AppActive == 1) AppActive = 0;
}
