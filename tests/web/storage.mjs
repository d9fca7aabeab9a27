// The page's storage in Debian's headless Chromium: damaged folder records
// and two tabs of the game at once, with the real IndexedDB underneath.
//
//   node --test storage.mjs      (scripts/web-test runs it after run.mjs)
//
// Each write of the game hands its files to the storage through the store's
// sync (platform/storage_web.cpp); the tests write files into the page's
// folder and ask for that sync, as a save does.
import {after, before, test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {serveFolder, startBrowser} from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const dist = path.resolve(here, process.env.TOBBLE_WEB_DIST || '../../dist/web');
const game = Array.from(fs.readFileSync(path.resolve(here, '../replays/game1.replay')));

let server, chrome;
const errors = [];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

before(async () => {
  server = await serveFolder(dist);
  chrome = await startBrowser();
});

after(async () => {
  if (chrome) await chrome.close();
  if (server) server.close();
});

// Waits for what `look` finds (anything but null or false) up to ms; what it last saw.
async function waitFor(look, ms, what) {
  const end = Date.now() + ms;
  let seen;
  for (;;) {
    seen = await look();
    if (seen !== null && seen !== false) return seen;
    if (Date.now() > end) throw new Error(`${what}: still ${JSON.stringify(seen)} after ${ms} ms`);
    await sleep(100);
  }
}

// A tab of the game whose stored folder is mounted.
async function openTab() {
  const page = await chrome.browser.newPage();
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  await page.goto(server.url);
  await reopened(page);
  return page;
}
async function reopened(page) {
  await waitFor(() => page.evaluate(() => !!(window.Module && Module.tobbleStore &&
                                            Module.tobbleStore.mount)), 20000, 'the storage mounted');
}

// The page's own store, read and written beside the game as another program would.
const inStore = (page, body, ...args) => page.evaluate(async (source, ...rest) => {
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open('/tobble');
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(new Error('no storage'));
  });
  try {
    const files = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
    const ask = (request) => new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    return await new Function('files', 'ask', 'args', source)(files, ask, rest);
  } finally {
    db.close();
  }
}, body, ...args);

const storedKeys = (page) => inStore(page, `
  return ask(files.getAllKeys()).then((keys) => keys.map(String).sort());`);
const storedRecord = (page, key) => inStore(page, `
  return ask(files.get(args[0])).then((r) => r ? {
    dated: r.timestamp instanceof Date, folder: (r.mode & 0o170000) === 0o040000,
    bytes: r.contents ? Array.from(r.contents) : null} : null);`, key);

// A file written into the tab's folder and handed to the storage, as a save does.
const save = (page, name, bytes) => page.evaluate((n, b) => {
  Module.FS.mkdirTree('/tobble/replays');
  Module.FS.writeFile('/tobble/' + n, new Uint8Array(b));
  Module.tobbleStore.sync();
}, name, bytes);
const remove = (page, name) => page.evaluate((n) => {
  Module.FS.unlink('/tobble/' + n);
  Module.tobbleStore.sync();
}, name);
const folderHolds = (page) => page.evaluate(() => {
  try {
    const FS = Module.FS;
    return FS.isDir(FS.stat('/tobble/replays').mode) ?
      FS.readdir('/tobble/replays').filter((n) => n[0] !== '.').sort() : 'not a folder';
  } catch (e) {
    return 'none';
  }
});

// After a finished game the folder's own record is damaged: a number for
// its time, a file's record in its place, or no record at all. The games
// under it outlive the reload, and the folder is made and stored again.
const DAMAGE = {
  'a number for its time': `return ask(files.get('/tobble/replays')).then((r) =>
      ask(files.put({...r, timestamp: 1700000000000}, '/tobble/replays')));`,
  "a file's record": `return ask(files.put({timestamp: new Date(), mode: 0o100666,
      contents: new Uint8Array([1, 2, 3])}, '/tobble/replays'));`,
  'no record': `return ask(files.delete('/tobble/replays'));`,
};
for (const [how, damage] of Object.entries(DAMAGE)) {
  test(`a folder record with ${how} keeps every game under it`, async () => {
    const page = await openTab();
    try {
      for (const n of ['replays/game-1.replay', 'replays/game-2.replay']) await save(page, n, game);
      await waitFor(async () => (await storedRecord(page, '/tobble/replays/game-2.replay')) &&
                                (await storedRecord(page, '/tobble/replays'))?.folder,
                    10000, 'the games stored');
      await inStore(page, damage);
      await page.reload();
      await reopened(page);
      assert.deepEqual(await folderHolds(page), ['game-1.replay', 'game-2.replay']);
      const keys = await storedKeys(page);
      for (const n of ['game-1.replay', 'game-2.replay'])
        assert.ok(keys.includes('/tobble/replays/' + n), `${n} was deleted: ${keys}`);
      const kept = await storedRecord(page, '/tobble/replays/game-1.replay');
      assert.deepEqual(kept.bytes, game, 'the game changed');
      // The next save stores the folder again as a folder.
      await save(page, 'replays/game-3.replay', game);
      await waitFor(async () => {
        const folder = await storedRecord(page, '/tobble/replays');
        return folder && folder.folder && folder.dated && folder;
      }, 10000, 'the folder stored again');
    } finally {
      await inStore(page, 'return ask(files.clear());');
      await page.close();
    }
  });
}

// Two tabs of the game: each stores only what it changed, so neither takes
// away the other's games or best.
test('two tabs keep each other\'s games and best', async () => {
  const a = await openTab();
  const b = await openTab();
  try {
    const stored = async (name) => (await storedKeys(a)).includes('/tobble/' + name);
    await save(a, 'replays/game-a.replay', game);
    await waitFor(() => stored('replays/game-a.replay'), 10000, 'tab A\'s game stored');
    await save(b, 'replays/game-b.replay', game);
    await waitFor(() => stored('replays/game-b.replay'), 10000, 'tab B\'s game stored');
    assert.ok(await stored('replays/game-a.replay'), 'tab B\'s save deleted tab A\'s game');

    const best = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12];
    await save(a, 'Best.dat', best);
    await waitFor(async () => (await storedRecord(a, '/tobble/Best.dat'))?.bytes?.[0] === 1,
                  10000, 'tab A\'s best stored');
    await save(b, 'replays/game-b2.replay', game);
    await waitFor(() => stored('replays/game-b2.replay'), 10000, 'tab B\'s second game stored');
    assert.deepEqual((await storedRecord(a, '/tobble/Best.dat')).bytes, best,
                     'tab B\'s save wrote over tab A\'s best');

    // What a tab removes goes; what the other stored stays.
    await remove(a, 'replays/game-a.replay');
    await waitFor(async () => !(await stored('replays/game-a.replay')), 10000,
                  'tab A\'s removal stored');
    for (const n of ['replays/game-b.replay', 'replays/game-b2.replay'])
      assert.ok(await stored(n), `tab A's removal took ${n}`);
  } finally {
    await b.close();
    await a.close();
  }
});

test('nothing went wrong on the way', () => {
  assert.deepEqual(errors, []);
});
