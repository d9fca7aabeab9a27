/*
 * Paints lettering from back to front: shadow, outline, ramp, then shine. The shadow is cast by
 * the outlined shape, so it shows beyond the outline too.
 */
#include "resources/pictures/lettering.h"

void PaintLettering(Canvas& canvas, const Mask& ink, int top, int bottom, const LetterStyle& s) {
    Mask body = ink;
    Mask outer = s.outline ? Grow(ink, s.cornerOutline) : ink;
    if (s.shadow) {
        Mask shade = Shift(outer, s.shadowDx, s.shadowDy);
        shade.Remove(outer);
        FillMask(canvas, shade, s.shadow);
    }
    if (s.outline) OutlineMask(canvas, ink, s.outline, s.cornerOutline);
    for (int y = 0; y < ink.Height(); ++y)
        for (int x = 0; x < ink.Width(); ++x) {
            if (!body.At(x, y)) continue;
            // A single-row span takes the light end instead of dividing by zero.
            float t = bottom > top ? float(y - top) / float(bottom - top) : 0.0f;
            // The ramp runs light at the top to dark at the bottom.
            canvas.Set(x, y, Dither(s.ramp, 1.0f - t, x, y, 2.0f));
        }
    // Needing ink to the right and below keeps the shine off strokes one pixel thick, which it
    // would cover whole.
    if (s.shine) {
        for (int y = 0; y < ink.Height(); ++y)
            for (int x = 0; x < ink.Width(); ++x)
                if (ink.At(x, y) && (!ink.At(x, y - 1) || !ink.At(x - 1, y)) && ink.At(x + 1, y) &&
                    ink.At(x, y + 1))
                    canvas.Set(x, y, s.shine);
    }
}
