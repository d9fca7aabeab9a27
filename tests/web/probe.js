// Runs inside the page under test: looks at the canvas the way a player's
// eyes would. Everything is in playfield pixels: the canvas less the menu
// bar above the playfield.
(function () {
  const MENU_BAR = 20;
  const probe = {refs: {}};
  window.__probe = probe;

  function context() {
    return document.getElementById('canvas').getContext('2d');
  }
  function grab(x, y, w, h) {
    return context().getImageData(x, y + MENU_BAR, w, h).data;
  }
  function nextRefresh() {
    return new Promise((resolve) => requestAnimationFrame(resolve));
  }
  function inside(boxes, x, y) {
    return boxes.some((b) => x >= b[0] && x < b[2] && y >= b[1] && y < b[3]);
  }

  // Pictures the game has handed to the canvas, counted as SDL presents them.
  probe.presented = 0;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    ++probe.presented;
    return put.apply(this, args);
  };

  // The count when the page was last hidden and shown again.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) probe.presentedAtHiding = probe.presented;
    else probe.presentedAtShowing = probe.presented;
  });

  probe.setReference = function (name, width, height, base64) {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    probe.refs[name] = {width, height, rgb: bytes};
  };
  probe.setData = function (name, value) {
    probe[name] = value;
  };

  // Pixels of the playfield that differ from a reference, outside the boxes
  // left out ([left, top, right, bottom]); with the bounding box of them.
  probe.differences = function (name, boxes = []) {
    const ref = probe.refs[name];
    const data = grab(0, 0, ref.width, ref.height);
    let count = 0, box = null;
    for (let y = 0; y < ref.height; ++y) {
      for (let x = 0; x < ref.width; ++x) {
        const at = y * ref.width + x;
        if (data[4 * at] === ref.rgb[3 * at] && data[4 * at + 1] === ref.rgb[3 * at + 1] &&
            data[4 * at + 2] === ref.rgb[3 * at + 2]) continue;
        if (inside(boxes, x, y)) continue;
        ++count;
        box = box ? [Math.min(box[0], x), Math.min(box[1], y), Math.max(box[2], x + 1),
                     Math.max(box[3], y + 1)] : [x, y, x + 1, y + 1];
      }
    }
    return {count, box};
  };

  // Waits, one display refresh at a time, until the playfield matches a
  // reference outside the boxes; the time it matched (ms since navigation), or -1.
  probe.waitForPicture = async function (name, boxes, timeoutMs) {
    const end = performance.now() + timeoutMs;
    while (performance.now() < end) {
      if (probe.differences(name, boxes).count === 0) return performance.now();
      await nextRefresh();
    }
    return -1;
  };

  // Waits until the playfield no longer matches a reference at all, as when
  // the logo gives way to the first game frame; the time, or -1.
  probe.waitForChange = async function (name, timeoutMs) {
    const end = performance.now() + timeoutMs;
    let seen = false;
    while (performance.now() < end) {
      const differing = probe.differences(name).count;
      if (differing === 0) seen = true;
      else if (seen) return performance.now();
      await nextRefresh();
    }
    return -1;
  };

  // The playfield as it is now, kept as reference `name` for differences().
  probe.keep = function (name) {
    const data = grab(0, 0, 640, 480);
    const rgb = new Uint8Array(640 * 480 * 3);
    for (let i = 0; i < 640 * 480; ++i) rgb.set(data.subarray(4 * i, 4 * i + 3), 3 * i);
    probe.refs[name] = {width: 640, height: 480, rgb};
  };

  // Waits until the iris is wide open on a scene other than reference
  // `name` (the one shown before a space): the playfield's bottom left pixel
  // shows the scene (the iris keeps it black until its last step, the one
  // that gives the lanes their keys) and most of the picture changed. The
  // time, or -1.
  probe.waitForNewScene = async function (name, timeoutMs) {
    const end = performance.now() + timeoutMs;
    while (performance.now() < end) {
      const corner = grab(0, 479, 1, 1);
      if ((corner[0] || corner[1] || corner[2]) && probe.differences(name).count > 20000) {
        return performance.now();
      }
      await nextRefresh();
    }
    return -1;
  };

  // Waits until the iris is wide open, whatever the scene; the time, or -1.
  probe.waitForOpenIris = async function (timeoutMs) {
    const end = performance.now() + timeoutMs;
    while (performance.now() < end) {
      const corner = grab(0, 479, 1, 1);
      if (corner[0] || corner[1] || corner[2]) return performance.now();
      await nextRefresh();
    }
    return -1;
  };

  // A region's pixels, to see later whether it changed.
  probe.region = function (box) {
    return Array.from(grab(box[0], box[1], box[2] - box[0], box[3] - box[1]));
  };
  // Waits until any of the regions changes from what it was; its index, or
  // -1. With warmOnly, only pixels red enough to be the points' gold in
  // either picture count, so a night sea sparkling behind them does not.
  probe.waitForRegionChange = async function (boxes, timeoutMs, warmOnly = false) {
    const before = boxes.map(probe.region);
    const end = performance.now() + timeoutMs;
    const counts = (was, now, k) => !warmOnly || (k % 4 === 0 && (was[k] > 180 || now[k] > 180));
    while (performance.now() < end) {
      await nextRefresh();
      for (let i = 0; i < boxes.length; ++i) {
        const now = probe.region(boxes[i]);
        if (now.some((v, k) => v !== before[i][k] && counts(before[i], now, k))) return i;
      }
    }
    return -1;
  };

  // The frame counter at (624, 3): two places 6 pixels apart, in the
  // character sheet's digits, a blank tens place reading 0; -1 if unreadable.
  probe.counter = function () {
    const w = 16, data = grab(624, 3, w, 8);
    const place = (left) => {
      let best = -1, bestLit = -1;
      probe.digits.forEach((lit, d) => {
        const fits = lit.every(([x, y, r, g, b]) => {
          const at = 4 * (y * w + left + x);
          return data[at] === r && data[at + 1] === g && data[at + 2] === b;
        });
        if (fits && lit.length > bestLit) {
          best = d;
          bestLit = lit.length;
        }
      });
      return best;
    };
    const tens = place(0), units = place(6);
    return units < 0 ? -1 : 10 * Math.max(tens, 0) + units;
  };

  // Counter readings and display refreshes over a stretch of time.
  probe.watchCounter = async function (ms) {
    const start = performance.now();
    const readings = [];
    let refreshes = 0, last = start, missed = 0, lastSecond = -1;
    while (performance.now() - start < ms) {
      const now = await nextRefresh();
      ++refreshes;
      // A refresh that came more than half an interval late missed one.
      if (now - last > 1.5 * (1000 / 60)) missed += Math.round((now - last) / (1000 / 60)) - 1;
      last = now;
      const second = Math.floor((now - start) / 1000);
      if (second !== lastSecond) {
        readings.push(probe.counter());
        lastSecond = second;
      }
    }
    return {readings, refreshes, seconds: (performance.now() - start) / 1000, missed};
  };

  // Every value the frame counter shows over a stretch of time, in order,
  // each repeat at the following refresh left out.
  probe.counterTrace = async function (ms) {
    const start = performance.now();
    const values = [];
    while (performance.now() - start < ms) {
      await nextRefresh();
      const value = probe.counter();
      if (values[values.length - 1] !== value) values.push(value);
    }
    return values;
  };

  // Whether the dart picture lies anywhere on the playfield between columns
  // x0 and x1, all of its opaque pixels exactly.
  probe.findDart = function (x0, x1) {
    const lit = probe.dartPixels;
    const w = x1 - x0, data = grab(x0, 0, w, 480);
    const [fx, fy, fr, fg, fb] = lit[0];
    for (let y = 0; y + 72 <= 480; ++y) {
      for (let x = 0; x + 56 <= w; ++x) {
        const first = 4 * ((y + fy) * w + x + fx);
        if (data[first] !== fr || data[first + 1] !== fg || data[first + 2] !== fb) continue;
        const fits = lit.every(([px, py, r, g, b]) => {
          const at = 4 * ((y + py) * w + x + px);
          return data[at] === r && data[at + 1] === g && data[at + 2] === b;
        });
        if (fits) return [x0 + x, y];
      }
    }
    return null;
  };

  // Waits until a picture's opaque pixels ([x, y, r, g, b]) all show at
  // (left, top) of the playfield, as the REPLAY mark does; the time, or -1.
  probe.waitForPixels = async function (lit, left, top, timeoutMs) {
    const w = 1 + Math.max(...lit.map((p) => p[0])), h = 1 + Math.max(...lit.map((p) => p[1]));
    const end = performance.now() + timeoutMs;
    while (performance.now() < end) {
      const data = grab(left, top, w, h);
      if (lit.every(([x, y, r, g, b]) => {
        const at = 4 * (y * w + x);
        return data[at] === r && data[at + 1] === g && data[at + 2] === b;
      })) return performance.now();
      await nextRefresh();
    }
    return -1;
  };

  // A record of the page's storage by its whole path, or null.
  function storedEntry(path) {
    return new Promise((resolve) => {
      const open = indexedDB.open('/tobble');
      open.onerror = () => resolve(null);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) {
          db.close();
          return resolve(null);
        }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
        get.onerror = () => {
          db.close();
          resolve(null);
        };
        get.onsuccess = () => {
          db.close();
          resolve(get.result || null);
        };
      };
    });
  }

  // The best-score file as the page's storage holds it: the score, or null.
  probe.storedBest = async function () {
    const entry = await storedEntry('/tobble/Best.dat');
    if (!entry || !entry.contents || entry.contents.length < 12) return null;
    return new DataView(entry.contents.buffer, entry.contents.byteOffset).getInt32(8, true);
  };

  // A file's record as the page's storage holds it: {text, dated} (dated:
  // its time is a date, as the storage writes it), or null.
  probe.storedFile = async function (name) {
    const entry = await storedEntry('/tobble/' + name);
    if (!entry || !entry.contents) return null;
    return {text: new TextDecoder().decode(entry.contents), dated: entry.timestamp instanceof Date};
  };

  // The names of the files the page's storage holds in a folder, sorted.
  probe.storedNames = function (folder) {
    return new Promise((resolve) => {
      const open = indexedDB.open('/tobble');
      open.onerror = () => resolve([]);
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) {
          db.close();
          return resolve([]);
        }
        const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onerror = () => {
          db.close();
          resolve([]);
        };
        keys.onsuccess = () => {
          db.close();
          const prefix = '/tobble/' + folder + '/';
          resolve(keys.result.filter((k) => String(k).startsWith(prefix))
            .map((k) => String(k).slice(prefix.length)).sort());
        };
      };
    });
  };

  // Removes a file's record from the page's storage.
  probe.forgetFile = function (name) {
    return new Promise((resolve) => {
      const open = indexedDB.open('/tobble');
      open.onerror = () => resolve(false);
      open.onsuccess = () => {
        const db = open.result;
        const transaction = db.transaction('FILE_DATA', 'readwrite');
        transaction.objectStore('FILE_DATA').delete('/tobble/' + name);
        transaction.oncomplete = () => {
          db.close();
          resolve(true);
        };
      };
    });
  };

  // Puts one file's record into the page's storage, as the page keeps them.
  function putStored(name, record) {
    return new Promise((resolve, reject) => {
      const open = indexedDB.open('/tobble');
      open.onerror = () => reject(new Error('no storage'));
      open.onsuccess = () => {
        const db = open.result;
        const put = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA')
          .put(record, '/tobble/' + name);
        put.onsuccess = () => {
          db.close();
          resolve(true);
        };
        put.onerror = () => {
          db.close();
          reject(new Error('not stored'));
        };
      };
    });
  }

  // Writes a file (text, or bytes as an array of numbers) into the page's
  // storage, as an earlier visit would have (the page must have made its
  // database once).
  probe.storeFile = function (name, content, mode = 0o100666) {
    const contents = typeof content === 'string' ? new TextEncoder().encode(content) : Uint8Array.from(content);
    return putStored(name, {timestamp: new Date(), mode, contents});
  };

  // Writes a best-score file into the page's storage, as an earlier visit
  // would have; its time is a date unless the test gives another.
  probe.storeBest = function (score, multiplier, timestamp = new Date()) {
    const bytes = new Uint8Array(12);
    const view = new DataView(bytes.buffer);
    view.setUint32(0, Math.imul(score, multiplier) >>> 0, true);
    view.setInt32(4, multiplier, true);
    view.setInt32(8, score, true);
    return putStored('Best.dat', {timestamp, mode: 0o100666, contents: bytes});
  };
})();
