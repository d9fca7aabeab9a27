// Browser figures for the performance report, one "name value" a line:
//   node web_bench.mjs <dist/web> <build-web> <host build> [seconds played]
//
//   page_*_bytes, page_gzip_bytes   the page's files as served, and gzip -9
//   wasm_bytes_asyncify / _plain    the game's WebAssembly with and without Asyncify
//   compose_us_asyncify / _plain    the composed play frame in the browser, both ways
//   load_first_frame_ms             navigation to the first game frame on the canvas
//   busy_us_per_frame               the page's main-thread time per game frame
//                                   (the game's own work, presentation included)
//   refreshes_per_s, missed_refreshes   display refreshes while playing, and the
//                                   ones that came more than half an interval late
//   slow_board_busy_us_per_frame, slow_board_missed_refreshes   the same play
//                                   while a score board holds the upload of a
//                                   game unanswered (the board off above)
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import {serveFolder, startBrowser} from '../../tests/web/browser.mjs';
import {makeReferences} from '../../tests/web/pictures.mjs';

const [dist, webBuild, hostBuild, played = '10'] = process.argv.slice(2);
if (!hostBuild) {
  console.error('usage: web_bench.mjs <dist/web> <build-web> <host build> [seconds]');
  process.exit(2);
}
const say = (name, value) => console.log(`${name} ${value}`);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- sizes ---------------------------------------------------------------
let gzipTotal = 0;
for (const name of fs.readdirSync(dist).sort()) {
  const bytes = fs.readFileSync(path.join(dist, name));
  const packed = zlib.gzipSync(bytes, {level: 9}).length;
  gzipTotal += packed;
  say(`page_${name.replace(/\W/g, '_')}_bytes`, `${bytes.length} ${packed}`);
}
say('page_gzip_bytes', gzipTotal);
say('wasm_bytes_asyncify', fs.statSync(path.join(dist, 'tobble.wasm')).size);
const plainWasm = path.join(webBuild, 'bench/web/tobble-without-asyncify.wasm');
if (fs.existsSync(plainWasm)) say('wasm_bytes_plain', fs.statSync(plainWasm).size);

const chrome = await startBrowser();
try {
  // --- the composed play frame, with and without Asyncify ----------------
  const benchFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'tobble-web-bench-'));
  for (const variant of ['asyncify', 'plain']) {
    for (const ext of ['js', 'wasm']) {
      fs.copyFileSync(path.join(webBuild, `bench/web/frame-bench-${variant}.${ext}`),
                      path.join(benchFolder, `frame-bench-${variant}.${ext}`));
    }
    fs.writeFileSync(path.join(benchFolder, `${variant}.html`),
                     `<!doctype html><script src="frame-bench-${variant}.js"></script>`);
  }
  const benchServer = await serveFolder(benchFolder);
  for (const variant of ['asyncify', 'plain']) {
    const page = await chrome.browser.newPage();
    const line = new Promise((resolve) => page.on('console', (message) => {
      if (message.text().startsWith('frame-bench')) resolve(message.text());
    }));
    await page.goto(`${benchServer.url}${variant}.html`);
    const words = (await Promise.race([line, sleep(60000).then(() => '')])).split(' ');
    say(`compose_us_${variant}`, words[3] || 'n/a');
    await page.close();
  }
  benchServer.close();
  fs.rmSync(benchFolder, {recursive: true, force: true});

  // --- the game's page ------------------------------------------------------
  const references = makeReferences(hostBuild);
  const server = await serveFolder(dist);
  const page = await chrome.browser.newPage();
  await page.setViewport({width: 1280, height: 1024});
  // Main-thread time in every animation-frame and timer callback: the game
  // runs in them and nowhere else.
  await page.evaluateOnNewDocument(() => {
    window.__busy = 0;
    const timed = (callback) => function (...args) {
      const start = performance.now();
      try {
        return callback.apply(this, args);
      } finally {
        window.__busy += performance.now() - start;
      }
    };
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => raf(timed(callback));
    const timeout = window.setTimeout.bind(window);
    window.setTimeout = (callback, ...rest) =>
      typeof callback === 'function' ? timeout(timed(callback), ...rest) : timeout(callback, ...rest);
  });
  await page.evaluateOnNewDocument(fs.readFileSync(
    path.join(path.dirname(new URL(import.meta.url).pathname), '../../tests/web/probe.js'), 'utf8'));
  await page.goto(server.url);
  const logo = references.logo;
  await page.evaluate((w, h, data) => window.__probe.setReference('logo', w, h, data), logo.width,
                      logo.height, Buffer.from(logo.rgb).toString('base64'));
  const first = await page.evaluate(() => window.__probe.waitForChange('logo', 10000));
  say('load_first_frame_ms', first > 0 ? Math.round(first) : 'n/a');

  // A game with its seals left to fall, as the desktop report plays it.
  const seconds = Number(played);
  const play = async () => {
    await sleep(1000);
    await page.focus('#canvas');
    await page.keyboard.down('Space');
    await sleep(60);
    await page.keyboard.up('Space');
    await sleep(1000);
    return page.evaluate(async (ms) => {
      const busyBefore = window.__busy, start = performance.now();
      let refreshes = 0, missed = 0, last = start;
      while (performance.now() - start < ms) {
        const now = await new Promise((resolve) => requestAnimationFrame(resolve));
        ++refreshes;
        if (now - last > 1.5 * (1000 / 60)) missed += Math.round((now - last) / (1000 / 60)) - 1;
        last = now;
      }
      const elapsed = performance.now() - start;
      return {busy: window.__busy - busyBefore, elapsed, refreshes, missed};
    }, seconds * 1000);
  };
  const run = await play();
  say('busy_us_per_frame', (1000 * run.busy / (run.elapsed / 13)).toFixed(1));
  say('refreshes_per_s', (1000 * run.refreshes / run.elapsed).toFixed(1));
  say('missed_refreshes', `${run.missed} ${run.refreshes}`);

  // The same with the board on, its board answering reads at once (503) and
  // holding the upload of a game from the outbox unanswered (its deadline is
  // 20 s, longer than the play), so the play runs beside the page's fetch.
  const origin = server.url.replace(/\/$/, '');
  let uploading = null;
  const uploadStarted = new Promise((resolve) => { uploading = resolve; });
  const slow = http.createServer((request, response) => {
    const cors = {'Access-Control-Allow-Origin': origin};
    if (request.method === 'OPTIONS') {
      response.writeHead(204, {...cors, 'Access-Control-Allow-Methods': 'GET, POST, DELETE',
                               'Access-Control-Allow-Headers': 'Authorization, Content-Type'}).end();
    } else if (request.method === 'POST' && request.url === '/v1/replays') {
      request.resume();
      uploading();
    } else {
      response.writeHead(503, cors).end();
    }
  });
  await new Promise((resolve) => slow.listen(0, '127.0.0.1', resolve));
  const board = `http://127.0.0.1:${slow.address().port}`;
  const game = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname),
                                         '../../tests/replays/game2.replay'));
  await page.evaluate(async (url, bytes) => {
    await window.__probe.storeFile('settings.ini', `board-url = ${url}\nboard-name = Bench\n`);
    await window.__probe.storeFile('board.key', `board = ${url}\nasked = Bench\nid = 0123456789abcdef\n` +
                                   `key = ${'ab'.repeat(24)}\nname = Bench\n`, 0o100600);
    await window.__probe.storeFile('outbox/game-1766102400.replay', bytes);
  }, board, Array.from(game));
  await page.reload();
  const started = await Promise.race([uploadStarted.then(() => true), sleep(60000).then(() => false)]);
  if (started) {
    const slowRun = await play();
    say('slow_board_busy_us_per_frame', (1000 * slowRun.busy / (slowRun.elapsed / 13)).toFixed(1));
    say('slow_board_missed_refreshes', `${slowRun.missed} ${slowRun.refreshes}`);
  } else {
    say('slow_board_busy_us_per_frame', 'n/a');
  }
  slow.close();
  slow.closeAllConnections();
  server.close();
} finally {
  await chrome.close();
}
