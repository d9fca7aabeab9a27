// tobble-shots: pictures of every scene, made headless with the game's own
// records and drawing code (tools/scenes).
//
//   tobble-shots <output folder>
//
// Each scene's back buffer is written as "<folder>/<scene>.bmp".
#include <cstdio>
#include <string>

#include "graphics/frame_capture.h"
#include "tools/scenes/scenes.h"

namespace {
std::string folder;
int failures = 0;

void Shot(const char* name) {
    const std::string path = folder + "/" + name + ".bmp";
    if (!CaptureBackBuffer(path.c_str())) {
        std::fprintf(stderr, "tobble-shots: cannot write %s\n", path.c_str());
        ++failures;
        return;
    }
    std::printf("%s\n", path.c_str());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tobble-shots <output folder>\n");
        return 2;
    }
    folder = argv[1];
    if (!ShowEveryScene("tobble-shots", Shot)) return 1;
    return failures ? 1 : 0;
}
