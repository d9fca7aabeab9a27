#pragma once
// The browser's own picture rhythm. A page must hand control back to the
// browser between frames; the browser then shows what was drawn at its next
// display refresh (60, 120 or 144 times a second, none while the page is
// hidden). Only the browser build has this seam.

// Gives control back to the browser and returns at its next display refresh.
void WaitForDisplayRefresh();
