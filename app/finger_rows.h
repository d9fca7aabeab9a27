#pragma once
// What a finger can pick in the open box (the volume box, the Controls
// screen, Best games), for the browser's page: rows of buttons, each with
// its text and the playfield point a click on it goes to. On a phone the
// box's own rows are too small for a finger, so the page shows these in a
// popup of its own and clicks the box where a button is tapped, which the
// box takes as any click. Each box lists them whenever it draws itself; the
// desktop keeps nothing (finger_rows_none.cpp).
// The box's title and its first row.
void BeginFingerRows(const char* title);
// A row of buttons under its label ("" for none).
void AddFingerRow(const char* label);
// lit: the box shows it chosen (a level, the place with the focus).
void AddFingerButton(const char* text, int x, int y, bool lit = false);
// The rows are complete: the page shows them.
void EndFingerRows();
// The box has closed.
void ClearFingerRows();
