#include "app/board_title_lines.h"

#include <cstdio>
#include <cstring>

#include "game/asset_slots.h"
#include "game/picture_layout.h"
#include "game/scene.h"
#include "graphics/drawing.h"
#include "graphics/frame_mark.h"
#include "graphics/surface_table.h"
#include "online/board_client.h"
#include "platform/clock.h"

namespace {
// Each line on a dark band a little larger than its letters, so it reads
// over the snow of the mountains as well as the sky.
constexpr int Margin = 3;
constexpr int LineWidth = BoardLineCharacters * CharacterPitch + 2 * Margin;
constexpr int LineHeight = 8 + 2;
constexpr uint32_t BandColour = 0x301810;  // 0x00BBGGRR: the night sky, darker
constexpr uint32_t NoticeLookMs = 500;

struct TitleLines {
    char day[BoardLineCharacters + 1] = "";
    char notice[BoardLineCharacters + 1] = "";
    uint32_t noticeSince = 0;
    uint32_t noticeLooked = 0;
    // What the lines were last worked out from.
    bool title = false;
    bool on = false;
    uint32_t generation = 0;
    uint32_t serial = 0;  // the mark's, once these lines are in it
    bool shown = false;
};
TitleLines lines;

// The text on its band from the left; the band's width in pixels.
int Compose(SurfaceId id, const char* text) {
    const int count = static_cast<int>(std::strlen(text)) < BoardLineCharacters
                          ? static_cast<int>(std::strlen(text))
                          : BoardLineCharacters;
    const int width = count * CharacterPitch + 2 * Margin;
    FillSurface(nullptr, 0, id);
    const Rect band{0, 0, width, LineHeight};
    FillSurface(&band, MakeDisplayColour(BandColour), id);
    for (int i = 0; i < count; ++i) {
        const char code = text[i] >= ' ' && text[i] <= '~' ? text[i] : '?';
        PutSurfaceOnSurface(id, Margin + i * CharacterPitch, 1, CharacterPicture(code),
                            SurfaceCharacters);
    }
    return width;
}

// The two surfaces the lines are put together on, made the first time.
bool MakeSurfaces() {
    for (SurfaceId id : {SurfaceBoardLine, SurfaceBoardNotice})
        if (!SurfaceTable[id].surface && !CreateBlankSurface(LineWidth, LineHeight, id))
            return false;
    return true;
}

// The mark made again from the lines; nothing when both are empty.
void PutUp() {
    if (lines.shown && lines.serial == FrameMarkSerial()) ClearFrameMark();
    lines.shown = false;
    if (!lines.day[0] && !lines.notice[0]) return;
    if (!MakeSurfaces()) return;
    FrameMarkPiece pieces[2];
    int count = 0;
    const struct {
        const char* text;
        SurfaceId id;
        int y;
    } wanted[2] = {{lines.day, SurfaceBoardLine, BoardDayLineY},
                   {lines.notice, SurfaceBoardNotice, BoardNoticeY}};
    for (const auto& w : wanted) {
        if (!w.text[0]) continue;
        const int width = Compose(w.id, w.text);
        pieces[count++] = {w.id, Rect{0, 0, width, LineHeight}, (640 - width) / 2, w.y};
    }
    if (!SetFrameMark(pieces, count)) return;
    lines.shown = true;
    lines.serial = FrameMarkSerial();
}
}  // namespace

void SetBoardTitleLines(const char* day, const char* notice) {
    std::snprintf(lines.day, sizeof lines.day, "%s", day ? day : "");
    std::snprintf(lines.notice, sizeof lines.notice, "%s", notice ? notice : "");
    PutUp();
}

void FormatDayLine(const char* day, char* out, int size) {
    std::snprintf(out, static_cast<size_t>(size), "Day's game %.10s: Options > Day's game", day);
}

void ShowBoardTitleLines() {
    const bool title = sceneFlow.scene == SceneTitle;
    const bool on = BoardIsOn();
    const uint32_t generation = on ? BoardCurrentView().generation : 0;
    bool changed = title != lines.title || on != lines.on || generation != lines.generation;
    // Another mark (a replay's) took the place of these lines since.
    changed = changed || (lines.shown && lines.serial != FrameMarkSerial());
    lines.title = title;
    lines.on = on;
    lines.generation = generation;
    const uint32_t now = GetTick();
    if (lines.notice[0] && (!title || now - lines.noticeSince >= BoardNoticeMs)) {
        lines.notice[0] = '\0';
        changed = true;
    }
    // A word from the board waits for the title, and shows there once;
    // looked for twice a second, as the sender shares the words under a lock.
    if (title && on && !lines.notice[0] && now - lines.noticeLooked >= NoticeLookMs) {
        lines.noticeLooked = now;
        if (BoardTakeNotice(lines.notice, sizeof lines.notice)) {
            lines.noticeSince = now;
            changed = true;
        }
    }
    if (!changed) return;
    const BoardView* view = on ? &BoardCurrentView() : nullptr;
    if (title && view && view->dayKnown)
        FormatDayLine(view->dayName, lines.day, sizeof lines.day);
    else
        lines.day[0] = '\0';
    PutUp();
}
