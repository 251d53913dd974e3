// Playing the page as a phone player does, for the browser tests: the
// solutions of the shipped levels and swipes of one finger on the board.
import fs from 'node:fs';
import path from 'node:path';

// The solution of a level as the letters of its key ("RDL2": moves R, D, L).
export function solutionOf(dataDir, level) {
  const record = JSON.parse(fs.readFileSync(path.join(dataDir, '_Levels', `Level ${level}.json`), 'utf8'));
  return (record.LevelKey || '').replace(/[^URDL]/g, '');
}

// Screen travel of a swipe for each board direction: the board is a diamond,
// so its directions are the screen's diagonals (Up towards the upper right).
const TRAVEL = { U: [1, -1], R: [1, 1], D: [-1, 1], L: [-1, -1] };

// One finger on the middle of the board of a screen of width x height, a
// quick diagonal stroke, lifted.
export async function swipe(cdp, letter, { width, height }) {
  const [sx, sy] = TRAVEL[letter];
  const x = width / 2;
  const y = height * 0.45;
  const point = (k) => [{ x: x + sx * 60 * k, y: y + sy * 60 * k, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (const k of [0.25, 0.5, 0.75, 1]) {
    await new Promise((resolve) => setTimeout(resolve, 25));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(k) });
  }
  await new Promise((resolve) => setTimeout(resolve, 25));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A finger's tap at a point of the screen (CSS pixels).
export async function tap(cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await new Promise((resolve) => setTimeout(resolve, 40));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
