#include "graphics/shown_frame.h"

#include <algorithm>
#include <cstring>

namespace {
int64_t Area(const Rect& r) {
    return static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
}

Rect Union(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

void ClearWritten(ShownFrame* shown) {
    for (auto& row : shown->written)
        for (bool& tile : row) tile = false;
}

// Compares one tile with the copy shown, row by row, and takes the rows that
// differ into it; the box of the pixels that differ, empty when none do.
Rect TakeTile(ShownFrame* shown, const uint32_t* frame, int pitch, Rect tile) {
    Rect box{tile.right, tile.bottom, tile.left, tile.top};
    const int width = tile.right - tile.left;
    for (int y = tile.top; y < tile.bottom; ++y) {
        const uint32_t* now = frame + static_cast<size_t>(y) * pitch + tile.left;
        uint32_t* was = shown->pixels.data() + static_cast<size_t>(y) * shown->width + tile.left;
        if (std::memcmp(now, was, static_cast<size_t>(width) * 4) == 0) continue;
        int first = 0, last = width - 1;
        while (now[first] == was[first]) ++first;
        while (now[last] == was[last]) --last;
        std::memcpy(was + first, now + first, static_cast<size_t>(last - first + 1) * 4);
        box.left = std::min(box.left, tile.left + first);
        box.right = std::max(box.right, tile.left + last + 1);
        box.top = std::min(box.top, y);
        box.bottom = y + 1;
    }
    return box;
}

// The window pixels that merging a and b would send beyond the two (their
// overlap counts against it), back buffer pixels counted scale x scale.
int64_t Waste(const Rect& a, const Rect& b) {
    return Area(Union(a, b)) - Area(a) - Area(b);
}

// Adds an area to the list: merged into the one already there that it wastes
// least with, when that is at most slack; otherwise kept apart, and when the
// list is then over capacity the two that waste least together are merged.
int AddArea(Rect* areas, int count, int capacity, Rect area, int64_t slack) {
    int best = -1;
    int64_t bestWaste = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t waste = Waste(areas[i], area);
        if (best < 0 || waste < bestWaste) {
            best = i;
            bestWaste = waste;
        }
    }
    if (best >= 0 && bestWaste <= slack) {
        areas[best] = Union(areas[best], area);
        return count;
    }
    if (count < capacity) {
        areas[count] = area;
        return count + 1;
    }
    // Full: of the areas and the new one, the pair that wastes least merges.
    int first = -1, second = capacity;
    int64_t least = bestWaste;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            const int64_t waste = Waste(areas[i], areas[j]);
            if (waste < least) {
                first = i;
                second = j;
                least = waste;
            }
        }
    if (first < 0) {
        areas[best] = Union(areas[best], area);
        return count;
    }
    areas[first] = Union(areas[first], areas[second]);
    areas[second] = area;
    return count;
}
}  // namespace

void ResetShownFrame(ShownFrame* shown, int width, int height) {
    shown->width = std::max(width, 0);
    shown->height = std::max(height, 0);
    shown->tileWidth = std::max(1, (shown->width + ShownColumns - 1) / ShownColumns);
    shown->tileHeight = std::max(1, (shown->height + ShownRows - 1) / ShownRows);
    shown->known = false;
    ClearWritten(shown);
    shown->pixels.assign(static_cast<size_t>(shown->width) * shown->height, 0);
}

void NoteWritten(ShownFrame* shown, Rect area) {
    const Rect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, shown->width),
                 std::min(area.bottom, shown->height)};
    if (IsEmpty(r)) return;
    const int lastRow = std::min((r.bottom - 1) / shown->tileHeight, ShownRows - 1);
    const int lastColumn = std::min((r.right - 1) / shown->tileWidth, ShownColumns - 1);
    for (int row = r.top / shown->tileHeight; row <= lastRow; ++row)
        for (int column = r.left / shown->tileWidth; column <= lastColumn; ++column)
            shown->written[row][column] = true;
}

void ForgetShown(ShownFrame* shown) {
    shown->known = false;
}

bool WrittenSinceTaken(const ShownFrame* shown) {
    for (const auto& row : shown->written)
        for (bool tile : row)
            if (tile) return true;
    return false;
}

void TakeWholeFrame(ShownFrame* shown, const uint32_t* frame, int pitch) {
    for (int y = 0; y < shown->height; ++y)
        std::memcpy(shown->pixels.data() + static_cast<size_t>(y) * shown->width,
                    frame + static_cast<size_t>(y) * pitch, static_cast<size_t>(shown->width) * 4);
    ClearWritten(shown);
    shown->known = true;
}

int TakeChangedAreas(ShownFrame* shown, const uint32_t* frame, int pitch, int scale, Rect* areas,
                     int capacity) {
    int count = 0;
    const int64_t windowPixels = static_cast<int64_t>(scale) * scale;
    const int64_t slack = ShownWindowWaste / std::max<int64_t>(windowPixels, 1);
    for (int row = 0; row < ShownRows; ++row) {
        const int top = row * shown->tileHeight;
        if (top >= shown->height) break;
        const int bottom = std::min(top + shown->tileHeight, shown->height);
        for (int column = 0; column < ShownColumns; ++column) {
            if (!shown->written[row][column]) continue;
            const int left = column * shown->tileWidth;
            const int right = std::min(left + shown->tileWidth, shown->width);
            if (left >= right) continue;
            const Rect box = TakeTile(shown, frame, pitch, Rect{left, top, right, bottom});
            if (!IsEmpty(box) && capacity > 0) count = AddArea(areas, count, capacity, box, slack);
        }
    }
    ClearWritten(shown);
    return count;
}
