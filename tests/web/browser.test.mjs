// The browser version played the way a phone player would: open the page,
// swipe through level 1's tutorial with the finger, see level 2 built, leave
// the page (it is hidden), come back and find level 2 again.
// Run by scripts/web test, which builds the page and names the tools:
//   SLIDECOOP_WEB_DIR     the built page (build-web/)
//   SLIDECOOP_CHROMIUM    the Chromium to drive
//   SLIDECOOP_PLAYWRIGHT  the playwright-core package folder
//   SLIDECOOP_WEB_DATA    the data folder packed with the page (data/)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { resolveRequest, startServer } from '../../web/serve.mjs';
import { solutionOf, swipe } from './play.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webDir = process.env.SLIDECOOP_WEB_DIR || path.join(root, 'build-web');
const dataDir = process.env.SLIDECOOP_WEB_DATA || path.join(root, 'data');
const require = createRequire(import.meta.url);
const { chromium } = require(process.env.SLIDECOOP_PLAYWRIGHT || 'playwright-core');

// A phone in portrait.
const PHONE = { width: 360, height: 740, scale: 2 };
const STEP_LIMIT = 20_000;

let server;
let browser;
let base;

before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no page in ${webDir}: run scripts/web build`);
  server = await startServer({ root: webDir, host: '127.0.0.1', port: 0 });
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: process.env.SLIDECOOP_CHROMIUM || 'chromium',
    headless: true,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // WebGL without a GPU, for our own page on this machine: the drawing
      // path a phone takes.
      '--enable-unsafe-swiftshader',
    ],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await new Promise((resolve) => server.close(resolve));
});

async function openGame(context, log) {
  const page = await context.newPage();
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  await page.goto(base);
  await loaded(page);
  return page;
}

// The game's first picture is on the page.
const loaded = (page) =>
  page.waitForFunction(() => document.getElementById('loading').classList.contains('done'), null, {
    timeout: STEP_LIMIT,
  });

const titleIs = (page, text) =>
  page.waitForFunction((expected) => document.title === expected, text, { timeout: STEP_LIMIT });

// A page that is hidden (the phone shows another app, the tab is switched
// or closed) pauses the game and stores the progress. Headless pages are
// never hidden by themselves, so the page is told it is.
async function hide(page) {
  const before = await page.evaluate(() => Module.storedCount || 0);
  await setHidden(page, true);
  await page.waitForFunction((n) => (Module.storedCount || 0) > n, before, { timeout: STEP_LIMIT });
}

function setHidden(page, hidden) {
  return page.evaluate((hide) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hide ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hide });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Level 1 played by its key, each move left to come to rest (and the
// tutorial to turn to its next stage); the tutorial shows its first stage a
// moment after the board is built.
async function playLevelOne(context, page) {
  const cdp = await context.newCDPSession(page);
  await page.waitForTimeout(1000);
  for (const letter of solutionOf(dataDir, 1)) {
    await swipe(cdp, letter, PHONE);
    await page.waitForTimeout(1000);
  }
}

test('the server gives out only the files of the page folder itself', () => {
  const cases = [
    ['/', path.join(webDir, 'index.html')],
    ['/game.js?v=2', path.join(webDir, 'game.js')],
    ['/game.data#x', path.join(webDir, 'game.data')],
    ['/obj/CMakeCache.txt', null],
    ['/../../etc/passwd', null],
    ['/%2e%2e/%2e%2e/etc/passwd', null],
    ['/..', null],
    ['/%2e%2e', null],
    ['/..%2fetc', null],
    ['/..%5cetc', null],
    ['/a%00b', null],
    ['/%E0%A4%A', null],
    ['http://elsewhere/index.html', null],
  ];
  for (const [request, expected] of cases) assert.equal(resolveRequest(webDir, request), expected, request);
});

test('a game that cannot be loaded is reported on the page, not left loading', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'slidecoop-web-'));
  // The page without the game beside it.
  for (const file of fs.readdirSync(webDir)) {
    if (!file.startsWith('game.') && fs.statSync(path.join(webDir, file)).isFile())
      fs.copyFileSync(path.join(webDir, file), path.join(dir, file));
  }
  const bare = await startServer({ root: dir, host: '127.0.0.1', port: 0 });
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${bare.address().port}/`);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('failed'), null, {
      timeout: STEP_LIMIT,
    });
    assert.match(await page.textContent('#loading-status'), /^The game stopped/);
  } finally {
    await context.close();
    await new Promise((resolve) => bare.close(resolve));
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// What the page hands the game about the player's phone: the screen's safe
// area (as the style reads env(safe-area-inset-*); headless Chromium has no
// notch, so the probe is given one), the wish for less motion, and the
// loading screen in the browser's language.
test('the page reads the safe area, reduced motion and the language of the phone', async () => {
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height }, isMobile: true, hasTouch: true,
    locale: 'de-DE', reducedMotion: 'reduce', bypassCSP: true,
  });
  try {
    const page = await openGame(context, []);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
    assert.match(await page.textContent('#loading-status'), /^Wird /);
    assert.equal(await page.evaluate(() => Module.prefersReducedMotion), true);
    const before = await page.evaluate(() => Module.safeAreaVersion);
    await page.addStyleTag({ content: '#safe-area { padding: 47px 0 34px 0 !important; }' });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    assert.deepEqual(await page.evaluate(() => Module.safeAreaInsets), [47, 0, 34, 0]);
    assert.ok((await page.evaluate(() => Module.safeAreaVersion)) > before, 'the game is told the insets changed');
  } finally {
    await context.close();
  }
});

// The settings list the keyboard's keys only where the game finds a keyboard:
// on the desktop, not on a phone.
test('the page finds a keyboard on the desktop and none on a phone', async () => {
  for (const [name, profile, keyboard] of [
    ['phone', { viewport: { width: PHONE.width, height: PHONE.height }, isMobile: true, hasTouch: true }, false],
    ['desktop', { viewport: { width: 1280, height: 800 } }, true],
  ]) {
    const context = await browser.newContext(profile);
    try {
      const page = await openGame(context, []);
      assert.equal(await page.evaluate(() => Module.hasKeyboard), keyboard, name);
    } finally {
      await context.close();
    }
  }
});

// The page makes the canvas's WebGL context while the game downloads; the
// game's renderer must then get that very context, made as it asks for it.
test('the WebGL context made while the game downloads is the one the game asks for', async () => {
  const context = await browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale, isMobile: true, hasTouch: true,
  });
  try {
    await context.addInitScript(() => {
      const made = [];
      window.__contexts = [];
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, attributes) {
        const got = getContext.call(this, type, attributes);
        if (this.id === 'canvas') {
          if (!made.includes(got)) made.push(got);
          window.__contexts.push({ type, attributes: { ...attributes }, which: made.indexOf(got) });
        }
        return got;
      };
    });
    const page = await openGame(context, []);
    const [early, ...game] = await page.evaluate(() => window.__contexts);
    assert.ok(early && game.length > 0, 'the page and the game both asked for the context');
    for (const asked of game) {
      assert.equal(asked.type, early.type);
      assert.equal(asked.which, 0, 'the game got the context the page made');
      for (const [key, value] of Object.entries(early.attributes))
        assert.equal(asked.attributes[key], value, `the game asks for ${key}: ${asked.attributes[key]}`);
    }
  } finally {
    await context.close();
  }
});

// A phone whose browser gives the page no WebGL gets the game drawn without
// it, filling the whole canvas at any screen density, and plays it.
test('without WebGL the game is drawn over the whole canvas and plays', async () => {
  const bare = await chromium.launch({
    executablePath: process.env.SLIDECOOP_CHROMIUM || 'chromium',
    headless: true,
    args: ['--disable-3d-apis', '--no-first-run', '--disable-background-networking', '--disable-component-update'],
  });
  try {
    const context = await bare.newContext({
      viewport: { width: PHONE.width, height: PHONE.height }, deviceScaleFactor: PHONE.scale, isMobile: true, hasTouch: true,
    });
    const log = [];
    const page = await openGame(context, log);
    assert.ok(log.some((line) => line.includes('drawing without WebGL')), log.join('\n'));
    // The far corner of the canvas is painted (a picture made for a smaller
    // canvas would leave it empty).
    const corner = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const { data } = canvas.getContext('2d').getImageData(canvas.width - 2, canvas.height - 2, 1, 1);
      return Array.from(data);
    });
    assert.equal(corner[3], 255, `the canvas's far corner is ${corner}`);
    await titleIs(page, 'Slide Coop - Level 1');
    await playLevelOne(context, page);
    await titleIs(page, 'Slide Coop - Level 2');
  } finally {
    await bare.close();
  }
});

// Leaving the page stores the progress: when the page is hidden first (a
// phone switching apps, a tab switched) and when it is reloaded straight away.
for (const [name, leave] of [
  ['hidden, then reloaded', hide],
  ['reloaded', async () => {}],
]) {
  test(`level 1 played by swipes, level 2 kept when the page is ${name}`, async () => {
    assert.match(solutionOf(dataDir, 1), /^[URDL]+$/, 'level 1 has a solution key');

    const context = await browser.newContext({
      viewport: { width: PHONE.width, height: PHONE.height },
      deviceScaleFactor: PHONE.scale,
      isMobile: true,
      hasTouch: true,
    });
    const log = [];
    try {
      const page = await openGame(context, log);
      // A first visit starts at the first level.
      await titleIs(page, 'Slide Coop - Level 1');

      // The canvas covers the phone's screen, drawn at its pixel density.
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        const box = c.getBoundingClientRect();
        return { x: box.x, y: box.y, width: box.width, height: box.height, pixels: [c.width, c.height] };
      });
      assert.deepEqual(canvas, {
        x: 0,
        y: 0,
        width: PHONE.width,
        height: PHONE.height,
        pixels: [PHONE.width * PHONE.scale, PHONE.height * PHONE.scale],
      });

      await playLevelOne(context, page);
      await titleIs(page, 'Slide Coop - Level 2');
      // The sound is open and playing (headless Chromium plays without a gesture,
      // so the wait for the first touch cannot be seen here).
      assert.equal(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state), 'running');

      await leave(page);
      // Back on the page another day: the stored progress is read before the game starts.
      await page.reload();
      await loaded(page);
      await titleIs(page, 'Slide Coop - Level 2');
      await page.waitForTimeout(500);
      await page.screenshot({ path: path.join(webDir, 'screenshot.png') });

      const generated = log.filter((line) => line.includes('Generate Level')).length;
      assert.ok(generated >= 3, `boards built: level 1, level 2, level 2 after the reload (log: ${generated})`);
      const failures = log.filter((line) => /page error|Aborted|RuntimeError|exception/i.test(line));
      assert.deepEqual(failures, []);
    } catch (error) {
      error.message += '\npage log:\n  ' + log.slice(-40).join('\n  ');
      throw error;
    } finally {
      await context.close();
    }
  });
}

const phoneContext = () =>
  browser.newContext({
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
  });

// Two tabs on one stored save: the one that saves last keeps the other's win.
test('two tabs of the game keep each other\'s progress', async () => {
  const context = await phoneContext();
  const log = [];
  try {
    const first = await openGame(context, log);
    await hide(first);
    await setHidden(first, false);
    const second = await openGame(context, log);
    await titleIs(second, 'Slide Coop - Level 1');

    // Each tab plays only while it is the one in front.
    await first.bringToFront();
    await playLevelOne(context, first);
    await titleIs(first, 'Slide Coop - Level 2');
    await hide(first);
    // The second tab hears of it, then saves what it has (a pause).
    await second.bringToFront();
    await second.waitForTimeout(500);
    await hide(second);
    await second.reload();
    await titleIs(second, 'Slide Coop - Level 2');
    const save = await second.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/save/settings.json')));
    assert.match(save, /level-completed-1\^True/);
  } catch (error) {
    console.error('page log:\n  ' + log.slice(-40).join('\n  '));
    throw error;
  } finally {
    await context.close();
  }
});

// Storage that takes nothing (its quota used up): the board says the
// progress cannot be kept, and the page asked for storage that lasts.
test('a page whose storage is full says so on the board', async () => {
  const context = await phoneContext();
  const log = [];
  try {
    const page = await context.newPage();
    page.on('console', (message) => log.push(message.text()));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: base.replace(/\/$/, ''), quotaSize: 1 });
    await page.goto(base);
    await loaded(page);
    await setHidden(page, true);
    const refused = () => log.some((line) => line.includes("the browser's storage refused the progress"));
    for (let i = 0; i < 100 && !refused(); ++i) await page.waitForTimeout(100);
    assert.ok(refused(), 'the game heard the refusal');
    await setHidden(page, false);
    await page.waitForTimeout(500);
    await page.screenshot({ path: path.join(webDir, 'storage-full.png') });
    assert.ok(log.some((line) => /Progress is kept for good|may clear the progress/.test(line)), 'persistence was asked for');
  } catch (error) {
    console.error('page log:\n  ' + log.slice(-40).join('\n  '));
    throw error;
  } finally {
    await context.close();
  }
});

// A stored save the game cannot read is kept aside in the storage, as on the
// desktop, not only in the page's memory.
test('a damaged stored save is kept aside in the storage', async () => {
  const context = await phoneContext();
  const log = [];
  try {
    const page = await openGame(context, log);
    await page.evaluate(
      () =>
        new Promise((resolve, reject) => {
          // This visit stores nothing more (leaving the page would store its own save).
          Module.storeSaveFolder = () => {};
          Module.FS.writeFile('/save/settings.json', '{"application": 5}');
          Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
        }),
    );
    await page.reload();
    await loaded(page);
    await page.waitForFunction(() => (Module.storedCount || 0) > 0, null, { timeout: STEP_LIMIT });
    await page.reload();
    await loaded(page);
    const kept = await page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/save/settings.json.unreadable')));
    assert.equal(kept, '{"application": 5}');
    assert.ok(log.some((line) => line.includes('the unreadable settings file is kept as /save/settings.json.unreadable')));
  } catch (error) {
    console.error('page log:\n  ' + log.slice(-40).join('\n  '));
    throw error;
  } finally {
    await context.close();
  }
});
