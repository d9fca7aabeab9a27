// The page around the game: sizing the canvas to a whole-number scale,
// starting the sound at the first gesture, full screen, touch, the closing
// screen, and the settings the game's build reads before it starts.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const soundHint = document.getElementById('sound-hint');
  const bar = document.getElementById('bar');
  const pauseButton = document.getElementById('pause');
  const pauseMenu = document.getElementById('pause-menu');
  const params = new URLSearchParams(location.search);

  // The canvas is the playfield with our menu bar above it.
  const MENU_BAR = 20;
  const WIDTH = 640;
  const HEIGHT = 480 + MENU_BAR;
  // A key is held at least this long, so the game's frame sees it down.
  const HOLD_MS = 40;

  window.Module = {
    canvas: canvas,
    preRun: [function () {
      // Keys go to the game only while the canvas has the focus, so the
      // page's own buttons and the browser's shortcuts keep working.
      ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
      // ?love stands in for the marker file beside the program.
      if (params.has('love')) Module.FS.writeFile('/LOVE', '');
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onExit: showClosed,
  };

  // The largest whole number of device pixels per game pixel that fits,
  // at least one.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const full = document.fullscreenElement != null;
    const roomX = window.innerWidth;
    const roomY = window.innerHeight - (full ? 0 : 2 * bar.offsetHeight);
    const scale = Math.max(1, Math.floor(Math.min(roomX * ratio / WIDTH, roomY * ratio / HEIGHT)));
    canvas.style.width = (WIDTH * scale / ratio) + 'px';
    canvas.style.height = (HEIGHT * scale / ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // Browsers start audio only after a gesture; SDL made its audio context
  // before one, so it is resumed at the first key, click or tap.
  let soundStarted = false;
  function startSound() {
    if (soundStarted) return;
    const sdl = Module.SDL2;
    const context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
    // Without a context yet, SDL makes one after this gesture, which may start.
    soundStarted = true;
    // Out of sight but still in its place, so nothing moves under the pointer.
    soundHint.style.visibility = 'hidden';
  }
  function focusGame() {
    if (document.activeElement !== canvas) canvas.focus({preventScroll: true});
  }
  for (const type of ['keydown', 'mousedown', 'touchstart']) {
    document.addEventListener(type, startSound, {capture: true, passive: true});
  }
  canvas.addEventListener('mousedown', focusGame);

  // The browser's own keys (reload, full screen, its tools, anything with
  // Ctrl or Cmd) never reach the game, which would keep them from the browser.
  function browserKey(event) {
    return event.key === 'F5' || event.key === 'F11' || event.key === 'F12' || event.ctrlKey ||
           event.metaKey;
  }
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, function (event) {
      if (browserKey(event)) event.stopPropagation();
    }, {capture: true});
  }
  window.addEventListener('load', focusGame);

  document.getElementById('fullscreen').addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.getElementById('stage').requestFullscreen().catch(function () {});
    }
    focusGame();
  });

  // Keys made by the page for touch: the DOM code is what the game reads.
  const KEYS = {
    Digit1: '1', Digit2: '2', Digit3: '3', Space: ' ', Escape: 'Escape', F1: 'F1', F2: 'F2',
  };
  function sendKey(type, code) {
    canvas.dispatchEvent(new KeyboardEvent(type, {code: code, key: KEYS[code], bubbles: true}));
  }
  function pressKey(code) {
    sendKey('keydown', code);
    setTimeout(function () { sendKey('keyup', code); }, HOLD_MS);
  }

  // Touch: a tap on the playfield throws into the lane under it, a tap
  // anywhere else on the page is the space bar; the menu bar is the game's.
  let ended = false;  // the game has closed: nothing is sent to it any more
  function onTouch(event) {
    if (ended) return;
    document.body.classList.add('touch');
    const touch = event.changedTouches[0];
    if (event.target.closest('button, a')) return;
    const box = canvas.getBoundingClientRect();
    const x = (touch.clientX - box.left) * WIDTH / box.width;
    const y = (touch.clientY - box.top) * HEIGHT / box.height;
    const inside = x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT;
    if (inside && y < MENU_BAR) return;
    event.preventDefault();
    pressKey(inside ? 'Digit' + (1 + Math.floor(x * 3 / WIDTH)) : 'Space');
  }
  document.addEventListener('touchstart', onTouch, {passive: false});

  // The pause button stands in for Escape; the pause screen's choices
  // are F1, F2 and Escape again.
  pauseButton.addEventListener('click', function () {
    pressKey('Escape');
    pauseMenu.hidden = false;
  });
  pauseMenu.addEventListener('click', function (event) {
    const choice = event.target.closest('button');
    if (!choice) return;
    pressKey(choice.dataset.key);
    pauseMenu.hidden = true;
  });

  function showClosed() {
    ended = true;
    document.getElementById('stage').hidden = true;
    document.getElementById('closed').hidden = false;
    document.getElementById('play-again').href = location.href;
    if (document.fullscreenElement) document.exitFullscreen();
  }
})();
