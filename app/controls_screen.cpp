/*
 * Runs the modal screen on which keys and pad buttons are assigned to actions. RunControlsScreen
 * pumps messages into Handle, which moves the focus, starts or ends a wait, or binds and clears,
 * and then Show redraws the whole box. A single focus number names the chosen cell or button for
 * drawing, hit testing and binding alike. Every change is made on a copy of the current bindings,
 * put into effect, and saved at once, so closing the screen has nothing left to store.
 */
#include "app/controls_screen.h"

#include <cstdio>

#include "app/controls_state.h"

#include "app/box_style.h"
#include "app/chrome_canvas.h"
#include "app/finger_rows.h"
#include "app/modal_box.h"
#include "app/window/message_queue.h"
#include "app/window/window_messages.h"
#include "graphics/display.h"
#include "input/bindings.h"
#include "input/gamepad.h"
#include "input/key_names.h"

namespace {
constexpr uint32_t CellFace = 0xFFFFFF;

constexpr int Width = 448, Height = 292;
constexpr int Left = CentredBoxLeft(Width), Top = CentredBoxTop(Height);
constexpr int HeadTop = 42, RowTop = 56, RowHeight = 26, CellHeight = 20;
// Left edges inside the box. Columns 0 and 1 are the two key slots, 2 and 3 the two pad slots; the
// code below tells them apart by column < 2.
constexpr int CellLefts[4] = {118, 194, 276, 362};
constexpr int CellWidths[4] = {72, 72, 82, 82};
constexpr int ButtonTop = 254, ButtonHeight = 26;
constexpr int ResetLeft = 118, ResetWidth = 130, CloseLeft = 316, CloseWidth = 100;
constexpr int CellCount = ActionCount * 4;
// Focus counts cells row by row as action * 4 + column, then the two buttons. With five actions
// the cells are 0 to 19, Reset is 20, Close is 21, and 22 is the count Tab wraps at.
constexpr int FocusReset = CellCount, FocusClose = CellCount + 1, FocusCount = CellCount + 2;
constexpr uint16_t PositionBackspace = 42, PositionDelete = 76;

constexpr const char* ActionNames[ActionCount] = {"Lane 1", "Lane 2", "Lane 3", "Start / end round",
                                                  "Pause"};

// What the open screen remembers between messages. While listening is true, focus must be a cell,
// because the binding code divides it by 4 to find the action.
struct Screen {
    int focus;
    bool listening;
    int commandHeld;  // Ctrl or Cmd keys down, where they keep keys for the page
    char status[128];
};

// About half a megabyte (448 x 292 x 4 bytes), so it is kept off the stack.
uint32_t screenPixels[Width * Height];

// The frame is what remains of the first fill after a smaller one covers its middle: 2 pixels wide
// when focused, 1 otherwise.
void Button(Canvas box, int x, int w, const char* text, bool focused) {
    FillCanvas(box, x, ButtonTop, w, ButtonHeight, focused ? ChromeHighlight : BoxBorder);
    FillCanvas(box, x + (focused ? 2 : 1), ButtonTop + (focused ? 2 : 1), w - (focused ? 4 : 2),
               ButtonHeight - (focused ? 4 : 2), BoxButtonFace);
    DrawCanvasText(box, x + (w - CanvasTextWidth(text, 1)) / 2,
                   ButtonTop + (ButtonHeight - GlyphHeight) / 2, text, ChromeText, 1);
}

// The cell's binding by name, cut to what the cell holds.
void CellText(int action, int column, char* out, size_t size) {
    const Bindings& b = CurrentBindings();
    if (column < 2) {
        KeyPositionLabel(b.keys[action][column], out, size);
    } else {
        std::snprintf(out, size, "%s", PadButtonLabel(b.pads[action][column - 2]));
    }
    // Six pixels go to margins: a 72-pixel cell holds (72 - 6) / 6 = 11 characters, an 82-pixel
    // one 12. The cut is made only inside the buffer.
    const size_t fits = static_cast<size_t>((CellWidths[column] - 6) / GlyphAdvance);
    if (fits < size) out[fits] = '\0';
}

// For a finger: each action's four places, what the screen says, its two buttons.
void ListFingerRows(const Screen& s) {
    BeginFingerRows("Controls");
    for (int action = 0; action < ActionCount; ++action) {
        AddFingerRow(ActionNames[action]);
        for (int column = 0; column < 4; ++column) {
            // The whole name: a finger's button has the room the cell lacks.
            const Bindings& b = CurrentBindings();
            char text[32];
            if (s.focus == action * 4 + column && s.listening)
                std::snprintf(text, sizeof text, "%s", "...");
            else if (column < 2)
                KeyPositionLabel(b.keys[action][column], text, sizeof text);
            else
                std::snprintf(text, sizeof text, "%s", PadButtonLabel(b.pads[action][column - 2]));
            // The cell's centre in playfield coordinates. Handle takes Left and Top off again, so
            // a click sent here lands on this same cell in FocusAt.
            AddFingerButton(text, Left + CellLefts[column] + CellWidths[column] / 2,
                            Top + RowTop + action * RowHeight + CellHeight / 2,
                            s.focus == action * 4 + column);
        }
    }
    // The status goes out as a label with no buttons under it; the unlabelled row after it holds
    // Reset and Close.
    AddFingerRow(s.status);
    AddFingerRow("");
    AddFingerButton("Reset to defaults", Left + ResetLeft + ResetWidth / 2,
                    Top + ButtonTop + ButtonHeight / 2);
    AddFingerButton("Close", Left + CloseLeft + CloseWidth / 2, Top + ButtonTop + ButtonHeight / 2);
    EndFingerRows();
}

void Show(const Screen& s) {
    Canvas box{screenPixels, Width, Height};
    FillCanvas(box, 0, 0, Width, Height, BoxBorder);
    FillCanvas(box, 1, 1, Width - 2, Height - 2, ChromeFace);
    DrawCanvasText(box, (Width - CanvasTextWidth("Controls", 2)) / 2, 12, "Controls", ChromeText,
                   2);
    DrawCanvasText(box, 12, HeadTop, "Action", BoxQuietText, 1);
    DrawCanvasText(box, CellLefts[0], HeadTop, "Keys", BoxQuietText, 1);
    DrawCanvasText(box, CellLefts[2], HeadTop, "Pad buttons", BoxQuietText, 1);
    for (int action = 0; action < ActionCount; ++action) {
        const int y = RowTop + action * RowHeight;
        DrawCanvasText(box, 12, y + (CellHeight - GlyphHeight) / 2, ActionNames[action], ChromeText,
                       1);
        for (int column = 0; column < 4; ++column) {
            const bool hot = s.focus == action * 4 + column;
            const int x = CellLefts[column];
            FillCanvas(box, x, y, CellWidths[column], CellHeight,
                       hot ? ChromeHighlight : BoxBorder);
            // The chosen cell keeps its solid highlight, which is why its text changes colour
            // below.
            if (!hot)
                FillCanvas(box, x + 1, y + 1, CellWidths[column] - 2, CellHeight - 2, CellFace);
            char text[32];
            if (hot && s.listening)
                std::snprintf(text, sizeof text, "%s", "...");
            else
                CellText(action, column, text, sizeof text);
            DrawCanvasText(box, x + 4, y + (CellHeight - GlyphHeight) / 2, text,
                           hot ? BoxHotText : ChromeText, 1);
        }
    }
    // With five actions this is 56 + 130 + 4 = 190, and the last note starts at 216, clear of the
    // buttons at 254. Another action would move the notes down by 26.
    const int noteTop = RowTop + ActionCount * RowHeight + 4;
    DrawCanvasText(box, 12, noteTop, s.status, ChromeText, 1);
    DrawCanvasText(box, 12, noteTop + 14, "Escape always pauses. Here it ends a wait or closes.",
                   BoxQuietText, 1);
    DrawCanvasText(box, 12, noteTop + 26, "Backspace or Delete clears a key.", BoxQuietText, 1);
    Button(box, ResetLeft, ResetWidth, "Reset to defaults", s.focus == FocusReset);
    Button(box, CloseLeft, CloseWidth, "Close", s.focus == FocusClose);
    PresentOverlay(screenPixels, Left, Top, Width, Height);
    ListFingerRows(s);
}

// Takes a point relative to the box and gives the focus number there, or -1. Rows are 26 apart but
// cells 20 high, so the gaps between them count as a miss. For example (200, 85) is in row 1,
// column 1, which gives 5.
int FocusAt(int x, int y) {
    for (int action = 0; action < ActionCount; ++action) {
        const int top = RowTop + action * RowHeight;
        if (y < top || y >= top + CellHeight) continue;
        for (int column = 0; column < 4; ++column)
            if (x >= CellLefts[column] && x < CellLefts[column] + CellWidths[column])
                return action * 4 + column;
    }
    if (y >= ButtonTop && y < ButtonTop + ButtonHeight) {
        if (x >= ResetLeft && x < ResetLeft + ResetWidth) return FocusReset;
        if (x >= CloseLeft && x < CloseLeft + CloseWidth) return FocusClose;
    }
    return -1;
}

// Arrows and the d-pad: along a row, down the rows, then to the two buttons.
int Step(int focus, int dx, int dy) {
    if (focus >= CellCount) {
        // Going up returns to the last row at the side the button stands on: column 0 from Reset,
        // column 3 from Close.
        if (dy < 0) return (ActionCount - 1) * 4 + (focus == FocusReset ? 0 : 3);
        if (dx != 0) return focus == FocusReset ? FocusClose : FocusReset;
        return focus;
    }
    const int row = focus / 4, column = focus % 4;
    // Adding 4 keeps the remainder from going negative: left from column 0 gives (0 - 1 + 4) % 4 =
    // 3, the other end of the same row.
    if (dx != 0) return row * 4 + (column + dx + 4) % 4;
    // Down from the last row goes to Reset under the key columns and to Close under the pad
    // columns.
    if (row + dy >= ActionCount) return column < 2 ? FocusReset : FocusClose;
    if (row + dy < 0) return focus;
    return (row + dy) * 4 + column;
}

// The slot a key (keys = true) or a button goes to: the chosen cell's, or the
// first free one of the row, or the first.
int SlotFor(const Bindings& b, int focus, bool keys) {
    const int column = focus % 4;
    // The input matches the kind of cell chosen, so it goes exactly there; % 2 turns columns 2 and
    // 3 into pad slots 0 and 1. Otherwise, such as a key pressed on a pad cell, the row's slots of
    // the right kind are searched.
    if (keys == (column < 2)) return column % 2;
    for (int slot = 0; slot < BindingSlots; ++slot)
        if (keys ? b.keys[focus / 4][slot] == NoKeyPosition
                 : b.pads[focus / 4][slot] == NoPadButton)
            return slot;
    return 0;
}

// given: what the action it came from took in its place ("" for nothing).
void Changed(Screen* s, const Bindings& b, int action, const char* name, int from,
             const char* given) {
    // The order matters: SaveControlSettings stores the current bindings, so the new ones must be
    // set first.
    SetBindings(b);
    SaveControlSettings();
    // from is the action that had the key or button before, negative when none did.
    if (from >= 0 && given[0])
        std::snprintf(s->status, sizeof s->status, "%s moved from %s to %s; %s takes %s", name,
                      ActionNames[from], ActionNames[action], ActionNames[from], given);
    else if (from >= 0)
        std::snprintf(s->status, sizeof s->status, "%s moved from %s to %s", name,
                      ActionNames[from], ActionNames[action]);
    else
        std::snprintf(s->status, sizeof s->status, "%s: %s", ActionNames[action], name);
}

void BindKeyHere(Screen* s, uint16_t position) {
    const int action = s->focus / 4;
    // A refused key leaves listening on, so the player can press another without choosing the cell
    // again. A held Ctrl or Cmd counts in the decision.
    if (!IsBindableKey(action, position, s->commandHeld > 0) || !KeyPositionHasListName(position)) {
        char name[32];
        KeyPositionLabel(position, name, sizeof name);
        std::snprintf(s->status, sizeof s->status, "%s is kept for the game's own use",
                      name[0] ? name : "That key");
        return;
    }
    Bindings b = CurrentBindings();
    int fromSlot = 0;
    const int from = BindKey(&b, action, SlotFor(b, s->focus, true), position, &fromSlot);
    char name[32], given[32] = "";
    KeyPositionLabel(position, name, sizeof name);
    // Read after BindKey has changed b, so this names what the other action holds now, not the key
    // it lost.
    if (from >= 0) KeyPositionLabel(b.keys[from][fromSlot], given, sizeof given);
    s->listening = false;
    Changed(s, b, action, name, from, given);
}

void BindButtonHere(Screen* s, uint32_t button) {
    // A button that cannot be bound is ignored without a message, and the wait goes on.
    if (!IsBindablePadButton(button)) return;
    const int action = s->focus / 4;
    Bindings b = CurrentBindings();
    int fromSlot = 0;
    const int from = BindPadButton(&b, action, SlotFor(b, s->focus, false),
                                   static_cast<uint8_t>(button), &fromSlot);
    s->listening = false;
    Changed(s, b, action, PadButtonLabel(static_cast<uint8_t>(button)), from,
            from >= 0 ? PadButtonLabel(b.pads[from][fromSlot]) : "");
}

void Clear(Screen* s) {
    s->listening = false;
    // Reset and Close have no binding. Without this return, focus 20 would index action 5, past
    // the end of the arrays.
    if (s->focus >= CellCount) return;
    Bindings b = CurrentBindings();
    const int action = s->focus / 4, column = s->focus % 4;
    if (column < 2)
        b.keys[action][column] = NoKeyPosition;
    else
        b.pads[action][column - 2] = NoPadButton;
    SetBindings(b);
    SaveControlSettings();
    std::snprintf(s->status, sizeof s->status, "%s: cleared", ActionNames[action]);
}

// Enter, Space, a click or the pad's bottom button on the focus; false: close.
bool Activate(Screen* s) {
    if (s->focus == FocusClose) return false;
    if (s->focus == FocusReset) {
        // Only the bindings go back to their defaults; the volumes are saved as they stand.
        SetBindings(DefaultBindings());
        SaveControlSettings();
        std::snprintf(s->status, sizeof s->status, "%s", "Back to the game's own controls");
        return true;
    }
    // Nothing is bound yet: the next suitable key or pad message does that through Handle.
    s->listening = true;
    std::snprintf(s->status, sizeof s->status, "Press a key or pad button for %s",
                  ActionNames[s->focus / 4]);
    return true;
}

// One key or pad message; false when it closes the screen.
bool Handle(Screen* s, const WindowMessage& m) {
    const uint16_t position = KeyPositionOf(m.lParam);
    // The test for more than 0 covers a modifier pressed before the screen opened: its release
    // arrives here without a matching press and must not take the count below zero.
    if (m.message == MsgKeyUp && IsCommandModifier(position) && s->commandHeld > 0)
        --s->commandHeld;
    // Auto-repeat sends more presses but just one release, so repeats are left out of the count.
    if (m.message == MsgKeyDown && IsCommandModifier(position) && !(m.lParam & KeyRepeated))
        ++s->commandHeld;
    if (m.message == MsgKeyDown) {
        const bool escape = m.wParam == VkEscape || position == PositionEscape;
        const bool clears = position == PositionBackspace || position == PositionDelete;
        if (s->listening) {
            // However the place was chosen, these keys keep their meaning.
            if (escape) {
                s->listening = false;
                std::snprintf(s->status, sizeof s->status, "%s: nothing bound",
                              ActionNames[s->focus / 4]);
            } else if (clears) {
                Clear(s);
            } else if (!(m.lParam & KeyRepeated) && !IsCommandModifier(position)) {
                // An Enter still held from starting the wait keeps repeating and would otherwise
                // be taken as the answer. Modifiers are passed over so that they can be held
                // without ending the wait.
                BindKeyHere(s, position);
            }
            // While waiting, a key goes no further, so an arrow is offered for binding and does
            // not move the focus.
            return true;
        }
        if (escape) return false;
        if (m.wParam == VkLeft) s->focus = Step(s->focus, -1, 0);
        if (m.wParam == VkRight) s->focus = Step(s->focus, 1, 0);
        if (m.wParam == VkUp) s->focus = Step(s->focus, 0, -1);
        if (m.wParam == VkDown) s->focus = Step(s->focus, 0, 1);
        // Tab walks through cells and buttons alike, from Close (21) back to the first cell (0).
        if (m.wParam == VkTab) s->focus = (s->focus + 1) % FocusCount;
        if (clears) Clear(s);
        if (m.wParam == VkReturn || m.wParam == VkSpace) return Activate(s);
        return true;
    }
    if (m.message == MsgPadButtonDown) {
        if (s->listening) {
            // This comes before the navigation below, so during a wait the buttons that would
            // move, clear or close are offered for binding instead.
            BindButtonHere(s, m.wParam);
            return true;
        }
        if (m.wParam == PadLeft) s->focus = Step(s->focus, -1, 0);
        if (m.wParam == PadRight) s->focus = Step(s->focus, 1, 0);
        if (m.wParam == PadUp) s->focus = Step(s->focus, 0, -1);
        if (m.wParam == PadDown) s->focus = Step(s->focus, 0, 1);
        if (m.wParam == PadWest) Clear(s);
        if (m.wParam == PadEast || m.wParam == PadBack) return false;
        if (m.wParam == PadSouth || m.wParam == PadStart) return Activate(s);
        return true;
    }
    if (m.message == MsgLButtonDown) {
        const int at = FocusAt(MessageX(m.lParam) - Left, MessageY(m.lParam) - Top);
        // Any click ends a wait, even one that hits nothing; one on a cell starts a new wait there
        // through Activate.
        s->listening = false;
        if (at < 0) return true;
        s->focus = at;
        return Activate(s);
    }
    return true;
}
}  // namespace

int RunControlsScreen(WindowHandle) {
    Screen screen{0, false, 0, "Choose a place, then press a key or pad button"};
    ModalBox modal = OpenModalBox();
    Show(screen);
    WindowMessage m;
    for (;;) {
        // The quit message ends the loop here, and 0 tells the caller to pass the quit on.
        if (!GetWindowMessage(&m)) return 0;
        bool redraw = false;
        // The modal box gets first look at each message; what it handles never reaches the
        // bindings, though it may ask for a redraw.
        if (HandleModalMessage(&modal, m, &redraw)) {
            if (redraw) Show(screen);
            continue;
        }
        if (m.message != MsgKeyDown && m.message != MsgKeyUp && m.message != MsgPadButtonDown &&
            m.message != MsgLButtonDown)
            continue;
        if (!Handle(&screen, m)) break;
        // A key's release changes only the modifier count, which is not drawn, so no redraw is
        // needed.
        if (m.message != MsgKeyUp) Show(screen);
    }
    CloseModalBox(modal);
    return 1;
}
