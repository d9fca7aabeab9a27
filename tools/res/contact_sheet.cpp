#include "tools/res/contact_sheet.h"

#include <algorithm>
#include <map>

#include "platform/resources.h"

namespace {
class Pictures {
  public:
    const RgbPicture* Get(const std::string& name) {
        auto it = cache_.find(name);
        if (it != cache_.end()) return &it->second;
        ResourceSpan span = FindResource(kResourceBitmap, name.c_str());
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
                int px = sx + x / scale, py = sy + y / scale;
                if (px < sx || py < sy || px >= p->width || py >= p->height) continue;
                uint32_t v = p->At(px, py);
                int ox = dx + x, oy = dy + y;
                if ((keyed && v == 0) || ox < 0 || oy < 0 || ox >= out.width || oy >= out.height)
                    continue;
                out.pixels[oy * out.width + ox] = v;
            }
    }
    void Whole(const std::string& name, int dx, int dy, int scale = 1) {
        if (const RgbPicture* p = pics.Get(name))
            Put(name, 0, 0, p->width, p->height, dx, dy, scale);
    }
    // Text from the character sheet, six pixels a character.
    void Label(int x, int y, const std::string& text) {
        for (char c : text) {
            int cell = static_cast<unsigned char>(c) - 32;
            if (cell >= 0 && cell < 100)
                Put("BMP_CHARACTOR", 8 * (cell % 10), 8 * (cell / 10), 8, 8, x, y);
            x += 6;
        }
    }
    // The game's number fields: four places, leading zeros left out, units at x + 3 pitches.
    void Number(int x, int y, int value, bool big) {
        const int pitch = big ? 26 : 13, w = big ? 24 : 12, h = big ? 48 : 24, top = big ? 24 : 0;
        bool started = false;
        for (int place = 3, div = 1000; place >= 0; --place, div /= 10) {
            int d = (value / div) % 10;
            if (d != 0 || started || place == 0) {
                Put("BMP_TEXT", w * d, top, w, h, x + pitch * (3 - place), y);
                started = true;
            }
        }
    }
    void Checker(int left, int top, int right, int bottom) {
        for (int y = top; y < bottom && y < out.height; ++y)
            for (int x = left; x < right && x < out.width; ++x)
                out.pixels[y * out.width + x] = ((x / 8 + y / 8) % 2) ? 0x4a5468 : 0x3a4254;
    }
};

// One lane as the game draws it: chain, head, body, then the dart.
struct MockLane {
    int lane;
    int y;           // the lane's drawing y (80 while hanging)
    int head, body;  // frame numbers
    bool guest;
    int dart;  // 0 none, 1 striking, 2 saving
    int points;
};

void DrawLane(Sheet& s, int ox, int oy, const MockLane& m) {
    const int x = 120 + 200 * m.lane;
    const std::string who = m.guest ? "BMP_AME" : "BMP_TOBBLE";
    const int bodyLeft[] = {0, 96, 0, 192};
    s.Put("BMP_CHAINE", 0, 0, 48, 120, ox + x - 24, oy + m.y - 16);
    s.Put(who, 96 * m.head, 0, 96, 88, ox + x - 48, oy + m.y + 100);
    s.Put(who, bodyLeft[m.body], 88, 96, 104, ox + x - 48, oy + m.y + 188);
    if (m.dart == 1) s.Put("BMP_DART", 0, 0, 56, 72, ox + x - 62, oy + m.y + 56);
    if (m.dart == 2) s.Put("BMP_DART", 0, 0, 56, 72, ox + x - 52, oy + m.y - 64);
    s.Number(ox + x, oy + 400, m.points, false);
}

// Drops at several ages, thrown as the game throws them: a sideways speed
// (none for tears), an upward start, a quarter pixel a frame of gravity, and
// a smaller picture every 33 frames.
void Drops(Sheet& s, int ox, int oy, bool tears, int x, int y, int count, int spread) {
    for (int i = 0; i < count; ++i) {
        const float t = 3.0f + 5.0f * i;
        const float vx = spread ? ((i * 53) % 9 - 6) * 0.5f : 0.0f;
        const float vy = spread ? -((i * 29) % 5) * 0.5f : 0.0f;
        const int f = std::min(3, static_cast<int>(t) / 33);
        const int px = x + static_cast<int>(vx * t), py = y + static_cast<int>(vy * t + t * t / 8);
        s.Put(tears ? "BMP_BLOOD2" : "BMP_BLOOD1", 16 * f, 0, 16, 16, ox + px - 8, oy + py - 8);
    }
}

void PlayScreen(Sheet& s, int ox, int oy, const char* back, const MockLane (&lanes)[3], int round,
                int score) {
    s.Put(back, 0, 0, 640, 480, ox, oy, 1, false);
    for (const MockLane& m : lanes) DrawLane(s, ox, oy, m);
    s.Put("BMP_TEXT", 24 * round, 72, 24, 16, ox + 288, oy + 40);
    s.Put("BMP_TEXT", 72, 72, 40, 16, ox + 312, oy + 40);
    if (score) {
        s.Put("BMP_TEXT", 120, 0, 48, 16, ox + 240, oy + 100);
        s.Number(ox + 268, oy + 84, score, true);
    }
    s.Label(ox + 624, oy + 3, "77");
}

void TitleScreen(Sheet& s, int ox, int oy) {
    s.Put("BMP_BACK1", 0, 0, 640, 480, ox, oy, 1, false);
    s.Put("BMP_TITLE", 0, 0, 256, 64, ox + 192, oy + 112);
    s.Put("BMP_TITLE", 256, 0, 72, 24, ox + 284, oy + 192);
    s.Put("BMP_TITLE", 0, 64, 392, 64, ox + 128, oy + 292);
    s.Put("BMP_TITLE", 0, 128, 616, 48, ox + 12, oy + 392);
    s.Put("BMP_TEXT", 144, 72, 32, 16, ox + 270, oy + 32);
    s.Number(ox + 308, oy + 24, 1234, false);
}

void ResultScreen(Sheet& s, int ox, int oy, int rank) {
    s.Put("BMP_BACK3", 0, 0, 640, 480, ox, oy, 1, false);
    const int scores[] = {420, 510, 0};
    for (int r = 0; r < 3; ++r) s.Put("BMP_TEXT", 24 * r, 72, 24, 16, ox + 276, oy + 168 + 32 * r);
    s.Put("BMP_TEXT", 112, 72, 32, 16, ox + 270, oy + 296);
    s.Put("BMP_TEXT", 120, 16, 120, 8, ox + 260, oy + 264);
    s.Number(ox + 308, oy + 160, scores[0], false);
    s.Number(ox + 308, oy + 192, scores[1], false);
    s.Put("BMP_TEXT", 168, 0, 24, 16, ox + 330, oy + 232);
    s.Number(ox + 308, oy + 288, 930, false);
    s.Put("BMP_TOBBLE", 96 * rank, 192, 96, 86, ox + 276, oy + 64);
    s.Put("BMP_TEXT", 144, 72, 32, 16, ox + 270, oy + 328);
    s.Number(ox + 308, oy + 320, 1234, false);
    s.Put("BMP_TEXT", 176, 72, 56, 16, ox + 292, oy + 20);
    s.Put("BMP_ESCAPE", 0, 0, 80, 24, ox + 8, oy + 8);
}

void Screens(Sheet& s) {
    const MockLane morning[3] = {
        {0, 80, 0, 0, false, 0, 200}, {1, 142, 4, 0, false, 2, 169}, {2, 80, 5, 0, false, 1, 0}};
    PlayScreen(s, 8, 8, "BMP_BACK1", morning, 0, 369);
    Drops(s, 8, 8, false, 520 - 62 + 54, 80 + 56 + 64, 8, 20);
    const MockLane evening[3] = {
        {0, 230, 3, 0, false, 0, 125}, {1, 80, 0, 1, true, 0, 200}, {2, 80, 1, 3, false, 0, 200}};
    PlayScreen(s, 656, 8, "BMP_BACK2", evening, 1, 0);
    const MockLane night[3] = {
        {0, 80, 5, 0, false, 1, 0}, {1, 80, 5, 0, true, 1, 0}, {2, 100, 4, 0, true, 2, 190}};
    PlayScreen(s, 8, 496, "BMP_BACK3", night, 2, 190);
    Drops(s, 8, 496, true, 120 - 48 + 17, 80 + 100 + 48, 5, 0);
    Drops(s, 8, 496, true, 120 - 48 + 68, 80 + 100 + 48, 5, 0);
    Drops(s, 8, 496, false, 320 - 62 + 54, 80 + 56 + 64, 6, 16);
    TitleScreen(s, 656, 496);
    ResultScreen(s, 8, 984, 0);
    ResultScreen(s, 656, 984, 4);
}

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
    s.Checker(0, top, s.out.width, s.out.height);
    for (const Piece& p : pieces) {
        const RgbPicture* img = s.pics.Get(p.name);
        if (!img) continue;
        std::string label = std::string(p.name) + " " + std::to_string(img->width) + "x" +
                            std::to_string(img->height);
        s.Label(p.x, top + p.y - 10, label);
        s.Whole(p.name, p.x, top + p.y, p.scale);
    }
    // The rank faces in a row, glum to laughing, as they appear after the third round.
    s.Label(780, top + 510, "rank faces 0-4");
    for (int k = 0; k < 5; ++k) s.Put("BMP_TOBBLE", 96 * k, 192, 96, 86, 780 + 100 * k, top + 520);
}
}  // namespace

bool MakeContactSheet(RgbPicture& sheet, std::string& error) {
    Pictures pics;
    const int screensHeight = 8 + 3 * 488;
    sheet.width = 1304;
    sheet.height = screensHeight + 8 + 780;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0x202430);
    Sheet s{sheet, pics};
    Screens(s);
    Pieces(s, screensHeight + 8);
    if (!pics.Missing().empty()) {
        error = "picture " + pics.Missing() + " is missing or unreadable";
        return false;
    }
    return true;
}
