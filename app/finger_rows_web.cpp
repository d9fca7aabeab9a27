#include "app/finger_rows.h"

#include <emscripten/emscripten.h>

#include <cstdio>

namespace {
// The rows as JSON for the page, written into a fixed buffer (no allocation
// while a box is open): {"title": ..., "rows": [{"label": ..., "buttons":
// [{"text": ..., "x": ..., "y": ..., "lit": ...}, ...]}, ...]}, or "" with
// no box open.
// The version changes with every new list, so the page knows to look again.
struct FingerRows {
    char json[16384];
    int length;
    bool overflowed;
    bool rowOpen;    // a row's buttons list is open
    bool anyButton;  // the open row has a button already
    bool anyRow;
    int version;
};
FingerRows rows{{}, 0, false, false, false, false, 0};

void Append(const char* text) {
    for (const char* c = text; *c; ++c) {
        if (rows.length + 2 >= static_cast<int>(sizeof rows.json)) {
            rows.overflowed = true;
            return;
        }
        rows.json[rows.length++] = *c;
    }
    rows.json[rows.length] = '\0';
}

// A JSON string of the text: quotes, backslashes and control bytes escaped.
void AppendQuoted(const char* text) {
    Append("\"");
    for (const char* c = text; *c; ++c) {
        char one[8];
        if (*c == '"' || *c == '\\')
            std::snprintf(one, sizeof one, "\\%c", *c);
        else if (static_cast<unsigned char>(*c) < 0x20)
            std::snprintf(one, sizeof one, "\\u%04x", static_cast<unsigned char>(*c));
        else
            one[0] = *c, one[1] = '\0';
        Append(one);
    }
    Append("\"");
}

void CloseRow() {
    if (rows.rowOpen) Append("]}");
    rows.rowOpen = false;
}
}  // namespace

void BeginFingerRows(const char* title) {
    rows.length = 0;
    rows.json[0] = '\0';
    rows.overflowed = rows.rowOpen = rows.anyButton = rows.anyRow = false;
    Append("{\"title\": ");
    AppendQuoted(title);
    Append(", \"rows\": [");
}

void AddFingerRow(const char* label) {
    CloseRow();
    if (rows.anyRow) Append(", ");
    rows.anyRow = rows.rowOpen = true;
    rows.anyButton = false;
    Append("{\"label\": ");
    AppendQuoted(label);
    Append(", \"buttons\": [");
}

void AddFingerButton(const char* text, int x, int y, bool lit) {
    if (!rows.rowOpen) AddFingerRow("");
    if (rows.anyButton) Append(", ");
    rows.anyButton = true;
    char point[48];
    std::snprintf(point, sizeof point, ", \"x\": %d, \"y\": %d, \"lit\": %s}", x, y,
                  lit ? "true" : "false");
    Append("{\"text\": ");
    AppendQuoted(text);
    Append(point);
}

void EndFingerRows() {
    CloseRow();
    Append("]}");
    if (rows.overflowed) rows.length = 0, rows.json[0] = '\0';  // none rather than a broken list
    ++rows.version;
}

void ClearFingerRows() {
    rows.length = 0;
    rows.json[0] = '\0';
    ++rows.version;
}

// The page's looks (web/page.js), through the module's exports.
extern "C" {
EMSCRIPTEN_KEEPALIVE int tobble_finger_rows_version() {
    return rows.version;
}

EMSCRIPTEN_KEEPALIVE const char* tobble_finger_rows() {
    return rows.json;
}
}
