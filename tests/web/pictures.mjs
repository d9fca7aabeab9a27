// Reference pictures for the browser tests, made by the host build's own
// tools: the headless scene shots (tobble-shots) and built-in bitmaps
// (tobble-res), read as raw RGB through ImageMagick.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// {width, height, rgb: Uint8Array} of any picture ImageMagick reads.
export function readPicture(file) {
  const size = execFileSync('identify', ['-format', '%w %h', file]).toString().trim().split(' ');
  const rgb = execFileSync('convert', [file, '-depth', '8', 'rgb:-'], {maxBuffer: 1 << 24});
  return {width: Number(size[0]), height: Number(size[1]), rgb: new Uint8Array(rgb)};
}

// One of the game's built-in bitmaps, from the host build's tobble-res.
export function builtinBitmap(hostBuild, name, folder) {
  const file = path.join(folder, `${name}.bmp`);
  execFileSync(path.join(hostBuild, 'tools/res/tobble-res'), ['extract', 'BITMAP', name, file]);
  return readPicture(file);
}

export function makeReferences(hostBuild) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tobble-web-refs-'));
  execFileSync(path.join(hostBuild, 'tools/shots/tobble-shots'), [folder], {stdio: 'ignore'});
  const bitmap = (name) => builtinBitmap(hostBuild, name, folder);
  const references = {
    logo: readPicture(path.join(folder, 'logo.bmp')),
    title: readPicture(path.join(folder, 'title.bmp')),
    pause: readPicture(path.join(folder, 'pause.bmp')),
    characters: bitmap('BMP_CHARACTOR'),
    dart: bitmap('BMP_DART'),
  };
  fs.rmSync(folder, {recursive: true, force: true});
  return references;
}

// The lit pixels of each digit of the frame counter's font: 8 x 8 cells of
// the character sheet from the space on, ten to a row; black is see-through.
export function counterDigits(characters) {
  const digits = [];
  for (let d = 0; d < 10; ++d) {
    const cell = 16 + d;
    const left = 8 * (cell % 10), top = 8 * Math.floor(cell / 10);
    const lit = [];
    for (let y = 0; y < 8; ++y) {
      for (let x = 0; x < 8; ++x) {
        const at = 3 * ((top + y) * characters.width + left + x);
        const [r, g, b] = characters.rgb.subarray(at, at + 3);
        if (r || g || b) lit.push([x, y, r, g, b]);
      }
    }
    digits.push(lit);
  }
  return digits;
}

// The opaque pixels of a keyed picture, as [x, y, r, g, b].
export function opaquePixels(picture) {
  const lit = [];
  for (let y = 0; y < picture.height; ++y) {
    for (let x = 0; x < picture.width; ++x) {
      const at = 3 * (y * picture.width + x);
      const [r, g, b] = picture.rgb.subarray(at, at + 3);
      if (r || g || b) lit.push([x, y, r, g, b]);
    }
  }
  return lit;
}
