/*
 * Builds BMP files in memory for tests, byte by byte in little-endian order. MakeBmp encodes a
 * picture of 0x00RRGGBB pixels, such as one from PatternPicture, and works out palette, row
 * padding and sizes itself. BuildBmp instead lays out the header fields, palette and pixel bytes
 * it is handed without checking that they agree, so unusual files can be made too. WriteFile puts
 * either result on disk.
 */
#include "testing/bmp_writer.h"

#include <algorithm>
#include <fstream>

namespace {
void Put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
// Low half first: 0x12345678 goes out as 78 56 34 12.
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}  // namespace

// Up to 8 bits, the picture may hold at most 2^bits different colours, since each pixel is stored
// as its index in the palette; deeper pictures store the colour bytes and have no palette.
std::vector<unsigned char> MakeBmp(const TestPicture& picture, int bits, bool topDown) {
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        for (uint32_t c : picture.pixels)
            if (std::find(palette.begin(), palette.end(), c) == palette.end()) palette.push_back(c);
        // The header below gives no colour count, which means a full table, so unused entries are
        // filled with black.
        palette.resize(size_t{1} << bits, 0);
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // * 4 = 16 bytes for 15 of colour.
    const uint32_t rowBytes = (picture.width * bits + 31) / 32 * 4;
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    const uint32_t fileSize = offset + rowBytes * picture.height;

    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, fileSize);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, picture.width);
    // A negative height tells the reader that the first row stored is the top one.
    Put32(out, topDown ? -picture.height : picture.height);
    Put16(out, 1);
    Put16(out, bits);
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);  // plain pixels, sizes and colour counts left to the reader
    for (uint32_t c : palette) Put32(out, c);  // blue, green, red, 0: the same bytes as 0x00RRGGBB
    for (int row = 0; row < picture.height; ++row) {
        // Bottom-up files begin with the last row: at height 3 the rows go out as y = 2, 1, 0.
        const int y = topDown ? row : picture.height - 1 - row;
        std::vector<unsigned char> line(rowBytes, 0);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c = picture.pixels[y * picture.width + x];
            if (bits <= 8) {
                const uint32_t index =
                    std::find(palette.begin(), palette.end(), c) - palette.begin();
                const int bit = x * bits;
                // The leftmost pixel takes the highest bits of a byte. At 4 bits, x = 2 starts at
                // bit 8 and shifts by 4, x = 3 starts at bit 12 and shifts by 0, so both share
                // byte 1.
                line[bit / 8] |= index << (8 - bits - bit % 8);
            } else {
                // At 32 bits the fourth byte of each pixel keeps the 0 the line was filled with.
                const int at = x * bits / 8;
                line[at] = c & 0xFF;
                line[at + 1] = (c >> 8) & 0xFF;
                line[at + 2] = (c >> 16) & 0xFF;
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// The same arguments give the same picture. colours must be 1 to 16, the size of the table.
TestPicture PatternPicture(int width, int height, int colours) {
    static const uint32_t Colours[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080,
                                       0x123456, 0xFEDCBA, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0x400000,
                                       0x004000, 0x000040, 0x7F7F7F, 0x010101};
    TestPicture picture{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        const int index = (i * 5 + i / width) % colours;
        // Every seventh pixel is black, which is also entry 0, so the picture never has more than
        // the requested number of colours. At width 4 with 16 colours, pixel 5 takes entry (25 +
        // 1) % 16 = 10.
        picture.pixels.push_back(i % 7 == 0 ? 0 : Colours[index]);
    }
    return picture;
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> BuildBmp(const BmpParts& p) {
    std::vector<unsigned char> header;
    // The 12-byte header keeps width and height in 16 bits and has no coding, size or colour count
    // fields.
    if (p.headerSize == 12) {
        Put32(header, 12);
        Put16(header, static_cast<uint32_t>(p.width));
        Put16(header, static_cast<uint32_t>(p.height));
        Put16(header, 1);
        Put16(header, p.bits);
    } else {
        Put32(header, p.headerSize);
        Put32(header, static_cast<uint32_t>(p.width));
        Put32(header, static_cast<uint32_t>(p.height));
        Put16(header, 1);
        Put16(header, p.bits);
        Put32(header, p.coding);
        Put32(header, static_cast<uint32_t>(p.pixels.size()));
        Put32(header, 2835);
        Put32(header, 2835);
        Put32(header, p.coloursUsed);
        Put32(header, 0);
        // Headers above 40 bytes carry four masks inside them, with 0 for those not given.
        for (size_t i = 0; p.headerSize > 40 && i < 4; ++i)
            Put32(header, i < p.masks.size() ? p.masks[i] : 0);
        // Brings the header to exactly the size it declares: at 108, the 56 bytes written so far
        // gain 52 zeros.
        header.resize(p.headerSize, 0);
    }
    std::vector<unsigned char> afterHeader;
    // A 40-byte header has no room for masks, so three follow it, ahead of the palette; p.masks
    // must hold at least three here.
    if (p.headerSize == 40 && p.coding == 3)
        for (size_t i = 0; i < 3; ++i) Put32(afterHeader, p.masks[i]);
    for (uint32_t colour : p.palette) {
        afterHeader.push_back(colour & 0xFF);
        afterHeader.push_back((colour >> 8) & 0xFF);
        afterHeader.push_back((colour >> 16) & 0xFF);
        // Palette entries are three bytes after a 12-byte header and four after the others.
        if (p.headerSize != 12) afterHeader.push_back(0);
    }
    // Pixels start after the 14-byte file header and all that follows it: a 40-byte header with
    // two colours and no masks gives 14 + 40 + 8 = 62.
    const uint32_t offset = static_cast<uint32_t>(14 + header.size() + afterHeader.size());
    std::vector<unsigned char> file = {'B', 'M'};
    Put32(file, static_cast<uint32_t>(offset + p.pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), afterHeader.begin(), afterHeader.end());
    file.insert(file.end(), p.pixels.begin(), p.pixels.end());
    return file;
}
