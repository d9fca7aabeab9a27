#pragma once
// The contact sheet: every picture of the resource table on one image, over
// a checkerboard that shows where they are see-through, and mock screens
// that put the pieces together at the positions the game draws them, so
// that joins, digits and faces can be judged at a glance.
#include <string>

#include "tools/res/bmp_image.h"

// Builds the sheet from the current resource table (platform/resources.h).
// False, with a reason, when a picture is missing or unreadable.
bool MakeContactSheet(RgbPicture& sheet, std::string& error);
