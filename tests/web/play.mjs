// Playing the game in the page as a player would, for the browser tests
// that play (run.mjs, board.mjs). Boxes are in playfield pixels
// [left, top, right, bottom]; `act(key)` is a key press or a tap standing in
// for one (Digit1 to Digit3 for the lanes, Space).
import assert from 'node:assert/strict';

// The lanes' points, at (120 + 200 i, 400) in digits 24 high: still while
// the seal hangs, counting down from the moment it drops.
export const POINTS = [0, 1, 2].map((i) => [120 + 200 * i, 400, 120 + 200 * i + 52, 424]);
export const LANE_COLUMNS = [[0, 213], [213, 426], [426, 640]];

// A dart into each seal the moment its points start counting down: each
// lane saved, none struck.
export async function throwAsTheyDrop(page, act) {
  const waiting = [0, 1, 2];
  while (waiting.length > 0) {
    const boxes = waiting.map((lane) => POINTS[lane]);
    const changed = await page.evaluate((b) => window.__probe.waitForRegionChange(b, 10000), boxes);
    assert.ok(changed >= 0, `no seal dropped in lanes ${waiting}`);
    const lane = waiting.splice(changed, 1)[0];
    await act(`Digit${lane + 1}`);
  }
}
