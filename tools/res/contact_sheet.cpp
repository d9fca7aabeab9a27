/*
 * Draws one large picture with the composed scenes in the upper part and the single pictures,
 * labelled, below. MakeContactSheet lays down the background, then has ShowEveryScene call
 * CopyScreen for the scenes, then lets Pieces draw through Sheet, which takes decoded pictures
 * from Pictures. CopyScreen gets only a name, so the sheet and its failure flag pass through two
 * file-level variables that are set before that call. A missing picture does not stop the drawing;
 * it is reported at the end.
 */
#include "tools/res/contact_sheet.h"

#include <cstring>
#include <map>

#include "game/picture_layout.h"
#include "graphics/drawing.h"
#include "graphics/frame_capture.h"
#include "platform/resources.h"
#include "tools/scenes/scenes.h"

namespace {
class Pictures {
  public:
    // Decodes a picture on first use and keeps it. The pointer stays good while this object lives,
    // since adding to a std::map does not move its entries. A failure is not kept: it is tried
    // again at the next call, and Missing names the latest one.
    const RgbPicture* Get(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return &it->second;
        ResourceSpan span = FindResource(kResourceBitmap, name.c_str());
        // "0" is the name of the icon, which is found under another resource type.
        if (name == "0") span = FindResource(kResourceIcon, "0");
        RgbPicture image;
        if (!span.data || !DecodeBmpPicture(span.data, span.size, image)) {
            missing_ = name;
            return nullptr;
        }
        return &cache_.emplace(name, std::move(image)).first->second;
    }
    const std::string& Missing() const { return missing_; }

  private:
    std::map<std::string, RgbPicture> cache_;
    std::string missing_;
};

// Holds references only, so the picture and the cache must outlive it.
struct Sheet {
    RgbPicture& out;
    Pictures& pics;

    // A keyed copy: pure black is left out, as in the game.
    void Put(const std::string& name, int sx, int sy, int w, int h, int dx, int dy, int scale = 1,
             bool keyed = true) {
        const RgbPicture* p = pics.Get(name);
        if (!p) return;
        for (int y = 0; y < h * scale; ++y)
            for (int x = 0; x < w * scale; ++x) {
                // Each source pixel is repeated scale times both ways: at scale 2, x of 4 and 5
                // both read source column 2.
                int px = sx + x / scale, py = sy + y / scale;
                // Outside the picture At would give 0, which a copy that is not keyed would paint
                // as black.
                if (px < sx || py < sy || px >= p->width || py >= p->height) continue;
                uint32_t v = p->At(px, py);
                int ox = dx + x, oy = dy + y;
                // Clipping is needed here because pixels is indexed directly; an ox past the right
                // edge would land in the next row.
                if ((keyed && v == 0) || ox < 0 || oy < 0 || ox >= out.width || oy >= out.height)
                    continue;
                out.pixels[oy * out.width + ox] = v;
            }
    }
    void Whole(const std::string& name, int dx, int dy, int scale = 1) {
        if (const RgbPicture* p = pics.Get(name))
            Put(name, 0, 0, p->width, p->height, dx, dy, scale);
    }
    void Put(const std::string& name, Rect source, int dx, int dy) {
        // right and bottom of the rectangle are exclusive.
        Put(name, source.left, source.top, source.right - source.left, source.bottom - source.top,
            dx, dy);
    }
    // Text from the character sheet, spaced as the game spaces it.
    void Label(int x, int y, const std::string& text) {
        for (char c : text) {
            // Goes through unsigned char so that bytes above 127 do not become negative codes.
            const int code = static_cast<unsigned char>(c);
            // The sheet is used for 100 codes from the space on, 32 to 131. Any other byte draws
            // nothing but still takes up its place.
            if (code >= ' ' && code < ' ' + 100) Put("BMP_CHARACTOR", CharacterPicture(code), x, y);
            x += CharacterPitch;
        }
    }
    // Squares of 8 pixels, which show through where a keyed picture leaves black out. Only right
    // and bottom are clipped, so left and top must not be negative.
    void Checker(int left, int top, int right, int bottom) {
        for (int y = top; y < bottom && y < out.height; ++y)
            for (int x = left; x < right && x < out.width; ++x)
                out.pixels[y * out.width + x] = ((x / 8 + y / 8) % 2) ? 0x4a5468 : 0x3a4254;
    }
};

// The scenes that show every piece put together, two to a row, at their
// places on the sheet.
struct ScreenSlot {
    const char* scene;
    int x, y;
};
constexpr ScreenSlot Screens[] = {
    {"play-saved-and-struck", 8, 8},
    {"play-falling", 656, 8},
    {"play-guest", 8, 496},
    {"play-tears", 656, 496},
    {"title", 8, 984},
    {"round-results", 656, 984},
    {"final-results-0", 8, 1472},
    {"final-results-4", 656, 1472},
};
// Must match the rows in Screens, which are 488 pixels apart; the sheet's height is worked out
// from it.
constexpr int ScreenRows = 4;

// Set only while ShowEveryScene runs.
RgbPicture* screensSheet = nullptr;
bool foreignPixels = false;

// Called for each scene by name. The three bytes of the test colour differ, so swapped channels
// show up in the comparison.
void CopyScreen(const char* name) {
    // The back buffer's pixels are copied as they are: they must be laid out as the sheet's.
    if (MakeDisplayColour(0x563412) != 0x123456) {
        // There is no result to return here, so the failure is left for MakeContactSheet to
        // report.
        foreignPixels = true;
        return;
    }
    // A scene without a slot is passed over.
    for (const ScreenSlot& slot : Screens) {
        if (std::strcmp(slot.scene, name) != 0) continue;
        RgbPicture& out = *screensSheet;
        // Nothing is clipped here: a slot must leave room for a whole screen on the sheet.
        for (int y = 0; y < ScreenRect.bottom; ++y)
            for (int x = 0; x < ScreenRect.right; ++x)
                out.pixels[(slot.y + y) * out.width + slot.x + x] = BackBufferPixel(x, y);
    }
}

// x and y count from the top of the lower part, not of the sheet.
struct Piece {
    const char* name;
    int x, y, scale;
};

void Pieces(Sheet& s, int top) {
    const Piece pieces[] = {
        {"BMP_TOBBLE", 8, 16, 1},  {"BMP_AME", 656, 16, 1},      {"BMP_TITLE", 8, 320, 1},
        {"BMP_TEXT", 656, 320, 2}, {"BMP_CHARACTOR", 8, 520, 2}, {"BMP_ESCAPE", 184, 520, 2},
        {"BMP_ROGO", 184, 600, 1}, {"BMP_BLOOD1", 184, 664, 2},  {"BMP_BLOOD2", 330, 664, 2},
        {"0", 400, 520, 2},        {"BMP_CHAINE", 520, 520, 2},  {"BMP_DART", 640, 520, 2},
    };
    // Has to come before the pieces, which it would otherwise cover.
    s.Checker(0, top, s.out.width, s.out.height);
    for (const Piece& p : pieces) {
        const RgbPicture* img = s.pics.Get(p.name);
        // Get has noted the missing name, so the other pieces can still be drawn.
        if (!img) continue;
        std::string label = std::string(p.name) + " " + std::to_string(img->width) + "x" +
                            std::to_string(img->height);
        s.Label(p.x, top + p.y - 10, label);
        s.Whole(p.name, p.x, top + p.y, p.scale);
    }
    // The rank faces in a row, glum to laughing, as they appear after the third round.
    s.Label(780, top + 510, "rank faces 0-4");
    for (int k = 0; k < RankFaceCount; ++k)
        s.Put("BMP_TOBBLE", RankFacePicture(k), 780 + 100 * k, top + 520);
}
}  // namespace

bool MakeContactSheet(RgbPicture& sheet, std::string& error) {
    // 8 + 4 * 488 = 1960, which makes the sheet 1960 + 8 + 780 = 2748 high, with the pieces
    // starting at 1968.
    const int screensHeight = 8 + ScreenRows * 488;
    sheet.width = 1304;
    sheet.height = screensHeight + 8 + 780;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0x202430);
    screensSheet = &sheet;
    foreignPixels = false;
    const bool composed = ShowEveryScene("tobble-res", CopyScreen);
    screensSheet = nullptr;
    if (!composed || foreignPixels) {
        error = composed ? "the back buffer's pixels are not 0x00RRGGBB"
                         : "the scenes could not be composed";
        return false;
    }
    Pictures pics;
    Sheet s{sheet, pics};
    Pieces(s, screensHeight + 8);
    // Asked only after Pieces, as pictures are looked up while drawing. On failure the sheet is
    // left partly drawn.
    if (!pics.Missing().empty()) {
        error = "picture " + pics.Missing() + " is missing or unreadable";
        return false;
    }
    return true;
}
