#include "graphics/bitmap_decode.h"

namespace {
uint32_t Read16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
uint32_t Read32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red << 16 | green << 8 | blue;
}

struct Palette {
    uint32_t colours[256];
    uint32_t count;
};

Palette ReadPalette(const unsigned char* data, const BitmapShape& shape) {
    Palette palette{};
    palette.count = shape.paletteColours;
    const unsigned char* entry = data + shape.paletteOffset;
    for (uint32_t i = 0; i < palette.count; ++i, entry += shape.paletteEntry)
        palette.colours[i] = Rgb(entry[2], entry[1], entry[0]);  // stored blue, green, red
    return palette;
}

// One field of a 16- or 32-bit pixel.
struct Field {
    int shift;
    int bits;
    uint32_t mask;
};

Field MakeField(uint32_t mask) {
    Field field{0, 0, mask};
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++field.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++field.bits;
    }
    return field;
}

// The field's value scaled to 0-255 and rounded down, so the largest value
// of any width is 255.
uint32_t Take(uint32_t pixel, const Field& field) {
    if (field.bits == 0) return 0;
    const uint64_t value = (pixel & field.mask) >> field.shift;
    const uint64_t largest = (uint64_t{1} << field.bits) - 1;
    return static_cast<uint32_t>(value * 255 / largest);
}

// One row of 1-, 4- or 8-bit colour indices, the leftmost pixel in a byte's
// top bits; false at an index past the palette. A byte at a time with the bit
// depth fixed, so a 640 x 480 background decodes in a few instructions a
// pixel rather than a few dozen.
template <int Bits>
bool DecodeIndexedRow(const unsigned char* row, int32_t width, const Palette& palette,
                      uint32_t* out) {
    constexpr int PerByte = 8 / Bits;
    constexpr uint32_t Mask = (1u << Bits) - 1;
    const bool everyIndexNamed = palette.count > Mask;
    int32_t x = 0;
    for (; x + PerByte <= width; ++row) {
        const uint32_t byte = *row;
        for (int i = 0; i < PerByte; ++i, ++x) {
            const uint32_t index = byte >> (8 - Bits * (i + 1)) & Mask;
            if (!everyIndexNamed && index >= palette.count) return false;
            out[x] = palette.colours[index];
        }
    }
    for (int i = 0; x < width; ++i, ++x) {
        const uint32_t index = static_cast<uint32_t>(*row) >> (8 - Bits * (i + 1)) & Mask;
        if (!everyIndexNamed && index >= palette.count) return false;
        out[x] = palette.colours[index];
    }
    return true;
}

bool DecodeIndexedRowOf(int bits, const unsigned char* row, int32_t width, const Palette& palette,
                        uint32_t* out) {
    switch (bits) {
        case 1:
            return DecodeIndexedRow<1>(row, width, palette, out);
        case 4:
            return DecodeIndexedRow<4>(row, width, palette, out);
        default:
            return DecodeIndexedRow<8>(row, width, palette, out);
    }
}

bool DecodePlain(const unsigned char* data, const BitmapShape& shape, uint32_t* pixels,
                 size_t pitch) {
    const Palette palette = shape.bitsPerPixel <= 8 ? ReadPalette(data, shape) : Palette{};
    const Field red = MakeField(shape.masks[0]), green = MakeField(shape.masks[1]),
                blue = MakeField(shape.masks[2]);
    const int bits = shape.bitsPerPixel;
    const size_t rowBytes = (static_cast<size_t>(shape.width) * bits + 31) / 32 * 4;
    for (int32_t r = 0; r < shape.height; ++r) {
        const unsigned char* row = data + shape.pixelOffset + rowBytes * static_cast<size_t>(r);
        const int32_t y = shape.topDown ? r : shape.height - 1 - r;
        uint32_t* out = pixels + pitch * static_cast<size_t>(y);
        if (bits <= 8) {
            if (!DecodeIndexedRowOf(bits, row, shape.width, palette, out)) return false;
            continue;
        }
        for (int32_t x = 0; x < shape.width; ++x) {
            if (bits == 24) {
                const unsigned char* p = row + 3 * static_cast<size_t>(x);
                out[x] = Rgb(p[2], p[1], p[0]);
                continue;
            }
            const uint32_t p = bits == 16 ? Read16(row + 2 * static_cast<size_t>(x))
                                          : Read32(row + 4 * static_cast<size_t>(x));
            out[x] = Rgb(Take(p, red), Take(p, green), Take(p, blue));
        }
    }
    return true;
}

// Run-length codes, bottom row first: a count and a colour (two alternating
// nibbles at 4 bits); or 0 and an escape: 0 ends the row, 1 the picture, 2
// moves right and up by the next two bytes, and 3 or more is a run of that
// many literal colours, padded to a whole 16-bit word.
class RunLengthReader {
  public:
    RunLengthReader(const unsigned char* data, size_t size, const BitmapShape& shape,
                    uint32_t* pixels, size_t pitch)
        : at_(data + shape.pixelOffset),
          end_(data + size),
          shape_(shape),
          palette_(ReadPalette(data, shape)),
          pixels_(pixels),
          pitch_(pitch) {}

    bool Decode() {
        for (int32_t y = 0; y < shape_.height; ++y)
            for (int32_t x = 0; x < shape_.width; ++x) Row(y)[x] = palette_.colours[0];
        const bool nibbles = shape_.coding == BitmapRunLength4;
        for (;;) {
            uint32_t count, value;
            if (!Next(&count) || !Next(&value)) return false;
            if (count > 0) {
                for (uint32_t i = 0; i < count; ++i)
                    if (!Put(nibbles ? (i % 2 ? value & 15 : value >> 4) : value)) return false;
                continue;
            }
            if (value == 0) {
                x_ = 0;
                Up(1);
            } else if (value == 1) {
                return true;
            } else if (value == 2) {
                uint32_t right, up;
                if (!Next(&right) || !Next(&up)) return false;
                x_ = x_ + right < Width() ? x_ + right : Width();
                Up(up);
            } else if (!Literal(value, nibbles)) {
                return false;
            }
        }
    }

  private:
    bool Next(uint32_t* value) {
        if (at_ >= end_) return false;
        *value = *at_++;
        return true;
    }
    uint32_t* Row(int32_t y) { return pixels_ + pitch_ * static_cast<size_t>(y); }
    uint32_t Width() const { return static_cast<uint32_t>(shape_.width); }
    // Past the top row nothing more is drawn; the cursor stays there.
    void Up(uint32_t rows) {
        const uint32_t left = static_cast<uint32_t>(shape_.height) - line_;
        line_ += rows < left ? rows : left;
    }
    // One colour at the cursor; a colour outside the palette fails, a place
    // outside the picture drops it.
    bool Put(uint32_t index) {
        if (index >= palette_.count) return false;
        if (line_ < static_cast<uint32_t>(shape_.height) && x_ < Width())
            Row(shape_.height - 1 - static_cast<int32_t>(line_))[x_] = palette_.colours[index];
        if (x_ < Width()) ++x_;
        return true;
    }
    bool Literal(uint32_t count, bool nibbles) {
        const uint32_t bytes = nibbles ? (count + 1) / 2 : count;
        uint32_t byte = 0;
        for (uint32_t i = 0; i < count; ++i) {
            if (!nibbles || i % 2 == 0) {
                if (!Next(&byte)) return false;
            }
            if (!Put(nibbles ? (i % 2 ? byte & 15 : byte >> 4) : byte)) return false;
        }
        uint32_t pad;
        return bytes % 2 == 0 || Next(&pad);
    }

    const unsigned char* at_;
    const unsigned char* end_;
    const BitmapShape& shape_;
    const Palette palette_;
    uint32_t* pixels_;
    size_t pitch_;
    uint32_t x_ = 0;     // the column, at most the width
    uint32_t line_ = 0;  // the row counted from the bottom, at most the height (past the top)
};
}  // namespace

bool DecodeBitmapPixels(const unsigned char* data, size_t size, const BitmapShape& shape,
                        uint32_t* pixels, size_t pitch) {
    if (!data || !pixels || shape.width < 1 || shape.height < 1 ||
        pitch < static_cast<size_t>(shape.width))
        return false;
    if (shape.coding == BitmapRunLength8 || shape.coding == BitmapRunLength4)
        return RunLengthReader(data, size, shape, pixels, pitch).Decode();
    return DecodePlain(data, shape, pixels, pitch);
}
