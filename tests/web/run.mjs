// The browser version in Debian's headless Chromium, played through the
// DevTools protocol as a player would: keys, clicks and taps in, pixels of
// the canvas and the page's storage out.
//
//   node --test run.mjs      (make web-test builds the page and runs this)
//
// TOBBLE_HOST_BUILD names the host build whose tools make the reference
// pictures (default ../../build), TOBBLE_WEB_DIST the page (../../dist/web).
// With TOBBLE_WEB_FIGURES set, the timings measured on the way are written
// there as JSON for the performance report.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serveFolder, startBrowser} from './browser.mjs';
import {counterDigits, makeReferences, opaquePixels} from './pictures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const hostBuild = path.resolve(here, process.env.TOBBLE_HOST_BUILD || '../../build');
const dist = path.resolve(here, process.env.TOBBLE_WEB_DIST || '../../dist/web');
const probeSource = fs.readFileSync(path.join(here, 'probe.js'), 'utf8');

// Playfield boxes [left, top, right, bottom] that differ by right.
const COUNTER = [624, 3, 640, 11];
const BEST_DIGITS = [308, 24, 360, 48];
// The lanes' points, at (120 + 200 i, 400) in digits 24 high: still while
// the seal hangs, counting down from the moment it drops.
const POINTS = [0, 1, 2].map((i) => [120 + 200 * i, 400, 120 + 200 * i + 52, 424]);
const LANE_COLUMNS = [[0, 213], [213, 426], [426, 640]];
const FRAMES_PER_SECOND = 1000 / 13;
// Screenshots of the page as a player sees it, to look at after a run.
const shotFolder = process.env.TOBBLE_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'tobble-web-shots-'));

let server, chrome, references;
const errors = [];
const figures = {};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A machine busy with other work can take many times the usual while: every
// wait below looks for at least this long before it gives up, and ends as
// soon as what it looks for is there.
const PATIENCE_MS = Number(process.env.TOBBLE_WEB_PATIENCE_MS || 20000);
const patient = (ms) => Math.max(ms, PATIENCE_MS);
// Polls `look` until it gives something true; that, or its last answer.
async function until(look, ms = PATIENCE_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const seen = await look();
    if (seen || Date.now() >= end) return seen;
    await sleep(50);
  }
}
// A space's effect: the iris wide open on another scene than the one before
// it (`keep` it first); fails with `what`.
const keepScene = (p) => p.evaluate(() => window.__probe.keep('before'));
async function waitForNewScene(p, what) {
  const at = await p.evaluate((ms) => window.__probe.waitForNewScene('before', ms), PATIENCE_MS);
  assert.ok(at > 0, `${what}: no new scene with the iris open`);
}
const dartIn = (p, lane) => p.evaluate((a, b) => window.__probe.findDart(a, b), ...LANE_COLUMNS[lane]);
// How many pictures the page presented in the next `ms`.
const presentedIn = (p, ms) => p.evaluate(async (t) => {
  const before = window.__probe.presented;
  await new Promise((resolve) => setTimeout(resolve, t));
  return window.__probe.presented - before;
}, ms);
// A canvas pixel (the menu bar's 20 rows included) as [r, g, b].
const canvasPixel = (p, x, y) => p.evaluate((px, py) => Array.from(
  document.getElementById('canvas').getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)), x, y);
const HOT = [48, 120, 208];
// A title of the menu bar lit, its popup open: Menu's at x 4, Options' at 41.
const barLit = async (p, x) => JSON.stringify(await canvasPixel(p, x, 3)) === JSON.stringify(HOT);

before(async () => {
  references = makeReferences(hostBuild);
  server = await serveFolder(dist);
  chrome = await startBrowser();
});

after(async () => {
  if (chrome) await chrome.close();
  if (server) server.close();
  if (process.env.TOBBLE_WEB_FIGURES) {
    fs.writeFileSync(process.env.TOBBLE_WEB_FIGURES, JSON.stringify(figures, null, 2));
  }
});

// An evaluation in the page that is no gesture of the player's (puppeteer's
// own count as one, and a gesture lets the page start its sound).
async function quietly(page, expression) {
  const cdp = await page.createCDPSession();
  try {
    const answer = await cdp.send('Runtime.evaluate',
                                  {expression, userGesture: false, returnByValue: true, awaitPromise: true});
    if (answer.exceptionDetails) throw new Error(answer.exceptionDetails.text);
    return answer.result.value;
  } finally {
    await cdp.detach();
  }
}

// The probe's reference pictures; sent again after every load.
async function prepare(page) {
  for (const name of ['logo', 'title', 'pause']) {
    const ref = references[name];
    const data = Buffer.from(ref.rgb).toString('base64');
    await quietly(page, `window.__probe.setReference(${JSON.stringify(name)}, ${ref.width}, ` +
                        `${ref.height}, ${JSON.stringify(data)})`);
  }
  await quietly(page, `window.__probe.setData('digits', ${JSON.stringify(counterDigits(references.characters))});` +
                      `window.__probe.setData('dartPixels', ${JSON.stringify(opaquePixels(references.dart))})`);
}

async function openPage({touch = false, query = '', viewport = null} = {}) {
  const page = await chrome.browser.newPage();
  await page.setViewport(viewport || {width: 1280, height: 1024, hasTouch: touch});
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console: ${message.text()}`);
  });
  page.on('requestfailed', (request) => errors.push(`request failed: ${request.url()}`));
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`${response.status()}: ${response.url()}`);
  });
  await page.evaluateOnNewDocument(probeSource);
  await page.goto(server.url + query);
  await prepare(page);
  return page;
}

async function reload(page) {
  await page.reload();
  await prepare(page);
}

// A key held for a few frames, so that a frame of the game sees it down.
async function press(page, key) {
  await page.keyboard.down(key);
  await sleep(60);
  await page.keyboard.up(key);
}

const waitForTitle = (page, boxes, ms = 8000) =>
  page.evaluate((b, t) => window.__probe.waitForPicture('title', b, t), boxes, patient(ms));

let page;           // the page played with keys, from a fresh profile
let zeroBestDigits; // the title's best-score digits before any game

test('the logo gives way to the title, which matches the headless title', async () => {
  page = await openPage();
  assert.equal(await page.title(), '[ Tobble ] Lumovat');
  const firstFrame = await page.evaluate(() => window.__probe.waitForChange('logo', 10000));
  assert.ok(firstFrame > 0, 'the logo never gave way to a game frame');
  const title = await waitForTitle(page, [COUNTER, BEST_DIGITS]);
  assert.ok(title > 0, 'the title never matched the headless one');
  figures.loadToFirstGameFrameMs = Math.round(firstFrame);
  figures.loadToOpenTitleMs = Math.round(title);
  // A first visit has no best: only the digits differ from the headless 1234.
  const diff = await page.evaluate((b) => window.__probe.differences('title', b), [COUNTER]);
  assert.ok(diff.count > 0, 'a best of 0 shows like 1234');
  const [l, t, r, b] = diff.box;
  assert.ok(l >= BEST_DIGITS[0] && t >= BEST_DIGITS[1] && r <= BEST_DIGITS[2] &&
            b <= BEST_DIGITS[3], `pixels off outside the best score: ${diff.box}`);
  zeroBestDigits = await page.evaluate((box) => window.__probe.region(box), BEST_DIGITS);
});

test('the page is served as a host would: icon, caption, the WebAssembly type', async () => {
  const icon = await fetch(server.url + 'icon.png');
  assert.equal(icon.status, 200);
  const href = await page.$eval('link[rel=icon]', (link) => link.getAttribute('href'));
  assert.equal(href, 'icon.png');
  const wasm = await fetch(server.url + 'tobble.wasm');
  assert.equal(wasm.headers.get('content-type'), 'application/wasm');
  const hint = await page.$eval('#sound-hint',
                                (e) => e.style.visibility === 'hidden' ? '' : e.textContent);
  assert.equal(hint, 'click or press a key for sound');
});

// Space starts a game; a dart goes into each seal the moment its points start
// counting down (it has dropped); then space until `ended` says the round is over.
async function playRound(page, ended, act = (key) => press(page, key), start = true) {
  if (start) {
    await keepScene(page);
    await act('Space');
    await waitForNewScene(page, 'Space on the title');  // the iris closes on the title and opens on round 1
  }
  await throwAsTheyDrop(page, act);
  // Space ends the round once the score has rolled up.
  for (let attempt = 0; attempt < 10; ++attempt) {
    await act('Space');
    const result = await until(ended, 1000);
    if (result) return result;
  }
  return null;
}

// A dart into each seal the moment its points start counting down: each
// lane saved, none struck.
async function throwAsTheyDrop(page, act) {
  const waiting = [0, 1, 2];
  while (waiting.length > 0) {
    const boxes = waiting.map((lane) => POINTS[lane]);
    const changed = await page.evaluate((b) => window.__probe.waitForRegionChange(b, 10000), boxes);
    assert.ok(changed >= 0, `no seal dropped in lanes ${waiting}`);
    const lane = waiting.splice(changed, 1)[0];
    await act(`Digit${lane + 1}`);
  }
}

// Escape, then F2 on the pause screen: back to the title.
async function backToTitle(page) {
  await press(page, 'Escape');
  assert.ok(await page.evaluate((t) => window.__probe.waitForPicture('pause', [], t), PATIENCE_MS) > 0,
            'Escape showed no pause screen');
  await press(page, 'F2');
  assert.ok(await waitForTitle(page, [COUNTER, BEST_DIGITS]) > 0, 'F2 did not go to the title');
}

test('keys start a game, throw a dart into each dropping seal and end the round', async () => {
  await page.click('#canvas', {offset: {x: 320, y: 300}});  // focus, and the first gesture
  const hint = () => page.$eval('#sound-hint', (e) => e.style.visibility);
  await until(async () => (await hint()) === 'hidden');
  assert.equal(await hint(), 'hidden', 'the sound hint stays');
  assert.equal(await page.evaluate(() => window.__probe.storedBest()), null);
  // The round's score is then the best, written to the page's storage.
  const best = await playRound(page, () => page.evaluate(() => window.__probe.storedBest()));
  assert.ok(best > 0, `no best stored after the round (${best})`);
  figures.roundScore = best;
});

test('sound starts at the first gesture, and the page says so until then', async () => {
  // Looked at without a gesture of the test's own: the protocol's evaluations
  // through puppeteer count as one.
  const quiet = await chrome.browser.newPage();
  try {
    await hearFirstGesture(quiet);
  } finally {
    await quiet.close();
  }
});

async function hearFirstGesture(quiet) {
  await quiet.goto(server.url);
  const cdp = await quiet.createCDPSession();
  const look = async (expression) =>
    (await cdp.send('Runtime.evaluate', {expression, userGesture: false, returnByValue: true}))
      .result.value;
  const state = 'Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : ""';
  const before = await until(() => look(state));
  assert.equal(before, 'suspended', 'sound before any gesture');
  const hint = 'document.getElementById("sound-hint").style.visibility';
  assert.equal(await look(hint), '');
  await quiet.keyboard.press('KeyA');  // a key the game has no use for
  let after = '';
  await until(async () => (after = await look(state)) === 'running');
  assert.equal(after, 'running', 'no sound after the first key');
  assert.equal(await look(hint), 'hidden');
}

test('the game keeps its keys from the browser, and leaves the browser its own', async () => {
  const prevented = (init) => page.evaluate((i) => {
    const event = new KeyboardEvent('keydown', {...i, bubbles: true, cancelable: true});
    document.getElementById('canvas').dispatchEvent(event);
    document.getElementById('canvas').dispatchEvent(new KeyboardEvent('keyup', i));
    return event.defaultPrevented;
  }, init);
  assert.equal(await prevented({code: 'F1', key: 'F1'}), true, 'F1 would open the help');
  assert.equal(await prevented({code: 'KeyA', key: 'a'}), true);
  assert.equal(await prevented({code: 'F5', key: 'F5'}), false, 'F5 reloads');
  assert.equal(await prevented({code: 'KeyR', key: 'r', ctrlKey: true}), false, 'Ctrl+R reloads');
  assert.equal(await prevented({code: 'KeyW', key: 'w', metaKey: true}), false, 'Cmd+W closes');
});

test('the button toggles full screen', async () => {
  await page.bringToFront();  // a page in the background gets no refreshes
  const fullScreen = (on, why) =>
    page.waitForFunction((f) => (document.fullscreenElement !== null) === f, {timeout: patient(3000)}, on)
      .catch(() => assert.fail(why));
  await page.click('#fullscreen');
  await fullScreen(true, 'no full screen');
  await page.click('#fullscreen');
  await fullScreen(false, 'still full screen');
});

test('the best score survives a reload', async () => {
  await page.bringToFront();  // a page in the background gets no refreshes
  const stored = await page.evaluate(() => window.__probe.storedBest());
  await backToTitle(page);
  const before = await page.evaluate((box) => window.__probe.region(box), BEST_DIGITS);
  assert.notDeepEqual(before, zeroBestDigits, 'the title shows no best after the round');
  await reload(page);
  assert.ok(await waitForTitle(page, [COUNTER, BEST_DIGITS]) > 0, 'no title after the reload');
  const afterReload = await page.evaluate((box) => window.__probe.region(box), BEST_DIGITS);
  assert.deepEqual(afterReload, before, 'the best shows differently after the reload');
  assert.equal(await page.evaluate(() => window.__probe.storedBest()), stored);
});

test('a best kept from an earlier visit shows exactly as in the headless title', async () => {
  await page.bringToFront();  // a page in the background gets no refreshes
  await page.evaluate(() => window.__probe.storeBest(1234, 613));
  await reload(page);
  assert.ok(await waitForTitle(page, [COUNTER]) > 0, 'the title differs from the headless one');
  // The counter publishes after its first second; on a loaded machine the
  // seconds just after a reload may run short, so wait for one at the rate.
  const seen = [];
  const settled = await until(async () => {
    const counter = await page.evaluate(() => window.__probe.counter());
    if (counter && seen[seen.length - 1] !== counter) seen.push(counter);
    return counter && Math.abs(counter - FRAMES_PER_SECOND) <= 3;
  });
  assert.ok(settled, `the frame counter never read ${FRAMES_PER_SECOND}: it read ${seen.join(', ')}`);
});

test('game time runs at 77 frames a second while the page shows 60', async () => {
  await page.bringToFront();  // a page in the background gets no refreshes
  const watch = await page.evaluate(() => window.__probe.watchCounter(8000));
  const rate = watch.refreshes / watch.seconds;
  assert.ok(rate > 50 && rate < 70, `the page refreshed ${rate.toFixed(1)} times a second`);
  // Each second counts the frames composed in it, and frames are composed
  // at the page's refreshes, so a second may hold one refresh's frames more
  // or less; over the seconds watched they agree with the test's count.
  const seconds = watch.readings.slice(1);
  for (const reading of seconds) {
    assert.ok(Math.abs(reading - FRAMES_PER_SECOND) <= 3,
              `the counter read ${reading} (${watch.readings}): a burst or a stall`);
  }
  const mean = seconds.reduce((a, b) => a + b, 0) / seconds.length;
  assert.ok(Math.abs(mean - FRAMES_PER_SECOND) <= 1,
            `the counter read ${mean.toFixed(2)} a second (${watch.readings}) against 76.92`);
  figures.refreshesPerSecond = Number(rate.toFixed(1));
  figures.counterReadings = watch.readings;
  figures.missedRefreshes = watch.missed;
  figures.watchedRefreshes = watch.refreshes;
});

test('after a stall the clock restarts: the lost time is not run as a burst', async () => {
  await page.bringToFront();  // a page in the background gets no refreshes
  // The page does nothing else for 800 ms, as a busy or hidden tab would.
  await page.evaluate(() => {
    const end = performance.now() + 800;
    while (performance.now() < end) {}
  });
  const trace = await page.evaluate(() => window.__probe.counterTrace(3500));
  // The stall may straddle two of the counter's seconds, so the frames lost
  // are added up over the trace; 800 ms is about 61 frames.
  const lost = trace.reduce((sum, r) => sum + Math.max(0, FRAMES_PER_SECOND - r), 0);
  const highest = Math.max(...trace);
  assert.ok(lost >= 40, `the stall's frames were not lost: ${trace}`);
  assert.ok(highest <= FRAMES_PER_SECOND + 3, `a burst of frames: ${trace}`);
});

// Storage the page cannot use: refused as blocked storage refuses it, not
// there at all, and an open that never answers. Each time the game plays
// with the best kept for the visit.
const NO_STORAGE = {
  refused: () => Object.defineProperty(window, 'indexedDB', {
    get() {
      throw new DOMException('storage is blocked', 'SecurityError');
    },
  }),
  absent: () => Object.defineProperty(window, 'indexedDB', {value: undefined}),
  silent: () => Object.defineProperty(window, 'indexedDB', {
    value: {open: () => ({}), deleteDatabase: () => ({})},
  }),
};
for (const [how, withhold] of Object.entries(NO_STORAGE)) {
  test(`where the browser's storage is ${how}, the best lasts for the visit`, async () => {
    const blocked = await chrome.browser.newPage();
    try {
      await blocked.evaluateOnNewDocument(withhold);
      await playWithoutStorage(blocked);
    } finally {
      await blocked.close();
    }
  });
}

async function playWithoutStorage(blocked) {
  blocked.on('pageerror', (error) => errors.push(`page error (no storage): ${error.message}`));
  blocked.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console (no storage): ${message.text()}`);
  });
  await blocked.setViewport({width: 1280, height: 1024});
  await blocked.evaluateOnNewDocument(probeSource);
  await blocked.goto(server.url);
  await prepare(blocked);
  assert.ok(await waitForTitle(blocked, [COUNTER, BEST_DIGITS]) > 0, 'no title');
  await blocked.click('#canvas', {offset: {x: 320, y: 300}});
  const inMemory = () => blocked.evaluate(() => {
    try {
      return new DataView(Module.FS.readFile('Best.dat').buffer).getInt32(8, true);
    } catch (e) {
      return null;
    }
  });
  const best = await playRound(blocked, inMemory);
  assert.ok(best > 0, `no best kept after the round (${best})`);
  await backToTitle(blocked);
  const shown = await blocked.evaluate((box) => window.__probe.region(box), BEST_DIGITS);
  assert.notDeepEqual(shown, zeroBestDigits, 'the title shows no best after the round');
  await reload(blocked);
  assert.ok(await waitForTitle(blocked, [COUNTER, BEST_DIGITS]) > 0, 'no title after the reload');
  const after = await blocked.evaluate((box) => window.__probe.region(box), BEST_DIGITS);
  assert.deepEqual(after, zeroBestDigits, 'a best kept without storage outlived the visit');
}

// A record an earlier version or another program left with a time that is
// not a date: the storage's own sync would stop inside the database at the
// next save, and the game with it. It is dropped when the page loads; the
// round's best is saved as ever and pausing still works.
for (const [what, timestamp] of [['a number', 1700000000000], ['a string', '2024-01-01']]) {
  test(`a stored best whose time is ${what} is dropped, and the next save goes through`,
       async () => {
    const damaged = await openPage();
    try {
      await saveOverDamagedRecord(damaged, timestamp);
    } finally {
      await damaged.close();
    }
  });
}

async function saveOverDamagedRecord(damaged, timestamp) {
  assert.ok(await waitForTitle(damaged, [COUNTER, BEST_DIGITS]) > 0, 'no title');
  await damaged.evaluate((t) => window.__probe.storeBest(1, 7, t), timestamp);
  await reload(damaged);
  assert.ok(await waitForTitle(damaged, [COUNTER, BEST_DIGITS]) > 0, 'no title after the reload');
  const shown = await damaged.evaluate((box) => window.__probe.region(box), BEST_DIGITS);
  assert.deepEqual(shown, zeroBestDigits, 'the unreadable record was not dropped');
  await damaged.click('#canvas', {offset: {x: 320, y: 300}});
  const saved = async () => {
    const file = await damaged.evaluate(() => window.__probe.storedFile('Best.dat'));
    const best = await damaged.evaluate(() => window.__probe.storedBest());
    return file && file.dated && best > 1 ? best : null;
  };
  const best = await playRound(damaged, saved);
  assert.ok(best > 1, 'the round\'s best was never saved: the save froze');
  await backToTitle(damaged);
}

test('a tap in a lane throws a dart there; the pause button and its choices', async () => {
  const touch = await openPage({touch: true});
  try {
    await tapAndPause(touch);
  } finally {
    await touch.close();
  }
});

async function tapAndPause(touch) {
  assert.ok(await waitForTitle(touch, [COUNTER, BEST_DIGITS]) > 0, 'no title');
  const box = await touch.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
  const scale = box.width / 640;
  const at = (x, y) => [box.x + x * scale, box.y + (20 + y) * scale];
  await keepScene(touch);
  await touch.touchscreen.tap(box.x / 2, box.y / 2);  // beside the playfield: space
  await waitForNewScene(touch, 'a tap beside the playfield');
  for (const [x0, x1] of LANE_COLUMNS) {
    assert.equal(await touch.evaluate((a, b) => window.__probe.findDart(a, b), x0, x1), null);
  }
  await touch.touchscreen.tap(...at(100, 300));  // the left third
  const dart = await until(() => dartIn(touch, 0));
  assert.ok(dart, 'no dart in the left lane after the tap');
  for (const [x0, x1] of LANE_COLUMNS.slice(1)) {
    assert.equal(await touch.evaluate((a, b) => window.__probe.findDart(a, b), x0, x1), null,
                 'a dart in another lane');
  }
  // The pause button is Escape; "title" on the pause screen is F2.
  assert.notEqual(await touch.$eval('#pause', (b) => getComputedStyle(b).display), 'none');
  await touch.tap('#pause');
  const paused = await touch.evaluate(() => window.__probe.waitForPicture('pause', [], 20000));
  assert.ok(paused > 0, 'the pause button did not open the pause screen');
  await touch.tap('#pause-menu [data-key=F2]');
  assert.ok(await waitForTitle(touch, [COUNTER, BEST_DIGITS]) > 0, '"title" did not go to the title');
}

// The page at a desktop's and a phone's sizes (3 device pixels per CSS pixel,
// touch): the largest canvas that fits, with whole device pixels per game
// pixel where that fills 85 % of the limiting side; nothing of the page's
// over it; on the phone, the menu bar's popup and the pause choices for
// fingers, inside the game's area.
const SIZES = [
  {name: 'desktop 1920 x 969', width: 1920, height: 969, ratio: 1, touch: false},
  {name: 'desktop 1366 x 657', width: 1366, height: 657, ratio: 1, touch: false},
  {name: 'phone portrait 390 x 844', width: 390, height: 844, ratio: 3, touch: true},
  {name: 'phone landscape 844 x 390', width: 844, height: 390, ratio: 3, touch: true},
];

async function openSized(size, query = '') {
  return openPage({query, viewport: {width: size.width, height: size.height,
                                     deviceScaleFactor: size.ratio, hasTouch: size.touch,
                                     isMobile: size.touch}});
}

const rectOf = (p, selector) => p.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
const overlaps = (a, b) =>
  a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
const within = (inner, outer) => inner.left >= outer.left - 0.5 && inner.right <= outer.right + 0.5 &&
  inner.top >= outer.top - 0.5 && inner.bottom <= outer.bottom + 0.5;

for (const size of SIZES) {
  test(`at ${size.name} the game fills the page sharply and nothing covers it`, async () => {
    const sized = await openSized(size);
    try {
      await checkFit(sized, size);
    } finally {
      await sized.close();
    }
  });
}

async function checkFit(sized, size) {
  assert.ok(await waitForTitle(sized, [COUNTER, BEST_DIGITS]) > 0, 'no title');
  const box = await rectOf(sized, '#canvas');
  const fill = Math.max(box.width / size.width, box.height / size.height);
  assert.ok(fill >= 0.85, `the canvas fills ${(100 * fill).toFixed(1)} % of the limiting side`);
  assert.ok(Math.abs(box.width / box.height - 640 / 500) < 0.01, `out of shape: ${box.width} x ${box.height}`);
  assert.ok(within(box, {left: 0, top: 0, right: size.width, bottom: size.height}), 'off the page');
  // Whole device pixels per game pixel, or the exact fit of the room.
  const devicePerGame = box.width * size.ratio / 640;
  const whole = Math.abs(devicePerGame - Math.round(devicePerGame)) < 0.01;
  assert.ok(whole || fill > 0.99, `neither whole (${devicePerGame}) nor the exact fit`);
  assert.equal(await sized.$eval('#canvas', (c) => getComputedStyle(c).imageRendering), 'pixelated');
  const viewport = await sized.$eval('meta[name=viewport]', (m) => m.content);
  assert.ok(!/user-scalable\s*=\s*no|maximum-scale/.test(viewport), `no zoom: ${viewport}`);
  // Every visible thing the page adds lies beside the canvas.
  const added = await sized.$$eval('#bar > :not(.buttons), #bar button', (all) => all
    .filter((e) => getComputedStyle(e).display !== 'none' && e.getClientRects().length)
    .map((e) => ({what: e.id || e.textContent, ...e.getBoundingClientRect().toJSON()})));
  for (const thing of added) {
    assert.ok(!overlaps(thing, box), `"${thing.what}" covers the game`);
    assert.ok(within(thing, {left: 0, top: 0, right: size.width, bottom: size.height}),
              `"${thing.what}" is off the page`);
  }
  for (const a of added.filter((t) => t.what === 'pause' || t.what === 'fullscreen')) {
    for (const b of added.filter((t) => t !== a && t.what !== 'pause' && t.what !== 'fullscreen')) {
      assert.ok(!overlaps(a, b), `"${b.what}" covers "${a.what}"`);
    }
  }
  const texts = added.map((t) => t.what);
  const portrait = size.touch && size.height > size.width;
  assert.equal(texts.includes('turn-hint'), portrait, 'the hint to turn the phone');
  assert.equal(texts.includes('tap a lane to throw'), size.touch, 'the touch instructions');
  assert.equal(texts.includes('tap beside the lanes to start'), size.touch);
  if (!size.touch) return;
  const unit = box.width / 640;
  // The menu bar: a tap on "Menu" opens a popup for fingers, inside the game.
  await sized.touchscreen.tap(box.x + 20 * unit, box.y + 10 * unit);
  await sized.waitForSelector('#touch-menu:not([hidden])', {timeout: patient(2000)});
  const items = await sized.$$eval('#touch-menu button', (all) => all.map((b) => b.getBoundingClientRect().toJSON()));
  assert.deepEqual(await sized.$$eval('#touch-menu button', (all) => all.map((b) => b.textContent)),
                   ['Reset', 'About', 'Close']);
  for (const item of items) {
    assert.ok(item.height >= 40, `a menu item ${item.height} CSS pixels high`);
    assert.ok(within(item, box), 'a menu item outside the game');
  }
  await sized.touchscreen.tap(box.x + 600 * unit, box.y + 300 * unit);  // away: it closes
  await sized.waitForSelector('#touch-menu[hidden]', {timeout: patient(2000)});
  assert.ok(await waitForTitle(sized, [COUNTER, BEST_DIGITS]) > 0, 'the menu stays');
  // The pause choices, inside the game's area, over the keyboard's legend.
  await sized.tap('#pause');
  assert.ok(await sized.evaluate(() => window.__probe.waitForPicture('pause', [], 20000)) > 0);
  const choices = await sized.$$eval('#pause-menu button', (all) => all.map((b) => b.getBoundingClientRect().toJSON()));
  const field = {left: box.left, right: box.right, top: box.top + 20 * unit, bottom: box.bottom};
  assert.ok(within(await rectOf(sized, '#pause-menu'), field), 'the pause choices leave the game');
  for (const choice of choices) {
    assert.ok(within(choice, field), 'a pause choice outside the game');
    assert.ok(choice.height >= 40, `a pause choice ${choice.height} CSS pixels high`);
  }
  await sized.screenshot({path: path.join(shotFolder, `${size.name.replace(/\W+/g, '-')}-pause.png`)});
  await sized.tap('#pause-menu [data-key=F1]');
}

// The state of the page's sound, looked at without a gesture of the test's own.
async function soundState(p) {
  const cdp = await p.createCDPSession();
  const look = async (expression) =>
    (await cdp.send('Runtime.evaluate', {expression, userGesture: false, returnByValue: true}))
      .result.value;
  return {
    state: () => look('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : ""'),
    hint: () => look('[getComputedStyle(document.getElementById("sound-hint")).visibility, ' +
                     'document.getElementById("sound-hint").textContent]'),
    cdp,
  };
}

test('a whole game played with taps on a phone, with sound from the first tap-up', async () => {
  const phone = await openSized(SIZES[2]);
  try {
    await playWithTaps(phone);
  } finally {
    await phone.close();
  }
});

async function playWithTaps(phone) {
  // No best from the tests before, so that the round's own is seen stored.
  await quietly(phone, "window.__probe.forgetFile('Best.dat')");
  await phone.reload();
  await prepare(phone);
  const sound = await soundState(phone);
  const title = `window.__probe.waitForPicture('title', ${JSON.stringify([COUNTER, BEST_DIGITS])}, 20000)`;
  assert.ok(await quietly(phone, title) > 0, 'no title');
  assert.equal(await sound.state(), 'suspended');
  assert.deepEqual(await sound.hint(), ['visible', 'tap for sound']);
  const box = await quietly(phone, 'document.getElementById("canvas").getBoundingClientRect().toJSON()');
  const unit = box.width / 640;
  const beside = [box.x + box.width / 2, box.bottom + (SIZES[2].height - box.bottom) * 0.8];
  const lane = (i) => [box.x + (106 + 213 * i) * unit, box.y + 300 * unit];
  // The first tap beside the lanes starts the game; the sound waits for its end.
  const point = {x: beside[0], y: beside[1]};
  await quietly(phone, "window.__probe.keep('before')");
  await sound.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await sleep(100);  // the finger held down a moment
  assert.equal(await sound.state(), 'suspended', 'sound before the tap ended');
  await sound.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  let state = '';
  await until(async () => (state = await sound.state()) === 'running');
  assert.equal(state, 'running', 'no sound after the first tap');
  await until(async () => (await sound.hint())[0] === 'hidden');
  assert.equal((await sound.hint())[0], 'hidden', 'the hint stays with the sound running');
  // Three rounds with taps: a lane as its seal drops, beside the lanes to
  // end a round and to leave its results.
  const tap = (key) => phone.touchscreen.tap(...(key === 'Space' ? beside : lane(Number(key.slice(5)) - 1)));
  // (The tap beside the lanes above started the round: the iris closes on
  // the title and opens on round 1.)
  await waitForNewScene(phone, 'the first tap beside the lanes');
  // The game is recorded from its start; the record is kept in the page's
  // storage once the final results are open. After them the game does not go
  // back to the title: the next tap beside the lanes starts a new game.
  const replays = () => phone.evaluate(() => window.__probe.storedNames('replays'));
  const keptBefore = await replays();
  const gameKept = async () => (await replays()).some((name) => !keptBefore.includes(name));
  // The results show no lanes and so no darts; play always shows the three thrown.
  const resultsShown = async () => {
    for (const [x0, x1] of LANE_COLUMNS) {
      if (await phone.evaluate((a, b) => window.__probe.findDart(a, b), x0, x1)) return false;
    }
    return true;
  };
  for (let round = 1; round <= 3; ++round) {
    if (round > 1) {
      await keepScene(phone);
      await tap('Space');  // leaves the results
      await waitForNewScene(phone, `leaving the results of round ${round - 1}`);
    }
    await throwAsTheyDrop(phone, tap);
    const final = round === 3;
    assert.ok(await endWithTaps(tap, final ? gameKept : resultsShown),
              final ? 'the game was not kept after the third round' : `no results after round ${round}`);
    if (!final) {
      // The iris opens on the results before a tap counts.
      assert.ok(await phone.evaluate((t) => window.__probe.waitForOpenIris(t), PATIENCE_MS) > 0,
                `the iris did not open on the results of round ${round}`);
      assert.equal(await gameKept(), false, `the game ended after round ${round}`);
    }
  }
  const best = await phone.evaluate(() => window.__probe.storedBest());
  // A round scores at most 600: the best is the game's total of three.
  assert.ok(best > 600, `the best stored after a game played with taps is ${best}`);
  await phone.screenshot({path: path.join(shotFolder, 'phone-final-results.png')});
}

// Taps beside the lanes until `ended` says the round is over, looking for up
// to 1.5 s after each, so that no tap lands on what follows.
async function endWithTaps(tap, ended) {
  for (let attempt = 0; attempt < 10; ++attempt) {
    await tap('Space');
    if (await until(ended, 1500)) return true;
  }
  return false;
}

test('a click beside the canvas during a round leaves the keys with the game', async () => {
  const desk = await openSized(SIZES[1]);
  try {
    assert.ok(await waitForTitle(desk, [COUNTER, BEST_DIGITS]) > 0, 'no title');
    await desk.click('#canvas', {offset: {x: 320, y: 300}});
    await keepScene(desk);
    await press(desk, 'Space');
    // (Not asserted: a loaded page may lose the space before the title
    // takes keys; Escape pauses the title as it pauses a round.)
    await desk.evaluate((ms) => window.__probe.waitForNewScene('before', ms), PATIENCE_MS);
    const box = await rectOf(desk, '#canvas');
    await desk.mouse.click(box.x / 2, box.y + box.height / 2);  // the page beside the canvas
    // Escape is the witness: the pause screen shows only where the key
    // reached the game. (A dart into a dropping seal would be one too, but on
    // a loaded machine the key can come after every seal has gone.)
    await press(desk, 'Escape');
    const paused = await desk.evaluate((t) => window.__probe.waitForPicture('pause', [], t), PATIENCE_MS);
    assert.ok(paused > 0, 'Escape after the click beside the canvas showed no pause screen');
    await press(desk, 'F1');
  } finally {
    await desk.close();
  }
});

test('the game stands still while the page has lost the focus, and goes on after', async () => {
  const desk = await openSized(SIZES[1]);
  try {
    assert.ok(await waitForTitle(desk, [COUNTER, BEST_DIGITS]) > 0, 'no title');
    assert.ok(await presentedIn(desk, 500) > 20, 'the title is not running');
    // Another tab in front: hidden, and the game stood still there.
    const visibility = () => desk.evaluate(() => document.visibilityState);
    const other = await chrome.browser.newPage();
    await other.bringToFront();
    await until(async () => (await visibility()) === 'hidden');
    assert.equal(await visibility(), 'hidden');
    // (Held hidden a while, so that a game running on would present many.)
    await sleep(800);
    await desk.bringToFront();
    await other.close();
    await until(() => desk.evaluate(() => window.__probe.presentedAtShowing !== undefined));
    const hidden = await desk.evaluate(
      () => window.__probe.presentedAtShowing - window.__probe.presentedAtHiding);
    // A picture or two already on its way as the tab hides may still land; a
    // game running on would present some sixty in that time.
    assert.ok(hidden <= 3, `the game presented ${hidden} pictures in a hidden tab`);
    assert.ok(await presentedIn(desk, 500) > 20, 'the game did not go on after the tab came back');
    // The window loses the focus while the page still shows (a click outside
    // the browser): the game stands still as an inactive window does, once
    // the pictures on their way have landed.
    await desk.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await until(async () => (await presentedIn(desk, 100)) === 0);
    assert.ok(await presentedIn(desk, 600) <= 1, 'the game ran on without the focus');
    await desk.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await until(async () => (await presentedIn(desk, 100)) > 0);
    assert.ok(await presentedIn(desk, 500) > 20, 'the game did not go on with the focus back');
  } finally {
    await desk.close();
  }
});

test('Music off in the options survives a reload', async () => {
  const desk = await openSized(SIZES[1]);
  try {
    await switchMusicOff(desk);
  } finally {
    await desk.close();
  }
});

async function switchMusicOff(desk) {
  assert.ok(await waitForTitle(desk, [COUNTER, BEST_DIGITS]) > 0, 'no title');
  const box = await rectOf(desk, '#canvas');
  const unit = box.width / 640;
  const at = (x, y) => [box.x + x * unit, box.y + y * unit];
  // "Options" from x 39 on the bar; its popup hangs below, Music first.
  const ticks = async () => {
    await desk.mouse.click(...at(66, 10));
    assert.ok(await until(() => barLit(desk, 41)), 'the Options popup did not open');
    const lit = await desk.evaluate(() => {
      const data = document.getElementById('canvas').getContext('2d').getImageData(42, 28, 8, 28).data;
      const dark = (row) => {
        let n = 0;
        for (let i = row * 32; i < (row + 8) * 32; i += 4) n += data[i] < 128 ? 1 : 0;
        return n;
      };
      return [dark(0) > 0, dark(20) > 0];  // Music's row, Sound effects' row
    });
    return lit;
  };
  assert.deepEqual(await ticks(), [true, true], 'Music and Sound effects start on');
  const storedSettings = () => desk.evaluate(() => window.__probe.storedFile('settings.ini'));
  await desk.mouse.click(...at(69, 32));  // Music
  const stored = await until(async () => {
    const file = await storedSettings();
    return file && /^music = off$/m.test(file.text) ? file : null;
  }) || await storedSettings();
  assert.ok(stored && /^music = off$/m.test(stored.text), `stored: ${stored && stored.text}`);
  await reload(desk);
  assert.ok(await waitForTitle(desk, [COUNTER, BEST_DIGITS]) > 0, 'no title after the reload');
  assert.deepEqual(await ticks(), [false, true], 'Music is on again after the reload');
  await desk.mouse.click(...at(69, 32));  // on again, for the tests that follow
  const back = await until(async () => {
    const file = await storedSettings();
    return file && /^music = on$/m.test(file.text) ? file : null;
  }) || await storedSettings() || {text: ''};
  assert.ok(/^music = on$/m.test(back.text), `stored: ${back.text}`);
}

test('a lane rebound on the Controls screen and the music volume survive a reload', async () => {
  const desk = await openSized(SIZES[1]);
  try {
    await rebindAndTurnDown(desk);
  } finally {
    // The tests that follow play with the game's own keys.
    await desk.evaluate(() => window.__probe.forgetFile('settings.ini'));
    await desk.close();
  }
});

async function rebindAndTurnDown(desk) {
  assert.ok(await waitForTitle(desk, [COUNTER, BEST_DIGITS]) > 0, 'no title');
  const box = await rectOf(desk, '#canvas');
  const unit = box.width / 640;
  const at = (x, y) => [box.x + x * unit, box.y + y * unit];  // canvas pixels, the bar's 20 included
  const choose = async (row) => {  // an Options item: Music volume at 72, Controls... at 141
    await desk.mouse.click(...at(66, 10));
    assert.ok(await until(() => barLit(desk, 41)), 'the Options popup did not open');
    await desk.mouse.click(...at(69, row));
    assert.ok(await until(async () => !(await barLit(desk, 41))), 'the Options popup stayed open');
  };
  const pixel = (x, y) => desk.evaluate((px, py) => Array.from(
    document.getElementById('canvas').getContext('2d').getImageData(px, py, 1, 1).data.slice(0, 3)), x, y);
  const settings = async () => ((await desk.evaluate(() => window.__probe.storedFile('settings.ini'))) || {}).text || '';
  // Keys sent to the page as the browser hands them on, so the page's own
  // filter sees them: the browser's keys never reach the game.
  const send = (code, key, extra = {}) => desk.evaluate((c, k, e) => {
    const canvas = document.getElementById('canvas');
    canvas.dispatchEvent(new KeyboardEvent('keydown', {code: c, key: k, bubbles: true, cancelable: true, ...e}));
    canvas.dispatchEvent(new KeyboardEvent('keyup', {code: c, key: k, bubbles: true, ...e}));
  }, code, key, extra);

  // The Controls screen (448 x 292 in the middle of the playfield): lane 1's
  // first key, then keys the browser keeps, then J.
  const pixelIs = async (x, y, rgb) => JSON.stringify(await pixel(x, y)) === JSON.stringify(rgb);
  await choose(141);
  await until(() => pixelIs(96, 114, [64, 64, 64]));
  assert.deepEqual(await pixel(96, 114), [64, 64, 64], 'no Controls screen');
  // A click on the place makes it wait for a key, and the screen says so.
  await desk.evaluate(() => window.__probe.keep('controls'));
  await desk.mouse.click(...at(250, 180));
  assert.ok(await until(() => desk.evaluate(() => window.__probe.differences('controls').count > 0)),
            'a click on lane 1\'s key changed nothing');
  for (const [code, key, extra] of [['F5', 'F5'], ['F12', 'F12'], ['F11', 'F11'],
                                     ['KeyK', 'k', {ctrlKey: true}], ['KeyL', 'l', {metaKey: true}]]) {
    await send(code, key, extra);
    await sleep(80);  // one key after another, as a player's
  }
  assert.doesNotMatch(await settings(), /^key-/m, 'a key of the browser\'s was bound');
  await send('KeyJ', 'j');
  await until(async () => /^key-lane-1 = J, Keypad 1$/m.test(await settings()));
  assert.match(await settings(), /^key-lane-1 = J, Keypad 1$/m, 'J is not lane 1\'s');
  await desk.screenshot({path: path.join(shotFolder, 'controls-screen.png')});
  await press(desk, 'Escape');
  await until(async () => !(await pixelIs(96, 114, [64, 64, 64])));
  assert.notDeepEqual(await pixel(96, 114), [64, 64, 64], 'Escape left the Controls screen open');

  // Music volume 5: a click on the fifth step of the music bar, then OK. The
  // box (220 x 142) shows a level's steps lit, the rest in the groove.
  const litSteps = async () => {
    const steps = [];
    for (let step = 0; step < 10; ++step) steps.push((await pixel(290 + 10 * step, 239))[0] === 192 ? 0 : 1);
    return steps.reduce((a, b) => a + b, 0);
  };
  // The box stands still over a still game once it is drawn.
  const boxShown = async () => {
    await desk.evaluate(() => window.__probe.keep('box'));
    await sleep(100);
    return desk.evaluate(() => window.__probe.differences('box').count === 0);
  };
  const musicSteps = async () => {
    await choose(72);
    await until(boxShown);
    return litSteps();
  };
  assert.equal(await musicSteps(), 10, 'the music does not start at full volume');
  await desk.mouse.click(...at(335, 238));
  await until(async () => (await litSteps()) === 5);
  await desk.mouse.click(...at(320, 309));  // OK
  await until(async () => /^music-volume = 5$/m.test(await settings()));
  assert.match(await settings(), /^music-volume = 5$/m);

  // In a round, J throws into lane 1 and 1 no longer does.
  const throwsInLaneOne = async () => {
    await desk.click('#canvas', {offset: {x: 320, y: 300}});
    await keepScene(desk);
    await press(desk, 'Space');
    await waitForNewScene(desk, 'Space for a round with J');
    await press(desk, 'Digit1');
    // Watched for a while: what must not come.
    const byDigit = await until(() => dartIn(desk, 0), 500);
    assert.equal(byDigit, null, '1 threw a dart with lane 1 bound to J');
    await press(desk, 'KeyJ');
    const byJ = await until(() => dartIn(desk, 0));
    assert.ok(byJ, 'J threw no dart into lane 1');
  };
  await throwsInLaneOne();
  await reload(desk);
  assert.ok(await waitForTitle(desk, [COUNTER, BEST_DIGITS]) > 0, 'no title after the reload');
  const kept = await settings();
  assert.match(kept, /^key-lane-1 = J, Keypad 1$/m);
  assert.match(kept, /^music-volume = 5$/m);
  assert.equal(await musicSteps(), 5, 'the music volume after the reload');
  await press(desk, 'Escape');
  await until(async () => (await presentedIn(desk, 100)) > 0);  // the box gone, the game runs
  await throwsInLaneOne();
}

test('Close in the menu ends the game with a way to play again', async () => {
  const closing = await openPage({query: '?love'});
  try {
    await closeFromTheMenu(closing);
  } finally {
    await closing.close();
  }
});

async function closeFromTheMenu(closing) {
  assert.ok(await waitForTitle(closing, [COUNTER, BEST_DIGITS]) > 0, 'no title');
  const box = await closing.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
  const unit = box.width / 640;
  const at = (x, y) => [box.x + x * unit, box.y + y * unit];
  // About, drawn in the canvas over a still game; Enter closes it.
  await closing.mouse.click(...at(15, 10));  // "Menu"
  assert.ok(await until(() => barLit(closing, 4)), 'the menu did not open');
  await closing.mouse.click(...at(30, 20 + 2 + 20 + 10));  // the second item
  const aboutShown = async () => {
    const seen = await closing.evaluate((b) => window.__probe.differences('title', b), [COUNTER, BEST_DIGITS]);
    return seen.count > 1000 && !(await barLit(closing, 4)) ? seen : null;
  };
  const about = await until(aboutShown) ||
    await closing.evaluate((b) => window.__probe.differences('title', b), [COUNTER, BEST_DIGITS]);
  assert.ok(about.count > 1000, 'no About box');
  await press(closing, 'Enter');
  assert.ok(await waitForTitle(closing, [COUNTER, BEST_DIGITS]) > 0, 'the About box stays');
  await closing.mouse.click(...at(15, 10));
  assert.ok(await until(() => barLit(closing, 4)), 'the menu did not open again');
  // Reset, About, the separator, Close: no Volume, the browser has its own.
  await closing.mouse.click(...at(30, 20 + 2 + 2 * 20 + 9 + 10));
  await closing.waitForSelector('#closed:not([hidden])', {timeout: patient(5000)});
  assert.equal(await closing.$eval('#closed p', (p) => p.textContent), 'thanks for playing');
  const again = await closing.$eval('#play-again', (a) => a.href);
  assert.equal(again, server.url + '?love');
  // Keys and clicks after the end reach nothing (no errors follow, see below).
  await press(closing, 'Space');
  await closing.mouse.click(...at(320, 300));
  await sleep(200);  // a moment for any error they caused to be reported
}

// The phone's finger popups, at 844 x 390 with touch: every item of the
// game's browser menus is offered (written by the build from the game's own
// table), each tap picks by its command and does what the game's menu does.
const PHONE = SIZES[3];
const OPTIONS_ITEMS = ['Music', 'Sound effects', 'Music volume', 'Effects volume',
                       'Pause when focus is lost', 'Controls...', 'Demo on the title', 'Best games...',
                       'Score board...'];

// Taps the middle of an element, scrolled into its popup's view first as a
// finger would; says what was there when it is missing.
async function tapOn(p, selector, text) {
  const handle = await p.evaluateHandle((sel, t) => {
    const all = Array.from(document.querySelectorAll(sel));
    return all.find((e) => (e.firstChild && e.firstChild.textContent) === t || e.textContent === t) || null;
  }, selector, text);
  const element = handle.asElement();
  if (!element) {
    const seen = await p.$$eval(selector, (all) => all.map((e) => e.textContent));
    assert.fail(`no "${text}" among ${selector}: ${JSON.stringify(seen)}`);
  }
  await element.evaluate((e) => e.scrollIntoView({block: 'nearest'}));
  const box = await element.boundingBox();
  await p.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// A tap on a title of the menu bar, and its popup's items as they show.
async function openFingerMenu(p, title) {
  const box = await rectOf(p, '#canvas');
  const unit = box.width / 640;
  const x = title === 'Menu' ? 20 : 66;
  await p.touchscreen.tap(box.x + x * unit, box.y + 10 * unit);
  await p.waitForSelector('#touch-menu:not([hidden])', {timeout: patient(3000)})
    .catch(() => assert.fail(`no popup after a tap on "${title}"`));
  return p.$$eval('#touch-menu button', (all) => all.map((b) => ({
    label: b.firstChild.textContent, on: b.classList.contains('on'),
    hint: (b.querySelector('.hint') || {}).textContent || '', ...b.getBoundingClientRect().toJSON(),
  })));
}

// The stored settings file once it says what is looked for, or what it said.
async function waitForSettings(p, pattern, ms = 5000) {
  const end = Date.now() + patient(ms);
  let text = '';
  while (Date.now() < end) {
    text = ((await p.evaluate(() => window.__probe.storedFile('settings.ini'))) || {}).text || '';
    if (pattern.test(text)) return text;
    await sleep(100);
  }
  assert.fail(`the stored settings never matched ${pattern}: ${JSON.stringify(text)}`);
}

// A point of the page beside the canvas that is no button or link: a tap
// there is the space bar.
const besideTheGame = (p) => p.evaluate(() => {
  const box = document.getElementById('canvas').getBoundingClientRect();
  const width = document.documentElement.clientWidth, height = document.documentElement.clientHeight;
  const candidates = [[(box.right + width) / 2, box.top + 4], [(box.right + width) / 2, box.bottom - 4],
                      [box.left / 2, box.top + 4], [box.left + 4, (box.bottom + height) / 2]];
  for (const [x, y] of candidates) {
    if (x < 0 || y < 0 || x >= width || y >= height) continue;
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) continue;
    const under = document.elementFromPoint(x, y);
    if (under && !under.closest('button, a')) return [x, y];
  }
  return null;
});

// Whether the title gives way (a round starts) within a few seconds.
async function awayFromTitle(p, ms = 5000) {
  const end = Date.now() + patient(ms);
  while (Date.now() < end) {
    const off = await p.evaluate((b) => window.__probe.differences('title', b).count, [COUNTER, BEST_DIGITS]);
    if (off > 1000) return true;
    await sleep(100);
  }
  return false;
}

test('at 844 x 390 a tap on each item of the finger popups does what the menu does', async () => {
  const phone = await openSized(PHONE);
  try {
    await pickEveryItemByFinger(phone);
  } finally {
    await phone.close();
  }
});

async function pickEveryItemByFinger(phone) {
  await quietly(phone, "window.__probe.forgetFile('settings.ini')");
  await reload(phone);
  assert.ok(await waitForTitle(phone, [COUNTER, BEST_DIGITS]) > 0, 'no title');
  const field = await rectOf(phone, '#canvas');
  const options = await openFingerMenu(phone, 'Options');
  assert.deepEqual(options.map((i) => i.label), OPTIONS_ITEMS);
  for (const item of options) {
    assert.ok(item.height >= 40, `"${item.label}" is ${item.height} CSS pixels high`);
    assert.ok(item.left >= field.left - 0.5 && item.right <= field.right + 0.5, `"${item.label}" leaves the game`);
  }
  assert.deepEqual(options.filter((i) => i.on).map((i) => i.label), ['Music', 'Sound effects']);
  assert.deepEqual(options.filter((i) => i.hint).map((i) => [i.label, i.hint]),
                   [['Music volume', '10'], ['Effects volume', '10']]);
  await phone.screenshot({path: path.join(shotFolder, 'phone-landscape-options.png')});
  await tapOn(phone, '#touch-menu button', 'Music');
  await phone.waitForSelector('#touch-menu[hidden]', {timeout: patient(2000)});

  // Each switch of Options, off and on again (or on and off), in the stored file.
  const switches = [['Music', 'music', 'off'], ['Sound effects', 'sound-effects', 'off'],
                    ['Pause when focus is lost', 'pause-on-focus-loss', 'on'],
                    ['Demo on the title', 'demo-on-title', 'on']];
  await waitForSettings(phone, /^music = off$/m);
  for (const [label, key, first] of switches) {
    const back = first === 'on' ? 'off' : 'on';
    if (label !== 'Music') {
      await openFingerMenu(phone, 'Options');
      await tapOn(phone, '#touch-menu button', label);
      await waitForSettings(phone, new RegExp(`^${key} = ${first}$`, 'm'));
    }
    const shown = await openFingerMenu(phone, 'Options');
    assert.equal(shown.find((i) => i.label === label).on, first === 'on', `${label}'s check`);
    await tapOn(phone, '#touch-menu button', label);
    await waitForSettings(phone, new RegExp(`^${key} = ${back}$`, 'm'));
  }

  // Menu: Reset during a round goes back to the title; About shows its box
  // on the canvas; Close ends the page.
  const menu = await openFingerMenu(phone, 'Menu');
  assert.deepEqual(menu.map((i) => i.label), ['Reset', 'About', 'Close']);
  await tapOn(phone, '#touch-menu button', 'Reset');
  await phone.waitForSelector('#touch-menu[hidden]', {timeout: patient(2000)});
  const beside = await besideTheGame(phone);
  await phone.touchscreen.tap(...beside);  // space: a round
  assert.ok(await awayFromTitle(phone), `the tap at ${beside} beside the lanes started nothing`);
  await openFingerMenu(phone, 'Menu');
  await tapOn(phone, '#touch-menu button', 'Reset');
  assert.ok(await waitForTitle(phone, [COUNTER, BEST_DIGITS]) > 0, 'Reset did not go back to the title');
  await openFingerMenu(phone, 'Menu');
  await tapOn(phone, '#touch-menu button', 'About');
  let about = 0;
  await until(async () => {
    about = (await phone.evaluate((b) => window.__probe.differences('title', b), [COUNTER, BEST_DIGITS])).count;
    return about > 1000;
  });
  assert.ok(about > 1000, `no About box (${about} pixels off the title)`);
  await phone.screenshot({path: path.join(shotFolder, 'phone-landscape-about.png')});
  await press(phone, 'Enter');
  assert.ok(await waitForTitle(phone, [COUNTER, BEST_DIGITS]) > 0, 'the About box stays');
  await openFingerMenu(phone, 'Menu');
  await tapOn(phone, '#touch-menu button', 'Close');
  await phone.waitForSelector('#closed:not([hidden])', {timeout: patient(5000)})
    .catch(() => assert.fail('Close did not end the page'));
}

// The boxes the popup opens, for fingers: their rows in a popup of the
// page's own, each a button at least 40 CSS pixels high.
async function fingerBox(p, title) {
  await p.waitForFunction((t) => {
    const box = document.getElementById('finger-box');
    return !box.hidden && box.querySelector('h2') && box.querySelector('h2').textContent === t;
  }, {timeout: patient(5000)}, title).catch(async () => {
    const seen = await p.$eval('#finger-box', (b) => (b.hidden ? 'hidden: ' : '') + b.textContent);
    assert.fail(`no "${title}" for fingers (${seen})`);
  });
  const buttons = await p.$$eval('#finger-box button', (all) => all.map((b) => ({
    text: b.textContent, ...b.getBoundingClientRect().toJSON()})));
  for (const b of buttons) assert.ok(b.height >= 40, `"${b.text}" is ${b.height} CSS pixels high`);
  return buttons;
}

// The Controls screen for fingers shows `text` in lane 1's first place.
const lane1FirstPlace = (p) => p.evaluate(() => {
  const row = document.querySelector('#finger-box .row');
  const place = row && row.querySelector('button');
  return place ? place.textContent : null;
});
const fingerPlaceShows = (p, text) => p.waitForFunction((t) => {
  const row = document.querySelector('#finger-box .row');
  const place = row && row.querySelector('button');
  return place && place.textContent === t;
}, {timeout: patient(3000)}, text).catch(async () => assert.fail(
  `lane 1's first place shows ${JSON.stringify(await lane1FirstPlace(p))}, not ${JSON.stringify(text)}`));

const fingerBoxClosed = (p, what) => p.waitForSelector('#finger-box[hidden]', {timeout: patient(5000)})
  .catch(() => assert.fail(`${what}: the box stays`));

test('on a phone the volume box, the Controls screen and Best games are picked by finger', async () => {
  const phone = await openSized(PHONE);
  try {
    await useBoxesByFinger(phone);
  } finally {
    await phone.evaluate(() => window.__probe.forgetFile('settings.ini'));
    await phone.close();
  }
});

async function useBoxesByFinger(phone) {
  assert.ok(await waitForTitle(phone, [COUNTER, BEST_DIGITS]) > 0, 'no title');
  // The music at 5: its row's fifth level, then OK.
  await openFingerMenu(phone, 'Options');
  await tapOn(phone, '#touch-menu button', 'Music volume');
  const levels = await fingerBox(phone, 'Volume');
  assert.deepEqual(levels.map((b) => b.text),
                   [...Array(11).keys(), ...Array(11).keys()].map(String).concat(['OK']));
  await phone.screenshot({path: path.join(shotFolder, 'phone-landscape-volume.png')});
  await phone.evaluate(() => {
    const row = document.querySelectorAll('#finger-box .row')[0];
    row.querySelectorAll('button')[5].dataset.pickMe = 'yes';
  });
  const five = await phone.$('#finger-box button[data-pick-me]');
  const at = await five.boundingBox();
  const litLevels = () => phone.$$eval('#finger-box .row', (rows) => rows.slice(0, 2).map(
    (row) => Array.from(row.querySelectorAll('button.on')).map((b) => b.textContent)));
  assert.deepEqual(await litLevels(), [['10'], ['10']], 'the levels as they are');
  await phone.touchscreen.tap(at.x + at.width / 2, at.y + at.height / 2);
  await phone.waitForFunction(() => {
    const lit = document.querySelectorAll('#finger-box .row')[0].querySelector('button.on');
    return lit && lit.textContent === '5';
  }, {timeout: patient(3000)}).catch(async () => assert.fail(`the music level shows ${JSON.stringify(await litLevels())}`));
  await tapOn(phone, '#finger-box button', 'OK');
  await fingerBoxClosed(phone, 'OK in the volume box');
  await waitForSettings(phone, /^music-volume = 5$/m);

  // The Controls screen: lane 1's first place, J from a keyboard beside the
  // phone, then Reset to defaults and Close, each tapped.
  await openFingerMenu(phone, 'Options');
  await tapOn(phone, '#touch-menu button', 'Controls...');
  const places = await fingerBox(phone, 'Controls');
  assert.deepEqual(places.slice(-2).map((b) => b.text), ['Reset to defaults', 'Close']);
  await phone.screenshot({path: path.join(shotFolder, 'phone-landscape-controls.png')});
  await tapOn(phone, '#finger-box button', '1');
  await phone.waitForFunction(() => Array.from(document.querySelectorAll('#finger-box button'))
    .some((b) => b.textContent === '...'), {timeout: patient(3000)})
    .catch(() => assert.fail('the tapped place does not wait for a key'));
  await press(phone, 'KeyJ');
  await waitForSettings(phone, /^key-lane-1 = J, Keypad 1$/m);
  // The settings are kept before the box draws itself anew: the next tap
  // waits for the box to show the change, as a player would.
  await fingerPlaceShows(phone, 'J');
  await tapOn(phone, '#finger-box button', 'Reset to defaults');
  await waitForSettings(phone, /^key-lane-1 = 1, Keypad 1$/m);
  await fingerPlaceShows(phone, '1');
  await tapOn(phone, '#finger-box button', 'Close');
  await fingerBoxClosed(phone, 'Close on the Controls screen');

  // The score board's box, with no board set: its words, and Close alone
  // for a finger (a board's tables and its button to join come with one).
  await openFingerMenu(phone, 'Options');
  await tapOn(phone, '#touch-menu button', 'Score board...');
  const board = await fingerBox(phone, 'Score board');
  assert.deepEqual(board.map((b) => b.text), ['Close']);
  const words = await phone.$eval('#finger-box', (b) => b.textContent);
  assert.match(words, /What is sent: your finished games' replays and the name you choose, nothing else\./);
  assert.match(words, /No board is set/);
  await phone.screenshot({path: path.join(shotFolder, 'phone-landscape-score-board.png')});
  await tapOn(phone, '#finger-box button', 'Close');
  await fingerBoxClosed(phone, 'Close in the score board box');

  // Best games: a kept game (one of the recorded games of tests/replays, put
  // in the page's replays folder) is listed, and a tap on it plays it.
  const replay = fs.readFileSync(path.join(here, '../replays/game1.replay')).toString('base64');
  await phone.evaluate((b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    try {
      Module.FS.mkdir('/tobble/replays', 0o700);
    } catch (e) {}  // there already
    Module.FS.writeFile('/tobble/replays/game-1.replay', bytes);
  }, replay);
  await openFingerMenu(phone, 'Options');
  await tapOn(phone, '#touch-menu button', 'Best games...');
  const games = await fingerBox(phone, 'Best games');
  assert.equal(games[games.length - 1].text, 'Close');
  const kept = games.find((g) => /^\s*\d+\. 1382 /.test(g.text));
  assert.ok(kept, `the kept game of 1382 is not listed: ${JSON.stringify(games.map((g) => g.text))}`);
  await phone.screenshot({path: path.join(shotFolder, 'phone-landscape-best-games.png')});
  await tapOn(phone, '#finger-box button', kept.text);
  await fingerBoxClosed(phone, 'the kept game');
  const dropped = await phone.evaluate((b) => window.__probe.waitForRegionChange(b, 15000), POINTS);
  assert.ok(dropped >= 0, 'the chosen game does not play: no seal dropped');
}

test('nothing went wrong on the way', () => {
  assert.deepEqual(errors, []);
});
