/*
 * Runs a modal loop in which keys, pad and clicks change two volume levels, repainting the box
 * when the chosen row or its level changes. The levels are not held here: Level reads them afresh
 * and SetLevel applies a change at once, so Escape keeps it just as OK does. Show paints the box
 * and then lists the finger targets, whose points must land where RowAt and IsOnOk look for them.
 */
#include "app/volume_box.h"

#include "app/box_style.h"
#include "app/chrome_canvas.h"
#include "app/controls_state.h"
#include "app/finger_rows.h"
#include "app/modal_box.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "game/asset_slots.h"
#include "graphics/display.h"
#include "input/gamepad.h"
#include "sound/sound_effects.h"
#include "sound/volume_levels.h"

namespace {
constexpr uint32_t Groove = 0xC0C0C0;

// Rows, bars and button are measured from the box's own corner; Left and Top shift them to the
// playfield, and clicks are shifted back before they are tested.
constexpr int Width = 220, Height = 142;
constexpr int Left = CentredBoxLeft(Width), Top = CentredBoxTop(Height);
constexpr int RowTop = 44, RowHeight = 24;
constexpr int BarLeft = 76, StepWidth = 10, BarHeight = 10;
constexpr int OkLeft = 60, OkTop = 108, OkWidth = 100, OkHeight = 24;

constexpr const char* RowNames[2] = {"Music", "Effects"};
// Indexed by level: raising MaxVolumeLevel without adding texts would leave null pointers at the
// end.
constexpr const char* LevelTexts[MaxVolumeLevel + 1] = {"0", "1", "2", "3", "4", "5",
                                                        "6", "7", "8", "9", "10"};

uint32_t boxPixels[Width * Height];

int Level(int row) {
    return row == 0 ? MusicVolumeLevel() : EffectsVolumeLevel();
}

// For a finger: each row's levels, each a click on its step of the bar; OK.
void ListFingerRows() {
    BeginFingerRows("Volume");
    for (int row = 0; row < 2; ++row) {
        AddFingerRow(RowNames[row]);
        const int y = Top + RowTop + row * RowHeight + 1 + BarHeight / 2;
        // Level n sits n * 10 pixels along the bar, which RowAt turns back into n: for 7, (70 + 5)
        // / 10 = 7.
        for (int level = 0; level <= MaxVolumeLevel; ++level)
            AddFingerButton(LevelTexts[level], Left + BarLeft + level * StepWidth, y,
                            level == Level(row));
    }
    AddFingerRow("");
    AddFingerButton("OK", Left + OkLeft + OkWidth / 2, Top + OkTop + OkHeight / 2);
    EndFingerRows();
}

void Show(int chosen) {
    Canvas box{boxPixels, Width, Height};
    // Filling the whole canvas first wipes the previous paint; the inset fill after it leaves a
    // border one pixel wide.
    FillCanvas(box, 0, 0, Width, Height, BoxBorder);
    FillCanvas(box, 1, 1, Width - 2, Height - 2, ChromeFace);
    DrawCanvasText(box, (Width - CanvasTextWidth("Volume", 2)) / 2, 12, "Volume", ChromeText, 2);
    for (int row = 0; row < 2; ++row) {
        const int y = RowTop + row * RowHeight;
        if (row == chosen) FillCanvas(box, 6, y - 4, Width - 12, RowHeight - 2, ChromeHighlight);
        const uint32_t text = row == chosen ? BoxHotText : ChromeText;
        DrawCanvasText(box, 12, y + 2, RowNames[row], text, 1);
        const int level = Level(row);
        // Level 7 fills steps 0 to 6 and level 0 fills none; each step is painted 8 of its 10
        // pixels wide, so a gap shows between them.
        for (int step = 0; step < MaxVolumeLevel; ++step)
            FillCanvas(box, BarLeft + step * StepWidth, y + 1, StepWidth - 2, BarHeight,
                       step < level ? (row == chosen ? BoxHotText : ChromeHighlight) : Groove);
        DrawCanvasText(box, BarLeft + MaxVolumeLevel * StepWidth + 10, y + 2, LevelTexts[level],
                       text, 1);
    }
    DrawCanvasText(box, 12, RowTop + 2 * RowHeight, "0 is silent, 10 is full", BoxQuietText, 1);
    FillCanvas(box, OkLeft, OkTop, OkWidth, OkHeight, ChromeHighlight);
    FillCanvas(box, OkLeft + 2, OkTop + 2, OkWidth - 4, OkHeight - 4, BoxButtonFace);
    DrawCanvasText(box, OkLeft + (OkWidth - CanvasTextWidth("OK", 1)) / 2,
                   OkTop + (OkHeight - GlyphHeight) / 2, "OK", ChromeText, 1);
    PresentOverlay(boxPixels, Left, Top, Width, Height);
    ListFingerRows();
}

// Sets a row's level; the effects let the player hear the new level at once
// (the music is heard going on).
void SetLevel(int row, int level) {
    // Callers may ask for one past either end: Left at level 0 asks for -1, which becomes 0 and
    // returns below as unchanged, without a sound.
    if (level < 0) level = 0;
    if (level > MaxVolumeLevel) level = MaxVolumeLevel;
    if (level == Level(row)) return;
    if (row == 0)
        SetVolumeLevels(level, EffectsVolumeLevel());
    else
        SetVolumeLevels(MusicVolumeLevel(), level);
    if (row == 1) PlaySound(SoundShot);
}

// The row whose bar (or its name) is under the point, or -1; *level the level there.
int RowAt(int x, int y, int* level) {
    for (int row = 0; row < 2; ++row) {
        // The same band that Show highlights: row 0 takes y 40 to 61, row 1 takes 64 to 85, and
        // the two pixels between belong to neither.
        const int top = RowTop + row * RowHeight - 4;
        if (y < top || y >= top + RowHeight - 2 || x < 6 || x >= Width - 6) continue;
        // Rounds to the nearest step edge: x 76 to 80 gives 0, 81 to 90 gives 1. Right of the bar
        // it can pass 10 (x 213 gives 14), which SetLevel clamps.
        const int steps = (x - BarLeft + StepWidth / 2) / StepWidth;
        *level = x < BarLeft ? -1 : steps;
        return row;
    }
    return -1;
}

bool IsOnOk(int x, int y) {
    return x >= OkLeft && x < OkLeft + OkWidth && y >= OkTop && y < OkTop + OkHeight;
}
}  // namespace

int RunVolumeBox(WindowHandle, int row) {
    int chosen = row == 1 ? 1 : 0;
    // Compared at the end, so a level moved and put back causes no save.
    const int startMusic = MusicVolumeLevel(), startEffects = EffectsVolumeLevel();
    ModalBox modal = OpenModalBox();
    Show(chosen);
    WindowMessage m;
    bool open = true, quit = false;
    while (open) {
        if (!GetWindowMessage(&m)) {
            quit = true;
            break;
        }
        bool redraw = false;
        if (HandleModalMessage(&modal, m, &redraw)) {
            if (redraw) Show(chosen);
            continue;
        }
        const int was = Level(chosen), wasChosen = chosen;
        if (m.message == MsgKeyDown) {
            // With two rows, Up and Down both swap to the other one.
            if (m.wParam == VkUp || m.wParam == VkDown) chosen = 1 - chosen;
            if (m.wParam == VkLeft) SetLevel(chosen, was - 1);
            if (m.wParam == VkRight) SetLevel(chosen, was + 1);
            if (m.wParam == VkReturn || m.wParam == VkSpace || m.wParam == VkEscape) open = false;
        } else if (m.message == MsgPadButtonDown) {
            if (m.wParam == PadUp || m.wParam == PadDown) chosen = 1 - chosen;
            if (m.wParam == PadLeft) SetLevel(chosen, was - 1);
            if (m.wParam == PadRight) SetLevel(chosen, was + 1);
            if (m.wParam == PadSouth || m.wParam == PadEast || m.wParam == PadBack) open = false;
        } else if (m.message == MsgLButtonDown) {
            const int x = MessageX(m.lParam) - Left, y = MessageY(m.lParam) - Top;
            int level = -1;
            const int at = RowAt(x, y, &level);
            if (at >= 0) {
                chosen = at;
                // A click on the row's name leaves level at -1 and only chooses the row.
                if (level >= 0) SetLevel(at, level);
            }
            if (IsOnOk(x, y)) open = false;
        }
        // Both tests are needed: the two rows may stand at the same level, and a level may change
        // within one row.
        if (open && (chosen != wasChosen || Level(chosen) != was)) Show(chosen);
    }
    // Reached on the quit path too, so changes are saved before the 0 is returned.
    if (MusicVolumeLevel() != startMusic || EffectsVolumeLevel() != startEffects)
        SaveControlSettings();
    if (quit) return 0;
    CloseModalBox(modal);
    return 1;
}
