#pragma once
// The contact sheet: every picture of the resource table on one image, over
// a checkerboard that shows where they are see-through, and eight of the
// game's own scenes (tools/scenes) that put the pieces together, so that
// joins, digits and faces can be judged at a glance.
#include <string>

#include "tools/res/bmp_image.h"

// Builds the sheet from the built-in resource table. False, with a reason,
// when a picture is missing or unreadable or a scene cannot be composed.
bool MakeContactSheet(RgbPicture& sheet, std::string& error);
