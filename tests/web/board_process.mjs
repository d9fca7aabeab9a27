// A score board of the test's own for the browser tests: the host build's
// tobble-board on 127.0.0.1 and a free port, an SQLite file in a fresh
// folder, the host build's game as its verifier, and the browser build
// served beside its page at /play/ (--web), so the page and the board are
// one site. As root the board runs as the user nobody (it refuses root), so
// its game and page are copies in a folder that user can enter.
import {execFileSync, spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits for what `look` finds (anything but null, undefined or false) up to
// ms; throws with `what` and what it last saw.
export async function waitFor(look, ms, what) {
  const end = Date.now() + ms;
  let seen;
  for (;;) {
    seen = await look();
    if (seen !== null && seen !== undefined && seen !== false) return seen;
    if (Date.now() > end) throw new Error(`${what}: still ${JSON.stringify(seen)} after ${ms} ms`);
    await sleep(100);
  }
}

export async function startBoard({hostBuild, dist, patienceMs, extra = []}) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tobble-web-board-'));
  fs.chmodSync(folder, 0o755);
  const game = path.join(folder, 'tobble');
  fs.copyFileSync(path.join(hostBuild, 'app/tobble'), game);
  fs.chmodSync(game, 0o755);
  const web = path.join(folder, 'web');
  fs.cpSync(dist, web, {recursive: true});
  const data = path.join(folder, 'data');
  fs.mkdirSync(data, {mode: 0o700});
  const root = process.getuid && process.getuid() === 0;
  const asUser = [];
  if (root) {
    const id = (flag) => Number(execFileSync('id', [flag, 'nobody']).toString().trim());
    fs.chownSync(data, id('-u'), id('-g'));
    asUser.push('--user', 'nobody');
  }
  const output = path.join(folder, 'output');
  const out = fs.openSync(output, 'w');
  const child = spawn(path.join(hostBuild, 'board/tobble-board'),
                      ['serve', '--db', path.join(data, 'board.sqlite'), '--listen', '127.0.0.1:0',
                       '--verifier', game, '--verifiers', '2', '--web', web, '--limits', 'off',
                       ...asUser, ...extra],
                      {stdio: ['ignore', out, out]});
  fs.closeSync(out);
  let ended = null;
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => {
    ended = `exit ${code} ${signal || ''}`;
    resolve();
  }));
  const said = () => fs.readFileSync(output, 'utf8');
  const port = await waitFor(() => {
    if (ended) throw new Error(`tobble-board ended (${ended}): ${said()}`);
    const m = /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(said());
    return m && Number(m[1]);
  }, patienceMs, 'tobble-board listening');
  const url = `http://127.0.0.1:${port}`;
  return {
    url,
    output: said,
    stop: async () => {
      if (!ended) {
        child.kill('SIGTERM');
        await exited;
      }
      fs.rmSync(folder, {recursive: true, force: true});
    },
  };
}

// The board's API as a client other than the page would use it.
export async function api(board, method, route, {key, body, type} = {}) {
  const headers = {};
  if (key) headers.Authorization = `Bearer ${key}`;
  if (type) headers['Content-Type'] = type;
  const answer = await fetch(board.url + route, {method, headers, body});
  const text = await answer.text();
  let json = null;
  try {
    json = JSON.parse(text);
  } catch (e) {}
  return {status: answer.status, json, text};
}

export async function newPlayer(board, name) {
  const a = await api(board, 'POST', '/v1/players',
                      {body: JSON.stringify({name}), type: 'application/json'});
  if (a.status !== 201) throw new Error(`no player ${name}: ${a.status} ${a.text}`);
  return a.json;
}

// Sends a replay's bytes and waits until the board has verified it; its state.
export async function sendVerified(board, key, bytes, patienceMs) {
  const sent = await api(board, 'POST', '/v1/replays',
                         {key, body: bytes, type: 'application/octet-stream'});
  if (sent.status !== 202 && sent.status !== 200) {
    throw new Error(`the replay was not taken: ${sent.status} ${sent.text}`);
  }
  return waitFor(async () => {
    const state = (await api(board, 'GET', `/v1/replays/${sent.json.id}`)).json;
    if (state.state === 'refused') throw new Error(`refused: ${state.reason}`);
    return state.state === 'verified' && state;
  }, patienceMs * 3, 'the replay verified');
}
