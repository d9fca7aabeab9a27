#pragma once
// The layout shared by the seal's and the guest's sheets: six heads 96 x 88
// in a row at the top, three bodies 96 x 104 below them (upright, leaning
// one way, leaning the other), and on the seal's sheet five rank faces
// 96 x 86 below those. Each creature is drawn whole, head on body, on a
// 96 x 192 figure and cut at row 88, so head and body meet without a seam
// when the game puts the body 88 pixels below the head.
#include <functional>
#include <vector>

#include "resources/pictures/canvas.h"

enum class Face {
    Open,
    HalfShut,
    Shut,
    Alarmed,
    Squeezed,
    Struck,
    Glum,
    Meh,
    Okay,
    Happy,
    Laughing
};

struct Pose {
    Face face = Face::Open;
    float lean = 0;    // how far the tail swings sideways, in pixels
    bool body = true;  // false: the head alone (rank faces)
    int raise = 0;     // lifts the head by this many pixels
};

inline constexpr int FigureWidth = 96, FigureHeight = 192, NeckRow = 88;

using DrawFigure = std::function<void(Canvas& figure, const Pose& pose)>;

// Builds the sheet: heads, bodies and, when `rankFaces`, the five faces.
Canvas MakeCreatureSheet(const std::vector<Rgb>& palette, const DrawFigure& draw, bool rankFaces);

// Sideways offset of the body at row y for a lean: nothing at the neck,
// growing towards the tail.
float LeanAt(float y, float lean);
