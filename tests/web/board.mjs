// The browser build beside a real score board: the board's page and the
// game's page served by one tobble-board (--web), read and played in
// Debian's headless Chromium.
//
//   node --test board.mjs      (scripts/web-test runs it after storage.mjs)
//
// TOBBLE_HOST_BUILD names the host build (its tobble-board, its game as the
// board's verifier, its tobble-res), TOBBLE_WEB_DIST the page.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {startBrowser} from './browser.mjs';
import {api, newPlayer, sendVerified, startBoard, waitFor} from './board_process.mjs';
import {builtinBitmap, opaquePixels} from './pictures.mjs';
import {LANE_COLUMNS, POINTS, throwAsTheyDrop} from './play.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const hostBuild = path.resolve(here, process.env.TOBBLE_HOST_BUILD || '../../build');
const dist = path.resolve(here, process.env.TOBBLE_WEB_DIST || '../../dist/web');
const probeSource = fs.readFileSync(path.join(here, 'probe.js'), 'utf8');
const shotFolder = process.env.TOBBLE_WEB_SHOTS || fs.mkdtempSync(path.join(os.tmpdir(), 'tobble-web-shots-'));
const PATIENCE_MS = Number(process.env.TOBBLE_WEB_PATIENCE_MS || 20000);
const game1 = fs.readFileSync(path.join(here, '../replays/game1.replay'));

// The REPLAY word of the mark a watched game shows, at the bottom left of
// the playfield over the snow (app/replay_watch.cpp).
const MARK_WORD = {right: 80, bottom: 22};
const MARK_AT = [6, 480 - 4 - 22 - 22];

let board, chrome, markPixels, dartPixels, anna, annaGame;
const errors = [];

before(async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tobble-web-mark-'));
  markPixels = opaquePixels(builtinBitmap(hostBuild, 'BMP_REPLAY', folder))
    .filter(([x, y]) => x < MARK_WORD.right && y < MARK_WORD.bottom);
  dartPixels = opaquePixels(builtinBitmap(hostBuild, 'BMP_DART', folder));
  fs.rmSync(folder, {recursive: true, force: true});
  board = await startBoard({hostBuild, dist, patienceMs: PATIENCE_MS});
  chrome = await startBrowser();
  anna = await newPlayer(board, 'Anna');
  annaGame = await sendVerified(board, anna.key, game1, PATIENCE_MS);
});

after(async () => {
  if (chrome) await chrome.close();
  if (board) await board.stop();
});

// A tab that notes what went wrong in it; `expected` answers (a status and
// a part of the address) and console lines with any of `said` in them are
// part of the test, not faults.
async function openTab(expected = [], said = []) {
  const page = await chrome.browser.newPage();
  await page.setViewport({width: 1280, height: 1024});
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' &&
        !expected.some(([status]) => message.text().includes(`status of ${status}`)) &&
        !said.some((part) => message.text().includes(part))) {
      errors.push(`console: ${message.text()}`);
    }
  });
  page.on('response', (response) => {
    if (response.status() >= 400 &&
        !expected.some(([status, part]) => response.status() === status && response.url().includes(part))) {
      errors.push(`${response.status()}: ${response.url()}`);
    }
  });
  await page.evaluateOnNewDocument(probeSource);
  return page;
}

const boardReady = (page) => page.waitForSelector('body[data-ready="1"]', {timeout: PATIENCE_MS});
const markShown = (page, ms) =>
  page.evaluate((lit, at, t) => window.__probe.waitForPixels(lit, at[0], at[1], t), markPixels, MARK_AT, ms);

test('an entry of the board page is watched in the game served beside it', async () => {
  const page = await openTab([[404, '/favicon.ico']]);
  await page.goto(board.url + '/');
  await boardReady(page);
  const link = `section[data-board="all-time"] tr[data-replay="${annaGame.id}"] a.watch`;
  const href = await page.$eval(link, (a) => a.getAttribute('href'));
  assert.equal(href, `/play/?replay=${encodeURIComponent(`/v1/replays/${annaGame.id}/file`)}`);
  await page.screenshot({path: path.join(shotFolder, 'board-page.png')});
  await Promise.all([page.waitForNavigation(), page.click(link)]);
  assert.equal(new URL(page.url()).pathname, '/play/');
  // The game starts with the fetched replay: its mark over its frames, and
  // its seals dropping as the recorded game plays.
  const marked = await markShown(page, PATIENCE_MS * 2);
  assert.ok(marked > 0, 'the REPLAY mark never showed');
  const dropped = await page.evaluate((b, t) => window.__probe.waitForRegionChange(b, t), POINTS, PATIENCE_MS);
  assert.ok(dropped >= 0, 'the watched game does not play: no seal dropped');
  await page.screenshot({path: path.join(shotFolder, 'board-watch.png')});
  // A watched game is not one of the player's own: nothing of it is stored.
  const stored = await page.evaluate(() => window.__probe.storedNames('replays'));
  assert.deepEqual(stored, []);
  await page.close();
});

test('a replay address of another site is never fetched, and the game plays on', async () => {
  // Another site on this machine, which would hand out a replay to anyone.
  let asked = [];
  const elsewhere = http.createServer((request, response) => {
    asked.push(request.url);
    response.writeHead(200, {'Access-Control-Allow-Origin': '*', 'Content-Type': 'application/octet-stream'});
    response.end(game1);
  });
  await new Promise((resolve) => elsewhere.listen(0, '127.0.0.1', resolve));
  const there = `127.0.0.1:${elsewhere.address().port}`;
  const cases = [
    `http://${there}/game.replay`,
    `//${there}/game.replay`,
    `/\\${there}/game.replay`,
    `/\t/${there}/game.replay`,
    `\\\\${there}/game.replay`,
    `javascript:fetch('http://${there}/x')`,
    'game.replay',
    '',
  ];
  try {
    for (const address of cases) {
      asked = [];
      const page = await openTab();
      await page.goto(`${board.url}/play/?replay=${encodeURIComponent(address)}`);
      const note = await waitFor(() => page.$eval('#page-note', (e) => !e.hidden && e.textContent),
                                 PATIENCE_MS, `the note for ${JSON.stringify(address)}`);
      assert.equal(note, 'the replay is not on this site: not fetched', JSON.stringify(address));
      // The game starts on its title as ever: the iris opens, with no mark.
      const open = await page.evaluate((t) => window.__probe.waitForOpenIris(t), PATIENCE_MS);
      assert.ok(open > 0, `${JSON.stringify(address)}: the game never opened its title`);
      assert.equal(await markShown(page, 1500), -1, `${JSON.stringify(address)}: a replay plays`);
      assert.deepEqual(asked, [], `${JSON.stringify(address)} made the page fetch from ${there}`);
      await page.close();
    }
  } finally {
    elsewhere.close();
  }
});

test('a replay the board does not have is said so, and the game plays on', async () => {
  const missing = `/v1/replays/${'0'.repeat(64)}/file`;
  const page = await openTab([[404, missing]]);
  await page.goto(`${board.url}/play/?replay=${encodeURIComponent(missing)}`);
  const note = await waitFor(() => page.$eval('#page-note', (e) => !e.hidden && e.textContent),
                             PATIENCE_MS, 'the note for a missing replay');
  assert.equal(note, 'the replay could not be fetched: the board answered 404');
  const open = await page.evaluate((t) => window.__probe.waitForOpenIris(t), PATIENCE_MS);
  assert.ok(open > 0, 'the game never opened its title');
  assert.equal(await markShown(page, 1500), -1, 'a replay plays');
  await page.screenshot({path: path.join(shotFolder, 'board-watch-missing.png')});
  await page.close();
});

test('the board page marks the rows of the player whose key it knows', async () => {
  const bob = await newPlayer(board, 'Bob');  // a player without a game on the board
  const page = await openTab([[401, '/v1/players/me'], [404, '/favicon.ico']]);
  await page.goto(board.url + '/');
  await boardReady(page);
  // The key given once in the page's form is kept for the next visit.
  await page.type('#key', anna.key);
  await Promise.all([
    page.waitForFunction(() => /marked/.test(document.getElementById('me-status').textContent),
                         {timeout: PATIENCE_MS}),
    page.click('#key-form button[type=submit]'),
  ]);
  const cases = [
    {key: anna.key, status: 'Your rows are marked: Anna.', mine: [annaGame.id]},
    {key: bob.key, status: 'Your rows are marked: Bob.', mine: []},
    {key: 'f'.repeat(48), status: 'Your row cannot be shown: the board does not know this key.', mine: []},
    {key: null, status: 'Give your key to see your own row marked.', mine: []},
  ];
  for (const c of cases) {
    if (c.key !== anna.key) {
      await page.evaluate((k) => k === null ? localStorage.removeItem('tobble-board-key')
                                            : localStorage.setItem('tobble-board-key', k), c.key);
    }
    await page.reload();
    await boardReady(page);
    const seen = await page.evaluate(() => ({
      status: document.getElementById('me-status').textContent,
      mine: [...document.querySelectorAll('section[data-board="all-time"] tr.mine')].map((r) => r.dataset.replay),
      names: [...document.querySelectorAll('section[data-board="all-time"] tr.mine td.name')].map((t) => t.textContent),
    }));
    assert.equal(seen.status, c.status, `with the key ${c.key}`);
    assert.deepEqual(seen.mine, c.mine, `the rows marked with the key ${c.key}`);
    if (c.mine.length) assert.deepEqual(seen.names, ['Anna']);
    if (c.key === anna.key) await page.screenshot({path: path.join(shotFolder, 'board-own-row.png')});
  }
  await page.close();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A key held for a few frames, so that a frame of the game sees it down.
async function press(page, key) {
  await page.keyboard.down(key);
  await sleep(60);
  await page.keyboard.up(key);
}

// What `tobble --verify` of the host build prints for a replay's bytes.
function verifyLine(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tobble-web-verify-'));
  try {
    const file = path.join(folder, 'game.replay');
    fs.writeFileSync(file, bytes);
    const line = execFileSync(path.join(hostBuild, 'app/tobble'), ['--verify', file],
                              {stdio: ['ignore', 'pipe', 'ignore']}).toString();
    const m = /^score (-?\d+) frames (\d+) hash ([0-9a-f]{16})$/m.exec(line);
    assert.ok(m, `tobble --verify said ${line}`);
    return {score: Number(m[1]), frames: Number(m[2]), hash: m[3]};
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// A tab of the game at `site` (a board serving it) whose stored settings
// turn the board `boardUrl` on for `name`, reloaded so the game reads them.
async function gameWithBoard(site, boardUrl, name, said = []) {
  const page = await openTab([], said);
  await page.goto(`${site}/play/`);
  await waitFor(() => page.evaluate(() => !!(window.Module && Module.tobbleStore && Module.tobbleStore.mount)),
                PATIENCE_MS, 'the storage mounted');
  // The board turned on as a player would by hand: its address and a name
  // in the settings the page keeps.
  await page.evaluate((text) => window.__probe.storeFile('settings.ini', text),
                      `board-url = ${boardUrl}\nboard-name = ${name}\n`);
  await page.reload();
  await page.evaluate((d) => window.__probe.setData('dartPixels', d), dartPixels);
  assert.ok(await page.evaluate((t) => window.__probe.waitForOpenIris(t), PATIENCE_MS) > 0, 'no title');
  return page;
}

const storedNames = (page, folder) => page.evaluate((f) => window.__probe.storedNames(f), folder);

// A whole game with keys: three rounds, each dart thrown as its seal drops,
// until the page's storage keeps its replay.
async function playGame(page) {
  await page.click('#canvas', {offset: {x: 320, y: 300}});  // the keys to the game
  const keptBefore = await storedNames(page, 'replays');
  const gameKept = async () => (await storedNames(page, 'replays')).some((name) => !keptBefore.includes(name));
  const resultsShown = async () => {
    for (const [x0, x1] of LANE_COLUMNS) {
      if (await page.evaluate((a, b) => window.__probe.findDart(a, b), x0, x1)) return false;
    }
    return true;
  };
  const newScene = async (key, what) => {
    await page.evaluate(() => window.__probe.keep('before'));
    await press(page, key);
    const at = await page.evaluate((t) => window.__probe.waitForNewScene('before', t), PATIENCE_MS);
    assert.ok(at > 0, `${what}: no new scene with the iris open`);
  };
  await newScene('Space', 'Space on the title');
  for (let round = 1; round <= 3; ++round) {
    if (round > 1) await newScene('Space', `leaving the results of round ${round - 1}`);
    await throwAsTheyDrop(page, (key) => press(page, key));
    const ended = round === 3 ? gameKept : resultsShown;
    let done = false;
    for (let attempt = 0; attempt < 10 && !done; ++attempt) {
      await press(page, 'Space');
      done = Boolean(await waitFor(async () => (await ended()) || null, 1500, 'the round ended').catch(() => false));
    }
    assert.ok(done, round === 3 ? 'the game was not kept after the third round' : `no results after round ${round}`);
    if (round < 3) {
      assert.ok(await page.evaluate((t) => window.__probe.waitForOpenIris(t), PATIENCE_MS) > 0,
                `the iris did not open on the results of round ${round}`);
    }
  }
}

// The entry of `name` on the all-time board, once it is there, checked
// against what `tobble --verify` prints for its replay fetched back.
async function verifiedEntry(name) {
  const entry = await waitFor(async () => {
    const all = (await api(board, 'GET', '/v1/boards/all-time')).json;
    return all.entries.find((e) => e.name === name) || null;
  }, PATIENCE_MS * 3, `${name} on the all-time board`);
  const file = await fetch(`${board.url}/v1/replays/${entry.replay}/file`);
  assert.equal(file.status, 200);
  const verified = verifyLine(Buffer.from(await file.arrayBuffer()));
  assert.deepEqual({score: entry.score, frames: entry.frames, hash: entry.hash}, verified);
  assert.ok(entry.score > 600, `a game of three saved rounds scored ${entry.score}`);
  return entry;
}

// Waits until the page's outbox holds no game and no verdict to come.
async function outboxEmptied(page) {
  let left = [];
  await waitFor(async () => {
    left = (await storedNames(page, 'outbox')).filter((n) => n.endsWith('.replay') || n.endsWith('.check'));
    return left.length === 0 || null;
  }, PATIENCE_MS * 2, 'the outbox emptied').catch((error) => {
    throw new Error(`${error.message}; still in it: ${left}`);
  });
}

test('a game played to its end in the page is on the board with the score --verify gives it', async () => {
  const page = await gameWithBoard(board.url, board.url, 'Wren');
  await playGame(page);
  await page.screenshot({path: path.join(shotFolder, 'board-game-played.png')});
  // The page's sender registers Wren, sends the game and the board verifies it.
  await verifiedEntry('Wren');
  // The key the board gave is kept beside the settings, and the outbox
  // empties in the page's storage once the verdict is in.
  assert.ok(await page.evaluate(() => window.__probe.storedFile('board.key')), 'no board.key stored');
  await outboxEmptied(page);
  await page.close();
});

test('a game finished while the board is down is kept, and delivered at the next visit', async () => {
  // The board behind a door of its own on a fixed port, which the test
  // closes (as a board that stops) and opens again; the page is served
  // through it, so page and board stay one site.
  const target = new URL(board.url);
  const door = http.createServer((request, response) => {
    const ahead = http.request({host: target.hostname, port: target.port, path: request.url,
                                method: request.method, headers: request.headers}, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    ahead.on('error', () => response.destroy());
    request.pipe(ahead);
  });
  await new Promise((resolve) => door.listen(0, '127.0.0.1', resolve));
  const port = door.address().port;
  const site = `http://127.0.0.1:${port}`;
  // The browser says so of each exchange the page tries while it is shut.
  const page = await gameWithBoard(site, site, 'Odile', ['ERR_CONNECTION_REFUSED']);
  try {
    door.close();
    door.closeAllConnections();
    await playGame(page);
    // The game stays in the page's stored outbox while nothing answers.
    const waiting = await waitFor(async () => (await storedNames(page, 'outbox')).filter((n) => n.endsWith('.replay'))
      .length === 1 || null, PATIENCE_MS, 'the finished game in the outbox');
    assert.ok(waiting);
    assert.equal(await page.evaluate(() => window.__probe.storedFile('board.key')), null, 'a key without a board');
    // The board is back; the next visit sends what waited.
    await new Promise((resolve) => door.listen(port, '127.0.0.1', resolve));
    await page.reload();
    await verifiedEntry('Odile');
    await outboxEmptied(page);
  } finally {
    await page.close();
    door.close();
    door.closeAllConnections();
  }
});

test('a board that redirects, babbles or hangs costs no game, and the right board gets it', async () => {
  const origin = board.url;  // the page's own site: the real board serves it
  // Another site, where a redirect would lead.
  let elsewhereAsked = 0;
  const elsewhere = http.createServer((request, response) => {
    ++elsewhereAsked;
    response.writeHead(200, {'Access-Control-Allow-Origin': '*'}).end('{}');
  });
  await new Promise((resolve) => elsewhere.listen(0, '127.0.0.1', resolve));
  // A board that answers each request with the next of its faults (allowing
  // the page's site, so the page sees the answers), and at last none at all.
  // The reading of a board's answers is the desktop's own, tested (and
  // fuzzed) there; these are the faults the page's transport meets first.
  // The sender waits 5 s, then 10 s, after a failed registration.
  const faults = [
    (res) => res.writeHead(302, {Location: `http://127.0.0.1:${elsewhere.address().port}/v1/players`}).end(),
    (res) => res.writeHead(201, {'Content-Type': 'application/json'}).end('x'.repeat(300 * 1024)),
    (res) => res.writeHead(201, {'Content-Type': 'application/json'})
      .end('{"id": 5, "key": ["a"], "name": null, "entries": "none", "state": 7}'),
  ];
  const seen = [];
  let hangEnded = false;
  const faulty = http.createServer((request, response) => {
    const cors = {'Access-Control-Allow-Origin': origin};
    if (request.method === 'OPTIONS') {
      response.writeHead(204, {...cors, 'Access-Control-Allow-Methods': 'GET, POST, DELETE',
                               'Access-Control-Allow-Headers': 'Authorization, Content-Type'}).end();
      return;
    }
    seen.push(`${request.method} ${request.url}`);
    request.resume();
    for (const [name, value] of Object.entries(cors)) response.setHeader(name, value);
    const fault = faults[seen.length - 1];
    if (fault) return fault(response);
    response.on('close', () => { hangEnded = true; });  // never answered: the page gives up
  });
  await new Promise((resolve) => faulty.listen(0, '127.0.0.1', resolve));
  const faultyUrl = `http://127.0.0.1:${faulty.address().port}`;
  const page = await openTab();
  try {
    await page.goto(`${origin}/play/`);
    await waitFor(() => page.evaluate(() => !!(window.Module && Module.tobbleStore && Module.tobbleStore.mount)),
                  PATIENCE_MS, 'the storage mounted');
    // This site's storage may hold the key of an earlier test's player.
    await page.evaluate(() => window.__probe.forgetFile('board.key'));
    // A game of an earlier visit waits in the outbox; the board is the faulty one.
    const game2 = fs.readFileSync(path.join(here, '../replays/game2.replay'));
    await page.evaluate((bytes) => window.__probe.storeFile('outbox/game-1766102400.replay', bytes),
                        Array.from(game2));
    await page.evaluate((text) => window.__probe.storeFile('settings.ini', text),
                        `board-url = ${faultyUrl}\nboard-name = Ines\n`);
    await page.reload();
    await waitFor(() => seen.length > faults.length || null, PATIENCE_MS * 2,
                  'every fault answered and one more asked').catch((error) => {
      throw new Error(`${error.message}; asked: ${seen}`);
    });
    // While no answer comes the game plays on, frame after frame.
    const before = await page.evaluate(() => window.__probe.presented);
    await waitFor(async () => (await page.evaluate(() => window.__probe.presented)) > before + 20 || null,
                  PATIENCE_MS, 'frames presented while the board hangs');
    await waitFor(() => hangEnded || null, PATIENCE_MS * 2, 'the page giving up on the board that hangs');
    assert.equal(elsewhereAsked, 0, 'the redirect was followed');
    assert.equal(await page.evaluate(() => window.__probe.storedFile('board.key')), null,
                 'a key was taken from a broken answer');
    assert.deepEqual((await page.evaluate(() => window.__probe.storedNames('outbox')))
      .filter((n) => n.endsWith('.replay')), ['game-1766102400.replay'], 'the game left the outbox');
    // The right board: the game waiting goes there, and is verified.
    await page.evaluate((text) => window.__probe.storeFile('settings.ini', text),
                        `board-url = ${board.url}\nboard-name = Ines\n`);
    await page.reload();
    const entry = await waitFor(async () => {
      const all = (await api(board, 'GET', '/v1/boards/all-time')).json;
      return all.entries.find((e) => e.name === 'Ines') || null;
    }, PATIENCE_MS * 3, 'Ines on the all-time board');
    assert.deepEqual({score: entry.score, frames: entry.frames, hash: entry.hash}, verifyLine(game2));
  } finally {
    await page.close();
    faulty.close();
    elsewhere.close();
  }
});

test('Close while the board keeps an exchange waiting ends that exchange with the game', async () => {
  // A board that takes every request and answers none: the page's deadline
  // for one is 10 s, and only the game's quit can end it sooner.
  const asked = [];
  const silent = http.createServer((request, response) => {
    if (request.method === 'OPTIONS') {
      response.writeHead(204, {'Access-Control-Allow-Origin': board.url,
                               'Access-Control-Allow-Methods': 'GET, POST, DELETE',
                               'Access-Control-Allow-Headers': 'Authorization, Content-Type'}).end();
      return;
    }
    const seen = {at: Date.now(), ended: null};
    asked.push(seen);
    request.resume();
    response.on('close', () => { seen.ended = Date.now(); });
  });
  await new Promise((resolve) => silent.listen(0, '127.0.0.1', resolve));
  const page = await gameWithBoard(board.url, `http://127.0.0.1:${silent.address().port}`, 'Hugo');
  try {
    await waitFor(() => asked.length > 0 || null, PATIENCE_MS, 'a request of the page');
    assert.equal(asked[0].ended, null, 'the first exchange ended before the quit');
    // Close from the game's menu: a click opens it, and Close is picked by
    // its command, as the page's popup for fingers picks it.
    const box = await page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
    await page.mouse.click(box.x + 15 * box.width / 640, box.y + 10 * box.width / 640);  // "Menu"
    await waitFor(async () => JSON.stringify(await page.evaluate(() => Array.from(
      document.getElementById('canvas').getContext('2d').getImageData(4, 3, 1, 1).data.slice(0, 3)))) ===
      JSON.stringify([48, 120, 208]) || null, PATIENCE_MS, 'the menu open');
    const quit = Date.now();
    await page.evaluate(() => {
      const close = window.TOBBLE_MENUS.flatMap((t) => t.items).find((i) => i && i.label === 'Close');
      Module._tobble_pick_command(close.command);
    });
    await page.waitForSelector('#closed:not([hidden])', {timeout: PATIENCE_MS});
    await waitFor(() => asked[0].ended, PATIENCE_MS, 'the exchange ended');
    assert.ok(asked[0].ended - asked[0].at < 10000,
              `the exchange lasted its whole deadline (${asked[0].ended - asked[0].at} ms; the quit came at ` +
              `${quit - asked[0].at} ms)`);
    assert.equal(asked.length, 1, 'the page asked more after the quit');
  } finally {
    await page.close();
    silent.close();
    silent.closeAllConnections();
  }
});

// A site of its own on this machine: one blank page on a free port.
async function serveBlankSite() {
  const site = http.createServer((request, response) => {
    response.writeHead(request.url === '/' ? 200 : 404, {'Content-Type': 'text/html'});
    response.end('<!doctype html><title>another site</title>');
  });
  await new Promise((resolve) => site.listen(0, '127.0.0.1', resolve));
  return {origin: `http://127.0.0.1:${site.address().port}`, close: () => site.close()};
}

test('with --allow-origin a page of that site alone may use the board', async () => {
  const allowed = await serveBlankSite();
  const other = await serveBlankSite();
  const cors = await startBoard({hostBuild, dist, patienceMs: PATIENCE_MS, extra: ['--allow-origin', allowed.origin]});
  // What a page of each site can do with the board, as the game's page does
  // it: a new player (JSON), then a request with its key (a preflight).
  const attempt = (tab, url) => tab.evaluate(async (board) => {
    const said = [];
    try {
      const made = await fetch(`${board}/v1/players`, {
        method: 'POST', credentials: 'omit', headers: {'Content-Type': 'application/json'},
        body: JSON.stringify({name: 'Cora'}),
      });
      said.push(made.status);
      const {key} = await made.json();
      const me = await fetch(`${board}/v1/players/me`, {credentials: 'omit', headers: {Authorization: `Bearer ${key}`}});
      said.push(me.status, (await me.json()).name);
      const many = await fetch(`${board}/v1/boards/all-time`, {credentials: 'omit'});
      said.push(many.status);
    } catch (error) {
      said.push(error.name);
    }
    return said;
  }, url);
  try {
    const tab = await chrome.browser.newPage();
    await tab.goto(allowed.origin + '/');
    assert.deepEqual(await attempt(tab, cors.url), [201, 200, 'Cora', 200]);
    // Another site's page is refused its answers by the browser: the board
    // names the allowed site alone.
    const console = [];
    const stranger = await chrome.browser.newPage();
    stranger.on('console', (m) => console.push(m.text()));
    await stranger.goto(other.origin + '/');
    assert.deepEqual(await attempt(stranger, cors.url), ['TypeError']);
    assert.ok(console.some((text) => text.includes('CORS')), `no refusal said: ${console}`);
    // The board serving the game itself names no other site at all.
    assert.deepEqual(await attempt(tab, board.url), ['TypeError']);
    await tab.close();
    await stranger.close();
  } finally {
    await cors.stop();
    allowed.close();
    other.close();
  }
});

test('nothing went wrong on the way', () => {
  assert.deepEqual(errors, []);
});
