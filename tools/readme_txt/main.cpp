// tobble-readme-txt: the Windows zip's README.txt, from its template and the
// README's player notes (tools/readme_txt/player_notes.h).
//
//   tobble-readme-txt <README.md> <README.txt.in> <version> <README.txt>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/readme_txt/player_notes.h"

namespace {
// Binary mode keeps the line ends as they are in the file. On failure the text is left alone.
bool ReadText(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}
}  // namespace

// Exits with 2 for a wrong argument count and 1 when reading, extracting or writing fails.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: tobble-readme-txt <README.md> <README.txt.in> <version> "
                     "<README.txt>\n");
        return 2;
    }
    std::string readme, templ, notes, why;
    if (!ReadText(argv[1], &readme) || !ReadText(argv[2], &templ)) {
        std::fprintf(stderr, "tobble-readme-txt: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    // Runs before the output is opened, so a README without usable notes leaves an earlier
    // README.txt untouched.
    if (!PlayerNotesText(readme, &notes, &why)) {
        std::fprintf(stderr, "tobble-readme-txt: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    const std::string text = FillReadmeTemplate(templ, argv[3], notes);
    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the check after it catches a late write error as well
    // as a failed open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "tobble-readme-txt: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
