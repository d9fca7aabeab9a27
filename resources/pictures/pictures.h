#pragma once
// Every built-in picture, drawn from scratch. Each function is deterministic.
#include "resources/pictures/canvas.h"

Canvas MakeCharacterSheet();       // BMP_CHARACTOR
Canvas MakeEscapeLegend();         // BMP_ESCAPE
Canvas MakeTitle();                // BMP_TITLE
Canvas MakeMakerLogo();            // BMP_ROGO
Canvas MakeBackground(int round);  // BMP_BACK1..3, round 0..2
Canvas MakeChain();                // BMP_CHAINE
Canvas MakeSealSheet();            // BMP_TOBBLE
Canvas MakeGuestSheet();           // BMP_AME
Canvas MakeDart();                 // BMP_DART
Canvas MakeTextSheet();            // BMP_TEXT
Canvas MakeDrops(bool tears);      // BMP_BLOOD1 (red), BMP_BLOOD2 (tears)
Canvas MakeReplayMark();           // BMP_REPLAY
Canvas MakeIcon();                 // the window icon
Canvas MakeIconAt(int size);  // the same drawn at size x size, for the program icon's small sizes
