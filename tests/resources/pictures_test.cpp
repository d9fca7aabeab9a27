// Every embedded picture against the layout the game draws from.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/asset_slots.h"
#include "game/game_random.h"
#include "game/lanes.h"
#include "game/particles.h"
#include "game/picture_layout.h"
#include "game/scene.h"
#include "game/scores.h"
#include "graphics/rect.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "resources/builtin_resources.h"
#include "tests/game/gameplay_fixture.h"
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
        {"BITMAP",
         "BMP_REPLAY",
         ReplayMarkSheetWidth,
         ReplayMarkSheetHeight,
         {ReplayWordPicture, AnyKeyPicture}},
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
    static RgbPicture Screen() { return {640, 480, std::vector<uint32_t>(640 * 480, 0)}; }
    // A keyed copy as the game makes it: black is left out.
    static void PutKeyed(RgbPicture& screen, const RgbPicture& from, Rect r, int x, int y) {
        for (int sy = r.top; sy < r.bottom; ++sy)
            for (int sx = r.left; sx < r.right; ++sx) {
                const int dx = x + sx - r.left, dy = y + sy - r.top;
                if (from.At(sx, sy) != 0 && dx >= 0 && dy >= 0 && dx < 640 && dy < 480)
                    screen.pixels[dy * 640 + dx] = from.At(sx, sy);
            }
    }
    // The pixels of r that see-through pixels do not link to its border: a
    // drawn shape with whatever it encloses.
    static std::vector<bool> Inside(const RgbPicture& image, Rect r) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        std::vector<bool> outside(w * h, false);
        std::vector<int> todo;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) &&
                    image.At(r.left + x, r.top + y) == 0) {
                    outside[y * w + x] = true;
                    todo.push_back(y * w + x);
                }
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            const int x = at % w, y = at / w;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int i = n[1] * w + n[0];
                if (outside[i] || image.At(r.left + n[0], r.top + n[1]) != 0) continue;
                outside[i] = true;
                todo.push_back(i);
            }
        }
        std::vector<bool> inside(w * h);
        for (int i = 0; i < w * h; ++i) inside[i] = !outside[i];
        return inside;
    }
    static int Luma(uint32_t p) {
        return (299 * int(p >> 16) + 587 * int((p >> 8) & 255) + 114 * int(p & 255)) / 1000;
    }
    static double ColourDistance(uint32_t a, uint32_t b) {
        const double dr = int(a >> 16) - int(b >> 16),
                     dg = int((a >> 8) & 255) - int((b >> 8) & 255),
                     db = int(a & 255) - int(b & 255);
        return std::sqrt(dr * dr + dg * dg + db * db);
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

// The rolling score's big digits are drawn over the middle lane's chain: at
// (268, 84), pitch 26, on top of the chain from (296, y - 16). No chain pixel
// may show inside a digit, whichever digit and wherever the chain hangs.
TEST_F(PicturesTest, NoChainPixelShowsInsideABigDigitDrawnOverTheChain) {
    const RgbPicture text = Decode("BITMAP", "BMP_TEXT");
    const RgbPicture chain = Decode("BITMAP", "BMP_CHAINE");
    int coveredBefore = 0;
    for (int chainTop : {64, 76, 92, 110}) {
        for (int d = 0; d < DigitCount; ++d) {
            const Rect cell = BigDigitPicture(d);
            const std::vector<bool> inside = Inside(text, cell);
            RgbPicture screen = Screen();
            PutKeyed(screen, chain, ChainPicture, 296, chainTop);
            const RgbPicture underneath = screen;
            for (int place = 0; place < 4; ++place)
                PutKeyed(screen, text, cell, 268 + 26 * place, 84);
            for (int place = 0; place < 4; ++place) {
                const int x0 = 268 + 26 * place;
                int shows = 0;
                for (int y = 0; y < cell.bottom - cell.top; ++y)
                    for (int x = 0; x < cell.right - cell.left; ++x) {
                        if (!inside[y * (cell.right - cell.left) + x]) continue;
                        const uint32_t under = underneath.At(x0 + x, 84 + y);
                        coveredBefore += under != 0;
                        shows += under != 0 && screen.At(x0 + x, 84 + y) == under &&
                                 text.At(cell.left + x, cell.top + y) == 0;
                    }
                EXPECT_EQ(shows, 0)
                    << "digit " << d << " at " << x0 << ", chain from y " << chainTop;
            }
        }
    }
    EXPECT_GT(coveredBefore, 1000) << "the chain does not run behind the digits: nothing tested";
}

// The results table's dashed rule at (260, 264) crosses the ice range:
// each dash must stand apart from whatever lies behind it on every
// background (its light core, the dark edge aside).
TEST_F(PicturesTest, TheResultsRuleStandsApartFromEveryBackground) {
    const RgbPicture text = Decode("BITMAP", "BMP_TEXT");
    const Rect rule = RulePicture;
    for (const char* name : {"BMP_BACK1", "BMP_BACK2", "BMP_BACK3"}) {
        const RgbPicture back = Decode("BITMAP", name);
        int dashes = 0;
        double sum = 0;
        int count = 0;
        auto endDash = [&](int x) {
            if (count == 0) return;
            ++dashes;
            EXPECT_GE(sum / count, 100.0) << name << ": the dash ending at x " << 260 + x;
            sum = 0;
            count = 0;
        };
        for (int x = 0; x < rule.right - rule.left; ++x) {
            int core = 0;
            for (int y = 0; y < rule.bottom - rule.top; ++y) {
                const uint32_t p = text.At(rule.left + x, rule.top + y);
                if (p == 0 || Luma(p) < 100) continue;
                ++core;
                sum += ColourDistance(p, back.At(260 + x, 264 + y));
                ++count;
            }
            if (core == 0) endDash(x);
        }
        endDash(rule.right - rule.left);
        EXPECT_GE(dashes, 6) << name;
    }
}

// A struck pup bleeds for as long as its round runs. Played by the game's
// own lane and drop rules and put together as the play scene draws it, most
// of each crossed-out eye still shows through the drops after three seconds,
// and for a second after that.
TEST_F(PicturesTest, AStruckPupsCrossedOutEyesShowThroughItsDropsAfterThreeSeconds) {
    std::map<SurfaceId, RgbPicture> sheets;
    sheets[SurfaceChain] = Decode("BITMAP", "BMP_CHAINE");
    sheets[SurfaceSeal] = Decode("BITMAP", "BMP_TOBBLE");
    sheets[SurfaceDart] = Decode("BITMAP", "BMP_DART");
    sheets[TextSheet] = Decode("BITMAP", "BMP_TEXT");
    sheets[SurfaceRedDrops] = Decode("BITMAP", "BMP_BLOOD1");
    const RgbPicture& seal = sheets[SurfaceSeal];
    const Rect struck = HeadPicture(HeadCount - 1);
    // The crosses: the dark pixels around each eye of the struck head.
    std::vector<std::pair<int, int>> eyes[2];
    for (int e = 0; e < 2; ++e)
        for (int y = 28; y < 50; ++y)
            for (int x = e == 0 ? 10 : 55; x < (e == 0 ? 33 : 78); ++x) {
                uint32_t p = seal.At(struck.left + x, struck.top + y);
                if (p != 0 && (p >> 16) + ((p >> 8) & 255) + (p & 255) < 150)
                    eyes[e].push_back({x, y});
            }
    ASSERT_GT(eyes[0].size(), 20u);
    ASSERT_GT(eyes[1].size(), 20u);

    static const ClockHooks clock{nullptr, nullptr, [] { return fakeSeconds; }};
    SetClockHooks(&clock);
    const int threeSeconds = 3000 / 13;
    for (int seconds : {0, 23, 41}) {
        fakeSeconds = seconds;
        ResetGameplay();
        SetUpRound();
        for (Lane& lane : lanes) lane.dropTimer = 100000;
        double worst[2] = {1, 1};
        for (int frame = 0; frame < threeSeconds + 77; ++frame) {
            const ButtonState buttons{frame == 0 ? 0x02u : 0u, frame == 0 ? 0x02u : 0u, 0};
            HandleLaneInput(&buttons);
            UpdateLanes();
            UpdateParticles();
            if (frame < threeSeconds) continue;
            RgbPicture screen = Screen();
            auto put = [&](const Sprite& sprite) {
                PutKeyed(screen, sheets[sprite.surface], sprite.source, sprite.x, sprite.y);
            };
            Sprite pieces[LaneSpriteCount > DartSpriteCount ? LaneSpriteCount : DartSpriteCount];
            const int count = LaneSprites(1, pieces);
            ASSERT_EQ(count, 3);
            const Sprite head = pieces[1];
            ASSERT_EQ(head.source.left, struck.left) << "the middle pup is not struck";
            for (int k = 0; k < count; ++k) put(pieces[k]);
            for (const Particle& p : ParticlePool)
                if (p.active) put(ParticleSprite(p, 0));
            for (int k = 0, n = DartSprites(1, pieces); k < n; ++k) put(pieces[k]);
            for (int e = 0; e < 2; ++e) {
                int shown = 0;
                for (auto [x, y] : eyes[e])
                    shown += screen.At(head.x + x, head.y + y) ==
                             seal.At(struck.left + x, struck.top + y);
                worst[e] = std::min(worst[e], shown / double(eyes[e].size()));
            }
        }
        EXPECT_GE(worst[0], 0.7) << "left eye, clock at " << seconds << " s";
        EXPECT_GE(worst[1], 0.7) << "right eye, clock at " << seconds << " s";
    }
    SetClockHooks(nullptr);
}

// The morning sun: one calm round patch in its own warm colours, its halo
// solid, small, and clear of every ring's column, where a chain hangs and
// falls (from the ring's top at y 64 downwards), so it never sits behind one.
TEST_F(PicturesTest, TheDaySunIsCalmSolidAndNeverBehindARing) {
    const RgbPicture sky = Decode("BITMAP", "BMP_BACK1");
    auto warmLight = [](uint32_t p) {
        const int r = p >> 16, g = (p >> 8) & 255, b = p & 255;
        return r >= 230 && g >= 200 && r - b >= 20;
    };
    int count = 0, left = 640, right = -1, top = 480, bottom = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 640; ++x) {
            if (!warmLight(sky.At(x, y))) continue;
            ++count;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            for (int lane = 0; lane < 3; ++lane) {
                const int chainLeft = 120 + 200 * lane - 24;
                EXPECT_FALSE(x >= chainLeft && x < chainLeft + ChainPicture.right && y >= 64)
                    << "sun at " << x << ", " << y << " behind lane " << lane << "'s ring";
            }
        }
    ASSERT_GT(count, 300) << "no sun";
    const double w = right - left + 1, h = bottom - top + 1;
    EXPECT_LE(std::max(w, h), 48) << "a tight halo";
    EXPECT_NEAR(w, h, 2) << "round";
    EXPECT_GE(count, 0.9 * 3.14159 * w * h / 4) << "solid, not dithered";
}

// The guest reads as a puffin: a tall beak striped across in yellow between
// the red, grey cheeks on either side below the eyes, and with the beak open
// a dark red gape between its halves, never a hole or a black spot.
TEST_F(PicturesTest, TheGuestIsAPuffinWithATallStripedBeakGreyCheeksAndAGape) {
    const RgbPicture sheet = Decode("BITMAP", "BMP_AME");
    auto rgb = [&](int x, int y, int& r, int& g, int& b) {
        const uint32_t p = sheet.At(x, y);
        r = p >> 16, g = (p >> 8) & 255, b = p & 255;
        return p != 0;
    };
    auto beakRed = [&](int x, int y) {
        int r, g, b;
        return rgb(x, y, r, g, b) && r >= 190 && g < 170 && r - b >= 120;
    };
    auto beakYellow = [&](int x, int y) {
        int r, g, b;
        return rgb(x, y, r, g, b) && r >= 230 && g >= 180 && b < 140;
    };
    auto gape = [&](int x, int y) {
        int r, g, b;
        return rgb(x, y, r, g, b) && r >= 80 && r < 180 && r > 2 * g && r > b + 40;
    };
    auto grey = [&](int x, int y) {
        int r, g, b;
        return rgb(x, y, r, g, b) && std::abs(r - g) <= 30 && std::abs(g - b) <= 30 &&
               Luma(sheet.At(x, y)) >= 140 && Luma(sheet.At(x, y)) <= 232;
    };
    for (int k = 0; k < HeadCount; ++k) {
        SCOPED_TRACE("head " + std::to_string(k));
        const Rect head = HeadPicture(k);
        // The beak: the red and yellow pixels joined to the middle of the
        // face, through the gape when it is open.
        auto warm = [&](int x, int y) {
            return x >= 0 && x < 96 && y >= 0 && y < 88 &&
                   (beakRed(head.left + x, y) || beakYellow(head.left + x, y) ||
                    gape(head.left + x, y));
        };
        int left = 96, right = -1, top = 88, bottom = -1, gapeRow = 0;
        std::vector<bool> seen(96 * 88, false);
        std::vector<std::pair<int, int>> todo;
        for (int y = 50; y < 88 && todo.empty(); ++y)
            if (warm(45, y)) todo.push_back({45, y}), seen[y * 96 + 45] = true;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
                if (warm(nx, ny) && !seen[ny * 96 + nx])
                    seen[ny * 96 + nx] = true, todo.push_back({nx, ny});
        }
        for (int y = 0; y < 88; ++y) {
            int gapeHere = 0;
            for (int x = 0; x < 96; ++x) gapeHere += gape(head.left + x, y);
            gapeRow = std::max(gapeRow, gapeHere);
        }
        ASSERT_GE(right, left) << "no beak";
        EXPECT_GE(bottom - top + 1, 1.5 * (right - left + 1)) << "a tall beak";
        int yellowBands = 0;
        bool inYellow = false;
        for (int y = top; y <= bottom; ++y) {
            const bool yellow = beakYellow(head.left + 45, y) || beakYellow(head.left + 46, y);
            yellowBands += yellow && !inYellow;
            inYellow = yellow;
        }
        EXPECT_GE(yellowBands, 3) << "stripes across the beak";
        const bool open = k >= 3;  // alarmed, squeezed, struck
        if (open)
            EXPECT_GE(gapeRow, 12) << "a gape across the open beak";
        else
            EXPECT_EQ(gapeRow, 0) << "a closed beak";
        // Nothing see-through inside the head below its loop.
        const std::vector<bool> inside = Inside(sheet, head);
        for (int y = 14; y < 88; ++y)
            for (int x = 0; x < 96; ++x)
                EXPECT_FALSE(inside[y * 96 + x] && sheet.At(head.left + x, y) == 0)
                    << "a hole at " << x << ", " << y;
        for (int side = 0; side < 2; ++side) {
            int greys = 0, all = 0;
            for (int y = 56; y < 72; ++y)
                for (int x = side == 0 ? 14 : 62; x < (side == 0 ? 30 : 78); ++x, ++all)
                    greys += grey(head.left + x, y);
            EXPECT_GE(greys, all / 2) << (side == 0 ? "left" : "right") << " cheek";
        }
    }
}
