/*
 * Leaves the window's size and full screen to the page.
 */
#include "app/platform_choices.h"

const bool WindowSizesAreOurs = false;
