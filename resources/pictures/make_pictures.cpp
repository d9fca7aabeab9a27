// tobble-pictures: draws every built-in picture into a folder.
//
//   tobble-pictures <output folder>
//
// Writes BMP_*.bmp, icon.bmp and the program icon's drawn sizes icon16.bmp,
// icon24.bmp and icon48.bmp; the same sources always give the same bytes.
#include <cstdio>
#include <functional>
#include <string>

#include "resources/pictures/pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-pictures <output folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::pair<const char*, std::function<Canvas()>> pictures[] = {
        {"BMP_CHARACTOR", MakeCharacterSheet},
        {"BMP_ESCAPE", MakeEscapeLegend},
        {"BMP_TITLE", MakeTitle},
        {"BMP_ROGO", MakeMakerLogo},
        {"BMP_BACK1", [] { return MakeBackground(0); }},
        {"BMP_BACK2", [] { return MakeBackground(1); }},
        {"BMP_BACK3", [] { return MakeBackground(2); }},
        {"BMP_CHAINE", MakeChain},
        {"BMP_TOBBLE", MakeSealSheet},
        {"BMP_AME", MakeGuestSheet},
        {"BMP_DART", MakeDart},
        {"BMP_TEXT", MakeTextSheet},
        {"BMP_BLOOD1", [] { return MakeDrops(false); }},
        {"BMP_BLOOD2", [] { return MakeDrops(true); }},
        {"BMP_REPLAY", MakeReplayMark},
        {"icon", MakeIcon},
        // Drawn for the Windows program icon's sizes that are no whole
        // multiple of 32 (the others are the 32 x 32 picture enlarged).
        {"icon16", [] { return MakeIconAt(16); }},
        {"icon24", [] { return MakeIconAt(24); }},
        {"icon48", [] { return MakeIconAt(48); }},
    };
    for (const auto& [name, make] : pictures) {
        const std::string path = dir + "/" + name + ".bmp";
        if (!WriteFile(path, EncodeBmp4(make()))) {
            std::fprintf(stderr, "tobble-pictures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
