// The page around the game: sizing the canvas, starting the sound, keeping
// the keys with the game, touch (lanes, the pause choices, the menu bar's
// popups), full screen, the closing screen, and the settings the game's build
// reads before it starts.
'use strict';
(function () {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const soundHint = document.getElementById('sound-hint');
  const bar = document.getElementById('bar');
  const pauseButton = document.getElementById('pause');
  const pauseMenu = document.getElementById('pause-menu');
  const touchMenu = document.getElementById('touch-menu');
  const fingerBox = document.getElementById('finger-box');
  const params = new URLSearchParams(location.search);

  // The canvas is the playfield with our menu bar above it.
  const MENU_BAR = 20;
  const WIDTH = 640;
  const HEIGHT = 480 + MENU_BAR;
  // A whole number of device pixels per game pixel where it fills this much
  // of the room's limiting side; otherwise the exact fit.
  const WHOLE_SCALE_FILL = 0.85;
  // A key is held at least this long, so the game's frame sees it down.
  const HOLD_MS = 40;

  // A touch screen, known before the first touch so the page can say "tap".
  const touchDevice = navigator.maxTouchPoints > 0 || matchMedia('(pointer: coarse)').matches;
  if (touchDevice) document.body.classList.add('touch');

  let gameRuns = false;
  window.Module = {
    canvas: canvas,
    arguments: [],  // --replay FILE, when the address names a game to watch (watch.js)
    preRun: [function () {
      // ?love stands in for the marker file beside the program.
      if (params.has('love')) Module.FS.writeFile('/LOVE', '');
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onExit: showClosed,
    // The game's exports answer from here on (before, the module is not
    // there to call), until it ends.
    onRuntimeInitialized: function () { gameRuns = true; },
  };

  // The game pixel's size in CSS pixels for a room of roomX x roomY.
  function scaleFor(roomX, roomY) {
    const ratio = window.devicePixelRatio || 1;
    const exact = Math.min(roomX / WIDTH, roomY / HEIGHT);
    const whole = Math.floor(exact * ratio);
    return whole >= 1 && whole >= WHOLE_SCALE_FILL * exact * ratio ? whole / ratio : exact;
  }

  // The page's bar goes below the canvas or beside it, whichever leaves the
  // larger game.
  function fit() {
    // The layout viewport, which a zoom leaves as it is (the window's inner
    // size would follow anything wider than the screen on a phone).
    const roomX = document.documentElement.clientWidth;
    const roomY = document.documentElement.clientHeight;
    const portrait = roomY > roomX;
    document.body.classList.toggle('portrait', portrait);
    const arrangements = [false, true].map(function (beside) {
      stage.classList.toggle('beside', beside);
      const scale = beside ? scaleFor(roomX - bar.offsetWidth, roomY)
                           : scaleFor(roomX, roomY - bar.offsetHeight);
      return {beside, scale};
    });
    const best = arrangements[1].scale > arrangements[0].scale ? arrangements[1] : arrangements[0];
    stage.classList.toggle('beside', best.beside);
    canvas.style.width = (WIDTH * best.scale) + 'px';
    canvas.style.height = (HEIGHT * best.scale) + 'px';
    placeOverGame(pauseMenu, 0);
    placeOverGame(touchMenu, 0, true);
    placeOverGame(fingerBox, 0);
  }

  // An overlay's box: the playfield (below the menu bar), or only its
  // top-left corner for a popup that sizes itself.
  function placeOverGame(element, left, corner) {
    const box = canvas.getBoundingClientRect();
    const room = stage.getBoundingClientRect();
    const unit = box.width / WIDTH;
    element.style.left = (box.left - room.left + left * unit) + 'px';
    element.style.top = (box.top - room.top + MENU_BAR * unit) + 'px';
    if (corner) {
      element.style.maxHeight = (box.height - MENU_BAR * unit) + 'px';
      return;
    }
    element.style.width = box.width + 'px';
    element.style.height = (box.height - MENU_BAR * unit) + 'px';
    element.style.fontSize = Math.max(16, 20 * unit) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // Browsers start audio only after a gesture: a key, a click or the end of
  // a tap (the start of one is not enough). SDL made its audio context
  // before any, so every such gesture resumes it until it runs, and the hint
  // stays until the sound really plays.
  soundHint.textContent = touchDevice ? 'tap for sound' : 'click or press a key for sound';
  function audioContext() {
    const sdl = Module.SDL2;
    return sdl && sdl.audioContext;
  }
  function showSoundState() {
    const context = audioContext();
    // Out of sight but still in its place, so nothing moves under the pointer.
    if (context && context.state === 'running') soundHint.style.visibility = 'hidden';
  }
  function startSound() {
    const context = audioContext();
    if (!context || context.state === 'running') return;
    if (!context.tobbleWatched) {
      context.tobbleWatched = true;
      context.addEventListener('statechange', showSoundState);
    }
    const resumed = context.resume();
    if (resumed) resumed.then(showSoundState, function () {});
  }
  for (const type of ['keydown', 'click', 'mouseup', 'touchend']) {
    document.addEventListener(type, startSound, {capture: true, passive: true});
  }

  // The page's buttons never keep the focus, so Space and Enter stay the
  // game's and never press a button as well.
  function focusGame() {
    if (document.activeElement !== canvas) canvas.focus({preventScroll: true});
  }
  document.addEventListener('mousedown', function (event) {
    if (event.target.closest('button')) event.preventDefault();
    else focusGame();
  });
  window.addEventListener('load', focusGame);

  // Keys reach the game wherever the page has the focus (SDL hears them on
  // the window). The browser's own keys (reload, full screen, its tools,
  // anything with Ctrl or Cmd) never reach the game, which would keep them
  // from the browser: this listener comes before SDL's on the window.
  function browserKey(event) {
    return event.key === 'F5' || event.key === 'F11' || event.key === 'F12' || event.ctrlKey ||
           event.metaKey;
  }
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, function (event) {
      if (browserKey(event)) event.stopImmediatePropagation();
    }, {capture: true});
  }

  document.getElementById('fullscreen').addEventListener('click', function () {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      stage.requestFullscreen().catch(function () {});
    }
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

  // The menu bar for fingers. A tap on a title reaches the game as a click
  // too, which opens its own menu (the game stands still while it is open,
  // as with the mouse); over it the page shows a popup of the same items,
  // large enough for a finger. The titles and items are the game's own
  // browser menus, written by the build from its table of options
  // (menus.js, tools/menus); a pick hands the item's command to the game,
  // which takes it as the pick of its open menu (or as the menu pick it
  // is, where none is open).
  const TITLES = window.TOBBLE_MENUS || [];
  function game(name) {
    return gameRuns && typeof Module[name] === 'function' ? Module[name] : null;
  }
  function pickCommand(command) {
    const pick = game('_tobble_pick_command');
    if (pick) pick(command);
  }
  function commandIsOn(command) {
    const isOn = game('_tobble_command_is_on');
    return Boolean(isOn && isOn(command));
  }
  function commandHint(command) {
    const hint = game('_tobble_command_hint');
    return hint && Module.UTF8ToString ? Module.UTF8ToString(hint(command)) : '';
  }
  let menuOpen = null;  // the title whose popup shows
  function openTouchMenu(title) {
    menuOpen = title;
    touchMenu.replaceChildren();
    for (const item of title.items) {
      if (!item) {
        touchMenu.append(document.createElement('hr'));
        continue;
      }
      const choice = document.createElement('button');
      choice.type = 'button';
      choice.dataset.command = String(item.command);
      const label = document.createElement('span');
      label.textContent = item.label;
      choice.append(label);
      const hint = commandHint(item.command);
      if (hint) {
        const level = document.createElement('span');
        level.className = 'hint';
        level.textContent = hint;
        choice.append(level);
      }
      if (item.mark && commandIsOn(item.command)) choice.classList.add('on');
      touchMenu.append(choice);
    }
    placeOverGame(touchMenu, title.left, true);
    touchMenu.hidden = false;
  }
  // Closes the popup and the game's menu under it, with the item's command
  // picked, or none (0).
  function closeTouchMenu(command) {
    touchMenu.hidden = true;
    menuOpen = null;
    pickCommand(command);
  }
  touchMenu.addEventListener('click', function (event) {
    const choice = event.target.closest('button');
    if (choice) closeTouchMenu(Number(choice.dataset.command));
  });
  // A finger picks where it lifts, on the button it went down on, unless it
  // scrolled the popup meanwhile. The browser then makes no mouse click of
  // the lift, which the game under the popup would take as a click of its own.
  const SCROLL_SLOP = 10;
  function liftPicks(popup, pick) {
    let fingerOn = null;
    popup.addEventListener('touchstart', function (event) {
      const touch = event.changedTouches[0];
      fingerOn = event.touches.length > 1 ? null : {
        choice: event.target.closest('button'), x: touch.clientX, y: touch.clientY,
      };
    }, {passive: true});
    popup.addEventListener('touchmove', function (event) {
      const touch = event.changedTouches[0];
      if (fingerOn && Math.hypot(touch.clientX - fingerOn.x, touch.clientY - fingerOn.y) > SCROLL_SLOP) {
        fingerOn = null;
      }
    }, {passive: true});
    popup.addEventListener('touchend', function (event) {
      if (event.cancelable) event.preventDefault();
      const touch = event.changedTouches[0];
      const under = document.elementFromPoint(touch.clientX, touch.clientY);
      const choice = under && under.closest('button');
      if (fingerOn && choice && choice === fingerOn.choice && popup.contains(choice)) pick(choice);
      fingerOn = null;
    }, {passive: false});
  }
  liftPicks(touchMenu, function (choice) {
    closeTouchMenu(Number(choice.dataset.command));
  });

  // A click of the mouse on the canvas at (x, y) in playfield pixels.
  function clickPlayfield(x, y) {
    const box = canvas.getBoundingClientRect();
    const at = {
      clientX: box.left + (x + 0.5) * box.width / WIDTH,
      clientY: box.top + (y + MENU_BAR + 0.5) * box.height / HEIGHT,
      button: 0, bubbles: true,
    };
    canvas.dispatchEvent(new MouseEvent('mousemove', at));
    canvas.dispatchEvent(new MouseEvent('mousedown', at));
    canvas.dispatchEvent(new MouseEvent('mouseup', at));
  }

  // The game's boxes for fingers (the volume box, the Controls screen, Best
  // games): their rows are too small to tap on a phone, so while one is open
  // the page shows what the box lists for a finger (app/finger_rows.h) in a
  // popup of its own, and a tap on a button there clicks the box where that
  // button's place is. The list is looked at once a display refresh and
  // shown again whenever the box draws itself anew. A box draws itself anew
  // at any message (a key, a click, the window's focus), so where the new
  // list has the rows and buttons of the one shown, the buttons shown are
  // kept and only their words and marks change: a finger on one of them
  // still picks it where it lifts, and the box keeps its scroll.
  let fingerVersion = -1;
  let fingerShape = '';
  // The title, and each row's label (or none) and count of buttons.
  function shapeOf(list) {
    return JSON.stringify([list.title, list.rows.map((row) => [Boolean(row.label), row.buttons.length])]);
  }
  function markFingerButton(choice, button) {
    if (choice.textContent !== button.text) choice.textContent = button.text;
    choice.dataset.x = String(button.x);
    choice.dataset.y = String(button.y);
    choice.classList.toggle('on', Boolean(button.lit));
  }
  function updateFingerRows(list) {
    const lines = fingerBox.querySelectorAll(':scope > .row');
    list.rows.forEach(function (row, r) {
      const line = lines[r];
      const label = line.querySelector(':scope > .label');
      if (label && label.textContent !== row.label) label.textContent = row.label;
      const choices = line.querySelectorAll(':scope > button');
      row.buttons.forEach(function (button, b) { markFingerButton(choices[b], button); });
    });
  }
  function showFingerRows(list) {
    if (list && !fingerBox.hidden && shapeOf(list) === fingerShape) {
      updateFingerRows(list);
      return;
    }
    fingerShape = list ? shapeOf(list) : '';
    fingerBox.replaceChildren();
    fingerBox.hidden = !list;
    if (!list) return;
    const title = document.createElement('h2');
    title.textContent = list.title;
    fingerBox.append(title);
    for (const row of list.rows) {
      const line = document.createElement('div');
      line.className = row.buttons.length ? 'row' : 'row note';
      if (row.label) {
        const label = document.createElement('span');
        label.className = 'label';
        label.textContent = row.label;
        line.append(label);
      }
      for (const button of row.buttons) {
        const choice = document.createElement('button');
        choice.type = 'button';
        markFingerButton(choice, button);
        line.append(choice);
      }
      fingerBox.append(line);
    }
    placeOverGame(fingerBox, 0);
  }
  function watchFingerRows() {
    requestAnimationFrame(watchFingerRows);
    const version = game('_tobble_finger_rows_version');
    if (ended || !version || !document.body.classList.contains('touch')) return;
    const now = version();
    if (now === fingerVersion) return;
    fingerVersion = now;
    const text = Module.UTF8ToString(game('_tobble_finger_rows')());
    showFingerRows(text ? JSON.parse(text) : null);
  }
  requestAnimationFrame(watchFingerRows);
  function fingerPick(choice) {
    clickPlayfield(Number(choice.dataset.x), Number(choice.dataset.y));
  }
  fingerBox.addEventListener('click', function (event) {
    const choice = event.target.closest('button');
    if (choice) fingerPick(choice);
  });
  liftPicks(fingerBox, fingerPick);

  // Touch: a tap on the playfield throws into the lane under it, a tap
  // anywhere else on the page is the space bar, a tap on the menu bar opens
  // its popup. Two fingers are the browser's (zoom).
  let ended = false;  // the game has closed: nothing is sent to it any more
  function onTouch(event) {
    if (ended) return;
    document.body.classList.add('touch');
    if (event.touches.length > 1) return;
    if (event.target.closest('button, a')) return;
    if (event.target.closest('#touch-menu, #finger-box')) return;  // their own listeners
    const touch = event.changedTouches[0];
    event.preventDefault();
    if (menuOpen) {
      closeTouchMenu(0);
      return;
    }
    if (!pauseMenu.hidden) return;
    const box = canvas.getBoundingClientRect();
    const x = (touch.clientX - box.left) * WIDTH / box.width;
    const y = (touch.clientY - box.top) * HEIGHT / box.height;
    const inside = x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT;
    if (inside && y < MENU_BAR) {
      const title = TITLES.find((t) => x >= t.left && x < t.right);
      if (title) openTouchMenu(title);
      return;
    }
    pressKey(inside ? 'Digit' + (1 + Math.floor(x * 3 / WIDTH)) : 'Space');
  }
  document.addEventListener('touchstart', onTouch, {passive: false});

  // The pause button stands in for Escape; the pause screen's choices
  // are F1, F2 and Escape again.
  pauseButton.addEventListener('click', function () {
    if (menuOpen) closeTouchMenu(0);
    pressKey('Escape');
    placeOverGame(pauseMenu, 0);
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
    gameRuns = false;
    stage.hidden = true;
    document.getElementById('closed').hidden = false;
    document.getElementById('play-again').href = location.href;
    if (document.fullscreenElement) document.exitFullscreen();
  }
})();
