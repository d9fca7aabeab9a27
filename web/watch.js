// A recorded game named by the page's address, played first as
// `tobble --replay FILE` plays one: ?replay=/v1/replays/<id>/file, the link a
// score board's page gives each entry when it serves this page too. The
// address must be a path on this page's own site: a link someone else wrote
// must not make the page fetch from anywhere else. The bytes are fetched
// while the game loads, written outside the stored folder (a watched game is
// not one of the player's), and the game starts with --replay naming them.
'use strict';
(function () {
  const FILE = '/watched.replay';
  // A replay is far smaller; a longer answer is no replay.
  const LIMIT = 64 * 1024;
  const asked = new URLSearchParams(location.search).get('replay');
  if (asked === null) return;

  // The address as a URL of this site, or null.
  function sameSite(text) {
    // A path: one slash, then no second slash or backslash (either would
    // name another host); the URL parser then has the last word, as it also
    // drops tabs and line breaks that could hide a second slash.
    if (!/^\/(?![/\\])/.test(text)) return null;
    let url;
    try {
      url = new URL(text, location.href);
    } catch (e) {
      return null;
    }
    if (location.origin === 'null' || url.origin !== location.origin) return null;
    return url;
  }

  function say(text) {
    const note = document.getElementById('page-note');
    note.textContent = text;
    note.hidden = false;
    window.dispatchEvent(new Event('resize'));  // the bar may have grown
  }

  const url = sameSite(asked);
  if (!url) {
    say('the replay is not on this site: not fetched');
    return;
  }
  const bytes = fetch(url.href, {credentials: 'omit', redirect: 'error', cache: 'no-store'})
    .then(function (response) {
      if (!response.ok) throw new Error('the board answered ' + response.status);
      if (Number(response.headers.get('Content-Length')) > LIMIT) throw new Error('too long for a replay');
      return response.arrayBuffer();
    })
    .then(function (buffer) {
      if (buffer.byteLength > LIMIT) throw new Error('too long for a replay');
      return {data: new Uint8Array(buffer)};
    })
    .catch(function (error) {
      return {error: error};
    });
  // The game waits for the bytes before its main starts; without them it
  // starts as ever, on the title.
  Module.preRun.push(function () {
    Module.addRunDependency('watched replay');
    bytes.then(function (fetched) {
      if (fetched.data) {
        Module.FS.writeFile(FILE, fetched.data);
        // The very array main's arguments are taken from when it starts.
        Module.arguments.push('--replay', FILE);
      } else {
        say('the replay could not be fetched: ' + fetched.error.message);
      }
      Module.removeRunDependency('watched replay');
    });
  });
})();
