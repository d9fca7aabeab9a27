// The board's page: the three boards and today's game from the API, and the
// player's own row when this browser knows their key (kept in localStorage,
// never sent anywhere but this board).
'use strict';

const play = document.body.dataset.play === '1';

function cell(row, text, className) {
  const td = row.insertCell();
  td.textContent = text;
  if (className) td.className = className;
  return td;
}

function entryRow(body, entry, mine) {
  const row = body.insertRow();
  row.dataset.replay = entry.replay;
  if (mine) row.className = 'mine';
  cell(row, entry.rank);
  cell(row, entry.name, 'name');
  cell(row, entry.score, 'score');
  cell(row, entry.frames, 'wide');
  cell(row, entry.finished.replace('T', ' ').replace('Z', ''), 'wide');
  const links = row.insertCell();
  const file = document.createElement('a');
  file.href = `/v1/replays/${entry.replay}/file`;
  file.textContent = 'download';
  file.setAttribute('download', `${entry.replay.slice(0, 12)}.replay`);
  links.append(file);
  if (play) {
    // The browser build served beside the board fetches the entry's replay
    // from this same site and plays it.
    const watch = document.createElement('a');
    watch.href = `/play/?replay=${encodeURIComponent(file.getAttribute('href'))}`;
    watch.textContent = 'watch';
    watch.className = 'watch';
    links.append(' ', watch);
  }
}

async function getJson(path) {
  const response = await fetch(path, {headers: {Accept: 'application/json'}});
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  return response.json();
}

async function showBoard(section, me) {
  const name = section.dataset.board;
  const status = section.querySelector('.status');
  const body = section.querySelector('tbody');
  try {
    const board = await getJson(`/v1/boards/${name}`);
    body.replaceChildren();
    const shown = new Set();
    for (const entry of board.entries) {
      entryRow(body, entry, me && entry.player === me.id);
      shown.add(entry.replay);
    }
    // The player's own place, when it lies below the rows shown.
    if (me) {
      const around = await getJson(`/v1/boards/${name}/around/${me.id}`);
      const rest = around.entries.filter((e) => !shown.has(e.replay));
      if (rest.length) {
        const gap = body.insertRow();
        gap.className = 'gap';
        const td = cell(gap, '\u2026');
        td.colSpan = 6;
        for (const entry of rest) entryRow(body, entry, entry.player === me.id);
      }
    }
    status.textContent = board.entries.length
      ? `${board.entries.length} entries, version ${board.version}`
      : `No verified games yet (version ${board.version}).`;
  } catch (error) {
    status.textContent = `The board could not be read (${error.message}).`;
  }
}

async function showDay() {
  const text = document.getElementById('day');
  try {
    const day = await getJson('/v1/day');
    text.textContent = `${day.day}: every player of today's game starts from the same state ` +
      `(${day.seed}), version ${day.version}. Today's board takes the games that start from it.`;
  } catch (error) {
    text.textContent = `Today's game is not known (${error.message}).`;
  }
}

async function whoAmI() {
  const key = localStorage.getItem('tobble-board-key');
  const status = document.getElementById('me-status');
  if (!key) {
    status.textContent = 'Give your key to see your own row marked.';
    return null;
  }
  try {
    const response = await fetch('/v1/players/me', {headers: {Authorization: `Bearer ${key}`}});
    if (!response.ok) throw new Error(response.status === 401 ? 'the board does not know this key' : response.status);
    const me = await response.json();
    status.textContent = `Your rows are marked: ${me.name}.`;
    return me;
  } catch (error) {
    status.textContent = `Your row cannot be shown: ${error.message}.`;
    return null;
  }
}

async function refresh() {
  const me = await whoAmI();
  await Promise.all([showDay(), ...[...document.querySelectorAll('.board')].map((s) => showBoard(s, me))]);
  document.body.dataset.ready = '1';
}

document.getElementById('key-form').addEventListener('submit', (event) => {
  event.preventDefault();
  const key = document.getElementById('key').value.trim().toLowerCase();
  if (key) localStorage.setItem('tobble-board-key', key);
  refresh();
});
document.getElementById('forget-key').addEventListener('click', () => {
  localStorage.removeItem('tobble-board-key');
  refresh();
});
refresh();
