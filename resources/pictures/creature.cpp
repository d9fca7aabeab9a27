/*
 * Draws each pose whole on a fresh canvas through the caller's function, then pastes only the
 * needed rows into the sheet, so no pose marks another.
 */
#include "resources/pictures/creature.h"

#include <algorithm>
#include <cmath>

float LeanAt(float y, float lean) {
    // At row 140 with lean 10, t is 52 / 104 = 0.5 and the shift about 3.5 pixels; the clamp keeps
    // negative bases out of pow.
    float t = std::clamp((y - NeckRow) / float(FigureHeight - NeckRow), 0.0f, 1.0f);
    return lean * std::pow(t, 1.5f);
}

Canvas MakeCreatureSheet(const std::vector<Rgb>& palette, const DrawFigure& draw, bool rankFaces) {
    Canvas sheet(584, rankFaces ? 280 : 192, palette);
    const Face heads[] = {Face::Open,    Face::HalfShut, Face::Shut,
                          Face::Alarmed, Face::Squeezed, Face::Struck};
    for (int k = 0; k < 6; ++k) {
        Canvas figure(FigureWidth, FigureHeight, palette);
        draw(figure, {heads[k], 0, true, 0});
        sheet.Paste(figure, 0, 0, 96, NeckRow, 96 * k, 0);
    }
    const float leans[] = {0, 10, -10};
    for (int j = 0; j < 3; ++j) {
        Canvas figure(FigureWidth, FigureHeight, palette);
        draw(figure, {Face::Open, leans[j], true, 0});
        sheet.Paste(figure, 0, NeckRow, 96, 104, 96 * j, 88);
    }
    if (rankFaces) {
        const Face ranks[] = {Face::Glum, Face::Meh, Face::Okay, Face::Happy, Face::Laughing};
        for (int k = 0; k < 5; ++k) {
            Canvas figure(FigureWidth, FigureHeight, palette);
            // The head is raised by 2, which matches the cut at 86 rows instead of 88.
            draw(figure, {ranks[k], 0, false, 2});
            sheet.Paste(figure, 0, 0, 96, 86, 96 * k, 192);
        }
    }
    return sheet;
}
