/*
 * Keeps a drawing as one palette index per pixel and turns it into the bytes of a 4-bit BMP. Index
 * 0 stands for empty: a new canvas is filled with it and Paste skips it, so pictures can be
 * layered. EncodeBmp4 builds the complete file in memory for WriteFile, which reports failure to
 * its caller, whereas a bad palette aborts the program.
 */
#include "resources/pictures/canvas.h"

#include <cstdio>
#include <cstdlib>

namespace {
// A mistake in a generator's source: stop the build with the reason.
[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "tobble-pictures: %s\n", why);
    std::abort();
}
}  // namespace

Canvas::Canvas(int width, int height, std::vector<Rgb> palette)
    : width_(width),
      height_(height),
      palette_(std::move(palette)),
      pixels_(static_cast<size_t>(width * height), 0) {
    // Checks palette_, since the parameter has already been moved from; 16 entries are all that a
    // 4-bit index can reach.
    if (palette_.empty() || palette_.size() > 16) Fail("a palette has 1 to 16 colours");
    const Rgb& k = palette_[0];
    if (k.r || k.g || k.b) Fail("palette entry 0 must be pure black");
}

// right and bottom are exclusive: left 2 and right 5 fill columns 2, 3 and 4.
void Canvas::FillRect(int left, int top, int right, int bottom, uint8_t index) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Set(x, y, index);
}

void Canvas::Paste(const Canvas& from, int fromX, int fromY, int width, int height, int x, int y) {
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            uint8_t v = from.At(fromX + i, fromY + j);
            if (v) Set(x + i, y + j, v);
        }
}

namespace {
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}
}  // namespace

std::vector<uint8_t> EncodeBmp4(const Canvas& canvas) {
    const int w = canvas.Width(), h = canvas.Height();
    // Rounds each row up to whole 32-bit words: 10 pixels take 40 bits, (40 + 31) / 32 gives 2, so
    // 8 bytes.
    const uint32_t stride = ((static_cast<uint32_t>(w) * 4 + 31) / 32) * 4;
    const uint32_t paletteBytes = 16 * 4;
    const uint32_t offset = 14 + 40 + paletteBytes;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(h);
    std::vector<uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);  // BITMAPINFOHEADER
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));  // positive: rows bottom-up
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 16);
    Put32(out, 0);
    for (size_t i = 0; i < 16; ++i) {
        Rgb c = i < canvas.Palette().size() ? canvas.Palette()[i] : Rgb{0, 0, 0};
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x) {
            // Two pixels share a byte, the left one in the high half: indices 3 and 10 give 0x3A.
            uint8_t v = canvas.At(x, y) & 0x0f;
            row[x / 2] |= (x % 2 == 0) ? static_cast<uint8_t>(v << 4) : v;
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that it runs even after a short write; buffered bytes may fail only
    // here.
    return std::fclose(f) == 0 && ok;
}
