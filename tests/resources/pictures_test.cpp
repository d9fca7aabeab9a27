// Every embedded picture against the layout the game draws from.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/picture_layout.h"
#include "graphics/rect.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "tools/res/bmp_image.h"

namespace {
struct Picture {
    const char* type;
    const char* name;
    int width, height;
    std::vector<Rect> drawn;  // every rectangle the game copies from
};

// Cells first to last of a run the layout numbers.
std::vector<Rect> Cells(int count, Rect (*picture)(int32_t)) {
    std::vector<Rect> rects;
    for (int k = 0; k < count; ++k) rects.push_back(picture(k));
    return rects;
}

std::vector<Rect> Join(std::vector<std::vector<Rect>> parts) {
    std::vector<Rect> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A digit of the character sheet is drawn at its pitch, narrower than its cell.
std::vector<Rect> CharacterDigits() {
    std::vector<Rect> rects;
    for (int d = 0; d < DigitCount; ++d) {
        Rect cell = CharacterPicture('0' + d);
        cell.right = cell.left + CharacterPitch;
        rects.push_back(cell);
    }
    return rects;
}

// The legend is three lines, each of which must show.
std::vector<Rect> LegendLines() {
    const Rect all = PauseLegendPicture;
    const int line = (all.bottom - all.top) / 3;
    std::vector<Rect> rects;
    for (int k = 0; k < 3; ++k)
        rects.push_back({all.left, all.top + line * k, all.right, all.top + line * k + line});
    return rects;
}

const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"BITMAP", "BMP_CHARACTOR", 80, 80, CharacterDigits()},
        {"BITMAP", "BMP_ESCAPE", 80, 24, LegendLines()},
        {"BITMAP",
         "BMP_TITLE",
         616,
         176,
         {TitleLetteringPicture, TitleVersionPicture, TitleKeysPicture, TitleCreditPicture}},
        {"BITMAP", "BMP_BACK1", 640, 480, {BackgroundPicture}},
        {"BITMAP", "BMP_BACK2", 640, 480, {BackgroundPicture}},
        {"BITMAP", "BMP_BACK3", 640, 480, {BackgroundPicture}},
        {"BITMAP", "BMP_CHAINE", 48, 120, {ChainPicture}},
        {"BITMAP", "BMP_TOBBLE", 584, 280,
         Join({Cells(HeadCount, HeadPicture), Cells(BodyCount, BodyPicture),
               Cells(RankFaceCount, RankFacePicture)})},
        {"BITMAP", "BMP_AME", 584, 192,
         Join({Cells(HeadCount, HeadPicture), Cells(BodyCount, BodyPicture)})},
        {"BITMAP", "BMP_DART", 56, 72, {DartPicture}},
        {"BITMAP", "BMP_TEXT", 240, 88,
         Join({Cells(DigitCount, SmallDigitPicture),
               Cells(DigitCount, BigDigitPicture),
               Cells(RoundWordCount, RoundWordPicture),
               {ScoreWordPicture, CrabPicture, RulePicture, GameWordPicture, TotalWordPicture,
                BestWordPicture, SpacePromptPicture}})},
        {"BITMAP", "BMP_ROGO", 200, 40, {{0, 0, 200, 40}}},
        {"BITMAP", "BMP_BLOOD1", 64, 16, Cells(DropPictureCount, DropPicture)},
        {"BITMAP", "BMP_BLOOD2", 64, 16, Cells(DropPictureCount, DropPicture)},
        {"ICON", "0", 32, 32, {{0, 0, 32, 32}}},
    };
    return pictures;
}

class PicturesTest : public ::testing::Test {
  protected:
    void SetUp() override { SetResourceTable(BuiltinResources()); }
    void TearDown() override { SetResourceTable({nullptr, 0}); }

    static RgbPicture Decode(const char* type, const char* name) {
        ResourceSpan span = FindResource(type, name);
        RgbPicture image;
        EXPECT_TRUE(span.data && DecodeBmpPicture(span.data, span.size, image)) << name;
        return image;
    }
    static bool HasInk(const RgbPicture& image, Rect r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (image.At(x, y) != 0) return true;
        return false;
    }
};

TEST_F(PicturesTest, EveryPictureIsASixteenColourBitmapOfItsSize) {
    for (const Picture& p : Pictures()) {
        SCOPED_TRACE(p.name);
        ResourceSpan span = FindResource(p.type, p.name);
        ASSERT_NE(span.data, nullptr);
        BmpInfo info;
        ASSERT_TRUE(ReadBmpInfo(span.data, span.size, info));
        EXPECT_EQ(info.headerSize, 40u);
        EXPECT_EQ(info.width, p.width);
        EXPECT_EQ(info.height, p.height);  // positive: rows bottom-up
        EXPECT_EQ(info.bitCount, 4);
        EXPECT_EQ(info.compression, 0u);
        EXPECT_LE(info.paletteEntries, 16u);
        // The game's own loader must take it at the same size.
        SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromConstMem(span.data, int(span.size)), 1);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        EXPECT_EQ(s->w, p.width);
        EXPECT_EQ(s->h, p.height);
        SDL_FreeSurface(s);
    }
}

TEST_F(PicturesTest, EveryRectangleTheGameDrawsFromHasVisiblePixels) {
    for (const Picture& p : Pictures()) {
        RgbPicture image = Decode(p.type, p.name);
        for (const Rect& r : p.drawn)
            EXPECT_TRUE(HasInk(image, r)) << p.name << " {" << r.left << "," << r.top << ","
                                          << r.right << "," << r.bottom << "}";
    }
}

// Backgrounds are copied keyed too: a pure black pixel would be a hole.
TEST_F(PicturesTest, BackgroundsHaveNoSeeThroughPixels) {
    for (const char* name : {"BMP_BACK1", "BMP_BACK2", "BMP_BACK3"}) {
        RgbPicture image = Decode("BITMAP", name);
        int holes = 0;
        for (uint32_t v : image.pixels) holes += v == 0;
        EXPECT_EQ(holes, 0) << name;
    }
}

TEST_F(PicturesTest, GlyphsStayInsideTheirDrawingPitch) {
    // Digits are drawn six apart, so their seventh and eighth columns must be empty.
    RgbPicture font = Decode("BITMAP", "BMP_CHARACTOR");
    for (int d = 0; d < DigitCount; ++d) {
        Rect tail = CharacterPicture('0' + d);
        tail.left += CharacterPitch;
        EXPECT_FALSE(HasInk(font, tail)) << "digit " << d;
    }
}

// The pieces meet where the game puts them: the chain (drawn from y - 16)
// reaches the head's top edge at y + 100, a saving dart's tip (x + 2, y)
// lands on the ring, and a striking dart's point is at (54, 64).
TEST_F(PicturesTest, PiecesJoinAtTheirDrawingPositions) {
    RgbPicture chain = Decode("BITMAP", "BMP_CHAINE");
    EXPECT_TRUE(HasInk(chain, {20, 116, 29, 120})) << "chain bottom";
    EXPECT_NE(chain.At(26, 16), 0u) << "ring under the saving dart's tip";
    RgbPicture dart = Decode("BITMAP", "BMP_DART");
    EXPECT_NE(dart.At(54, 64), 0u);
    EXPECT_FALSE(HasInk(dart, {55, 65, 56, 72})) << "nothing beyond the point";
    for (const char* name : {"BMP_TOBBLE", "BMP_AME"}) {
        RgbPicture sheet = Decode("BITMAP", name);
        for (int k = 0; k < HeadCount; ++k) {
            const Rect head = HeadPicture(k);
            EXPECT_TRUE(HasInk(sheet, {head.left + 44, head.top, head.left + 53, head.top + 4}))
                << name << " head " << k;
        }
        // The body carries on from the head's bottom row without a gap.
        for (int j = 0; j < BodyCount; ++j) {
            const Rect body = BodyPicture(j);
            EXPECT_TRUE(HasInk(sheet, {body.left + 40, body.top, body.left + 56, body.top + 1}))
                << name << " body " << j;
        }
        const Rect head = HeadPicture(0);
        EXPECT_TRUE(HasInk(sheet, {head.left + 40, head.bottom - 1, head.left + 56, head.bottom}))
            << name << " chin";
    }
}

// A struck pup's tears start at (17, 48) and (68, 48) of its head: its eyes
// must sit just above those points.
TEST_F(PicturesTest, TheStruckPupsEyesSitAboveWhereTearsStart) {
    RgbPicture sheet = Decode("BITMAP", "BMP_TOBBLE");
    auto dark = [&](int left, int top, int right, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                uint32_t p = sheet.At(x, y);
                int r = p >> 16, g = (p >> 8) & 255, b = p & 255;
                if (p != 0 && r + g + b < 150) return true;
            }
        return false;
    };
    const int struck = HeadPicture(HeadCount - 1).left;
    for (int tearX : {17, 68}) {
        EXPECT_TRUE(dark(struck + tearX - 6, 34, struck + tearX + 7, 47)) << "eye above " << tearX;
        EXPECT_FALSE(dark(struck + tearX - 1, 47, struck + tearX + 2, 50))
            << "tear start " << tearX;
    }
}
}  // namespace
