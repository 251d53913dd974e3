// The page as a phone on a slow network gets it: what a first visit
// transfers (no file twice: the service worker keeps what the page fetched)
// and how much of it comes before the board, how soon the board shows, how
// long the longest task on the page's thread is until then, a second visit,
// an offline start, a new build put on the server during a first visit, the
// installability of the app and what the page's security policy refuses;
// then, on the board, the first opening of every window a player opens from
// it, each whole on its first frame, and no long task from the first board on.
// Fails above the budgets. Run by scripts/web test (see browser.test.mjs for
// the variables); the figures go to the test's output and to
// SLIDECOOP_WEB_DIR/phone-figures.json, the pictures beside them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { pickEncoding, startServer } from '../../web/serve.mjs';
import { solutionOf, swipe, tap } from './play.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const webDir = process.env.SLIDECOOP_WEB_DIR || path.join(root, 'build-web');
const dataDir = process.env.SLIDECOOP_WEB_DATA || path.join(root, 'data');
const require = createRequire(import.meta.url);
const { chromium } = require(process.env.SLIDECOOP_PLAYWRIGHT || 'playwright-core');

// A phone in portrait, on a network like a slow 3G one.
const PHONE = { width: 390, height: 844, scale: 3 };
// Every byte of a visit, the page's and its service worker's, crosses one
// such link (web/link.mjs); the browser's own network is left as it is but
// for going offline.
const LINK = { downBits: 1.6e6, upBits: 750e3, roundTripMs: 150 };
const OFFLINE = { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
const ONLINE = { ...OFFLINE, offline: false };
const BUDGET = {
  firstVisitBytes: 1.2e6,
  // Everything the server sends in a first visit, the service worker's
  // store included, against the files it is made of.
  trafficPerFileBytes: 1.05,
  // What the first board needs: the other characters, languages and
  // pictures, the sounds, the icons and the manifest come after it. The
  // game's own search (the help from the board at hand) is some 12 KB of it;
  // the generator of today's board, its analysis and the share codes some
  // 37 KB.
  beforeBoardBytes: 500_000,
  firstVisitMs: 8000,
  // The bytes the first board needs cross the link back to back, so the
  // last of them comes close to the link's floor for them: a request that
  // waits on another costs a round trip or more. (The board itself comes
  // after the page's own work from then on, which a busy machine stretches:
  // its time against the floor is reported, not held.)
  lastByteToFloor: 1.05,
  secondVisitMs: 1500,
  // No single task on the page's thread may take longer until the board
  // shows, nor from the first board on (through the swipes and the first
  // opening of every window).
  longestTaskMs: 100,
  longestTaskAfterBoardMs: 50,
  // From a finger lifted at the end of a swipe to the next painted frame.
  swipeToPaintMedianMs: 100,
  swipeToPaintWorstMs: 200,
};
// The budgets of play are held where the browser has cores to spare for its
// GPU process. On fewer, SwiftShader does a phone GPU's work on the page's
// own cores: there a task of the page's thread after the board takes 50-100
// ms of which its own processor time is 10-28 ms (the rest it waits for a
// core), so those figures are only reported there. The page's thread's own
// time in each task after the board (from the browser's trace) is held to the
// budget on any machine.
const ROOM_FOR_THE_GPU = os.availableParallelism() >= 4;

// The longest a task of the page's thread spent on its own work (processor
// time, not waiting for a core) after the first board, from a trace.
function longestOwnTaskAfterBoard(trace) {
  const mark = trace.find((e) => e.name === 'first board' && e.cat.includes('user_timing'));
  assert.ok(mark, 'the first board is marked in the trace');
  let longest = 0;
  for (const e of trace) {
    if (e.ph !== 'X' || e.name !== 'ThreadControllerImpl::RunTask' || e.pid !== mark.pid || e.tid !== mark.tid) continue;
    if (e.ts > mark.ts && e.tdur !== undefined) longest = Math.max(longest, e.tdur / 1000);
  }
  return Math.round(longest);
}

async function readTrace(cdp) {
  const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.end');
  const { stream } = await done;
  const parts = [];
  for (;;) {
    const { data, eof } = await cdp.send('IO.read', { handle: stream, size: 1 << 22 });
    parts.push(data);
    if (eof) break;
  }
  await cdp.send('IO.close', { handle: stream });
  const text = parts.join('');
  return (text.trimStart().startsWith('[') ? JSON.parse(text) : JSON.parse(text).traceEvents) || [];
}

const LIMIT = 60_000;
const SWIPES = 20;

let server;
// The same folder served straight, for reading the server's answers
// without waiting on the slow link.
let plain;
let context;
let profile;
let base;
const figures = {};
// What the server sent: the file's name, the status and the body's bytes.
const traffic = [];
// WebGL and the browser's compositing run in its GPU process on SwiftShader
// (no GPU here), as a phone's browser hands them to its GPU: the page's
// thread passes its drawing on and goes on. (Without a GPU process the
// compositor reads every painted frame of the canvas back on the page's
// thread, some 20 ms at 3x: the harness's cost, not the game's.)
const CHROMIUM_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A phone's browser with a profile of its own (not an incognito one): the
// app is installed and kept there as on a phone.
function launchPhone(folder) {
  return chromium.launchPersistentContext(folder, {
    executablePath: process.env.SLIDECOOP_CHROMIUM || 'chromium',
    headless: true,
    viewport: { width: PHONE.width, height: PHONE.height },
    deviceScaleFactor: PHONE.scale,
    isMobile: true,
    hasTouch: true,
    serviceWorkers: 'allow',
    args: CHROMIUM_ARGS,
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no page in ${webDir}: run scripts/web build`);
  server = await startServer({ root: webDir, host: '127.0.0.1', port: 0, onSent: (sent) => traffic.push(sent), link: LINK });
  base = `http://127.0.0.1:${server.address().port}/`;
  plain = await startServer({ root: webDir, host: '127.0.0.1', port: 0 });
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'slidecoop-phone-'));
  context = await launchPhone(profile);
  // The compositing is the GPU process's. A browser's first WebGL context
  // starts SwiftShader in that process, 200-330 ms here on any page: it is
  // made once before the visit, as on a phone whose browser has drawn with
  // its GPU before.
  const warm = context.pages()[0] || (await context.newPage());
  await warm.goto('chrome://gpu');
  const gpu = await warm.waitForFunction(() => {
    const view = document.querySelector('info-view');
    const text = (view && view.shadowRoot ? view.shadowRoot : document.body).textContent;
    return /Compositing:\s*\S/.test(text) && text;
  }).then((h) => h.jsonValue());
  assert.match(gpu, /Compositing:\s*Hardware accelerated/, 'the browser composites in its GPU process');
  await warm.goto('about:blank');
  figures.webgl = await warm.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'none';
  });
  // Seen from the page's first moment: the long tasks, the loading bar's
  // widths and any refusal by the page's security policy.
  await context.addInitScript(() => {
    window.__seen = { longTasks: [], bar: [], refused: [], swipeEnds: [] };
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) window.__seen.longTasks.push({ start: e.startTime, duration: e.duration });
    }).observe({ type: 'longtask', buffered: true });
    // From a finger lifted to the next frame the browser painted, as the
    // browser times it (events under 16 ms are not reported).
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (e.name === 'touchend') window.__seen.swipeEnds.push(e.duration);
    }).observe({ type: 'event', durationThreshold: 16, buffered: true });
    document.addEventListener('securitypolicyviolation', (e) => {
      window.__seen.refused.push(e.violatedDirective + ' ' + (e.blockedURI || ''));
    });
    document.addEventListener('DOMContentLoaded', () => {
      // The first board's moment, marked in the browser's trace too.
      const loading = document.getElementById('loading');
      const board = new MutationObserver(() => {
        if (!loading.classList.contains('done')) return;
        performance.mark('first board');
        board.disconnect();
      });
      if (loading) board.observe(loading, { attributes: true });
      const fill = document.getElementById('loading-fill');
      if (!fill) return;
      new MutationObserver(() => window.__seen.bar.push(fill.style.width)).observe(fill, { attributes: true });
    });
  });
});

after(async () => {
  if (context) await context.close();
  for (const s of [server, plain]) if (s) await new Promise((resolve) => s.close(resolve));
  if (profile) fs.rmSync(profile, { recursive: true, force: true });
  if (Object.keys(figures).length) {
    fs.writeFileSync(path.join(webDir, 'phone-figures.json'), JSON.stringify(figures, null, 1) + '\n');
    console.log('phone figures: ' + JSON.stringify(figures, null, 1));
  }
});

function get(urlPath, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(new URL(urlPath, `http://127.0.0.1:${plain.address().port}/`), { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

test('the browser gets the best encoding it takes', () => {
  const cases = [
    ['gzip, deflate, br', 'br'],
    ['gzip', 'gzip'],
    ['br;q=0, gzip;q=0.5', 'gzip'],
    ['identity', null],
    ['', null],
    ['*', 'br'],
    ['*;q=0, gzip', 'gzip'],
  ];
  for (const [accept, expected] of cases) assert.equal(pickEncoding(accept)?.encoding ?? null, expected, accept);
});

test('the server sends precompressed files with validators, caching by name and their types', async () => {
  const index = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
  const wasm = index.match(/href="(game\.[0-9a-f]{10}\.wasm)"/)[1];
  const page = await get('/', { 'Accept-Encoding': 'gzip, deflate, br' });
  assert.equal(page.status, 200);
  assert.equal(page.headers['content-encoding'], 'br');
  assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
  assert.equal(page.headers['cache-control'], 'no-cache');
  assert.equal(page.headers.vary, 'Accept-Encoding');
  assert.equal(Number(page.headers['content-length']), fs.statSync(path.join(webDir, 'index.html.br')).size);
  const again = await get('/', { 'Accept-Encoding': 'br', 'If-None-Match': page.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);

  const program = await get('/' + wasm, { 'Accept-Encoding': 'gzip' });
  assert.equal(program.headers['content-encoding'], 'gzip');
  assert.equal(program.headers['content-type'], 'application/wasm');
  assert.equal(program.headers['cache-control'], 'public, max-age=31536000, immutable');
  const plain = await get('/' + wasm);
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.deepEqual(plain.body, fs.readFileSync(path.join(webDir, wasm)));
  assert.notEqual(plain.headers.etag, program.headers.etag, 'each encoding is its own entity');

  const manifest = await get('/manifest.webmanifest');
  assert.equal(manifest.headers['content-type'], 'application/manifest+json');
  assert.equal(JSON.parse(manifest.body).display, 'standalone');
  assert.equal((await get('/sw.js')).headers['cache-control'], 'no-cache');
});

// Opens the page and waits for the board; the time is the page's own, from
// the start of the navigation to the first frame of the game.
async function visit(page, picture) {
  const log = [];
  // What the page's own scripts write (the browser's own notes about its
  // graphics or deprecated calls are not the game's).
  page.on('console', (m) => {
    if (/\/(page|game)\.[0-9a-f]+\.js/.test(m.location().url || '')) log.push({ type: m.type(), text: m.text() });
  });
  page.on('pageerror', (e) => log.push({ type: 'pageerror', text: e.message }));
  await page.goto(base);
  await page.waitForFunction(() => document.getElementById('loading').classList.contains('done'), null, {
    timeout: LIMIT,
  });
  const seen = await page.evaluate(() => {
    const started = window.Module.startedAt;
    // The bytes that came in before the first board, and their files.
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    const early = entries.filter((e) => e.responseEnd <= started);
    const beforeBoard = early.reduce((n, e) => n + e.transferSize, 0);
    const earlyFiles = early.map((e) => new URL(e.name).pathname.slice(1) || 'index.html');
    const lastByte = Math.max(0, ...early.map((e) => e.responseEnd));
    return { started, beforeBoard, earlyFiles, lastByte, awaitedSprites: window.Module.awaitedSprites, ...window.__seen };
  });
  await page.waitForTimeout(600);
  await page.screenshot({ path: path.join(webDir, picture) });
  return { ...seen, log };
}

test('a first visit fits the budgets, a second comes from the store, and it starts offline', async () => {
  const page = context.pages()[0] || (await context.newPage());
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');

  // A fresh profile: nothing is kept yet.
  traffic.length = 0;
  const carriedBefore = server.link.down.carried;
  await cdp.send('Tracing.start', {
    traceConfig: { includedCategories: ['toplevel', 'blink.user_timing'] }, transferMode: 'ReturnAsStream',
  });
  const first = await visit(page, 'phone-first.png');
  // The sounds come after the board; the service worker keeps everything
  // once they are there. Both belong to the first visit.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(1000);
  const sent = {};
  for (const t of traffic) sent[t.name] = (sent[t.name] || []).concat(t.bytes);
  const total = traffic.reduce((n, t) => n + t.bytes, 0);
  const files = Object.values(sent).reduce((n, b) => n + Math.max(...b), 0);
  const longest = Math.max(0, ...first.longTasks.filter((t) => t.start <= first.started).map((t) => t.duration));
  // The least time a link of this speed and delay needs for what the board needs: its bytes and two round trips.
  const floorMs = ((first.beforeBoard * 8) / LINK.downBits) * 1000 + 2 * LINK.roundTripMs;
  // What crossed the link, the headers included.
  const carried = server.link.down.carried - carriedBefore;
  figures.firstVisit = {
    ms: Math.round(first.started), floorMs: Math.round(floorMs), toFloor: +(first.started / floorMs).toFixed(2),
    // When the last of those bytes came, against the floor, and the page's own work from then to the board.
    lastByteToFloor: +(first.lastByte / floorMs).toFixed(3), afterLastByteMs: Math.round(first.started - first.lastByte),
    bytes: total, linkBytes: carried, filesBytes: files, beforeBoardBytes: first.beforeBoard, beforeBoardFiles: first.earlyFiles, sent, longestTaskMs: Math.round(longest),
  };

  assert.deepEqual(first.refused, [], 'the page runs within its security policy');
  assert.ok(longest <= BUDGET.longestTaskMs, `the longest task before the board took ${longest} ms`);
  assert.ok(total <= BUDGET.firstVisitBytes, `first visit transferred ${total} bytes`);
  assert.ok(carried <= BUDGET.trafficPerFileBytes * files, `first visit carried ${carried} bytes for files of ${files}: ${JSON.stringify(sent)}`);
  assert.ok(first.beforeBoard <= BUDGET.beforeBoardBytes, `${first.beforeBoard} bytes came before the board`);
  assert.equal(first.awaitedSprites, 0, 'the first board has every picture it shows');
  assert.ok(Object.keys(sent).some((name) => name.startsWith('sounds.')), 'the sounds were fetched');
  assert.ok(first.started <= BUDGET.firstVisitMs, `first visit reached the board after ${first.started} ms`);
  assert.ok(first.lastByte <= BUDGET.lastByteToFloor * floorMs,
    `the last byte before the board came at ${Math.round(first.lastByte)} ms, the link's floor is ${Math.round(floorMs)} ms`);
  const widths = [...new Set(first.bar)].map((w) => parseFloat(w)).filter((w) => w > 0 && w < 100);
  assert.ok(widths.length >= 5, `the loading bar moved through ${widths.join(', ')}`);
  assert.ok(widths.every((w, i) => i === 0 || w >= widths[i - 1]), 'and never went back');
  // The game's log is a log.
  const gameLines = first.log.filter((l) => /Generate Level/.test(l.text));
  assert.ok(gameLines.length > 0 && gameLines.every((l) => l.type === 'log'), JSON.stringify(gameLines));
  // (SDL's sound goes through a ScriptProcessorNode, which the browser
  // calls deprecated: its note, not the game's.)
  const troubles = first.log.filter((l) => ['warning', 'error', 'pageerror'].includes(l.type));
  assert.deepEqual(troubles.filter((l) => !/ScriptProcessorNode is deprecated/.test(l.text)), []);

  // Installable: a manifest Chromium takes and a worker that keeps the page.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);

  // An injected script is refused.
  const injected = await page.evaluate(async () => {
    const refused = new Promise((resolve) =>
      document.addEventListener('securitypolicyviolation', (e) => resolve(e.violatedDirective), { once: true }),
    );
    const s = document.createElement('script');
    s.textContent = 'window.__injected = true';
    document.body.appendChild(s);
    return { ran: window.__injected === true, directive: await refused };
  });
  assert.deepEqual(injected, { ran: false, directive: 'script-src-elem' });

  // Twenty swipes, level after level: no long task from the board on, and
  // each swipe's end soon on the screen.
  await page.waitForTimeout(1000);  // the tutorial shows its first stage
  const playFrom = await page.evaluate(() => performance.now());
  let swipes = 0;
  for (let level = 1; swipes < SWIPES; ++level) {
    for (const letter of solutionOf(dataDir, level)) {
      if (swipes++ >= SWIPES) break;
      await swipe(cdp, letter, PHONE);
      await page.waitForTimeout(700);
    }
    await page.waitForTimeout(800);  // the next board is built
  }
  const swiped = await page.evaluate(() => window.__seen.swipeEnds.length);
  figures.windows = await openEveryWindow(page, cdp);
  const ownLongest = longestOwnTaskAfterBoard(await readTrace(cdp));
  const played = await page.evaluate(() => window.__seen);
  const afterBoard = played.longTasks.filter((t) => t.start > first.started).map((t) => t.duration);
  // A swipe not reported took under 16 ms.
  const swipeEnds = played.swipeEnds.slice(0, swiped);
  const latencies = [...swipeEnds, ...Array(Math.max(0, SWIPES - swipeEnds.length)).fill(16)];
  latencies.sort((a, b) => a - b);
  figures.play = {
    swipes: SWIPES, swipeToPaintMedianMs: latencies[Math.floor(latencies.length / 2)],
    swipeToPaintWorstMs: latencies[latencies.length - 1], reported: swipeEnds.map(Math.round),
    longestTaskAfterBoardMs: Math.round(Math.max(0, ...afterBoard)),
    longTasksWhilePlaying: played.longTasks.filter((t) => t.start > playFrom).map((t) => Math.round(t.duration)),
  };
  figures.play.longestOwnTaskAfterBoardMs = ownLongest;
  assert.ok(ownLongest <= BUDGET.longestTaskAfterBoardMs, `a task after the board worked ${ownLongest} ms`);
  figures.play.budgetsHeld = ROOM_FOR_THE_GPU;
  if (ROOM_FOR_THE_GPU) {
    assert.ok(figures.play.longestTaskAfterBoardMs <= BUDGET.longestTaskAfterBoardMs,
      `a task after the board took ${figures.play.longestTaskAfterBoardMs} ms: ${JSON.stringify(figures.play)}`);
    assert.ok(figures.play.swipeToPaintMedianMs <= BUDGET.swipeToPaintMedianMs &&
      figures.play.swipeToPaintWorstMs <= BUDGET.swipeToPaintWorstMs, `a swipe's end to its frame: ${JSON.stringify(figures.play)}`);
  }

  // Another day: the page and the game come from the service worker's store.
  traffic.length = 0;
  const second = await visit(page, 'phone-second.png');
  figures.secondVisit = { ms: Math.round(second.started), bytesFromNetwork: traffic.reduce((n, t) => n + t.bytes, 0) };
  assert.ok(second.started <= BUDGET.secondVisitMs, `second visit reached the board after ${second.started} ms`);

  // No network at all.
  await cdp.send('Network.emulateNetworkConditions', OFFLINE);
  const offline = await visit(page, 'phone-offline.png');
  figures.offline = { ms: Math.round(offline.started) };
  assert.ok(offline.started > 0);
  await cdp.send('Network.emulateNetworkConditions', ONLINE);
});

// The windows a player opens from the board, each by its button, and the
// second page of those that have one; the buttons are found where the game
// says it drew them (the layout of its last frame, as the desktop's --layout
// writes it).
const WINDOWS = [
  { name: 'settings', button: 'Hud/Controls/Settings', window: 'SettingsScreen/Window/', next: true },
  { name: 'characters', button: 'Hud/Controls/Characters', window: 'CharactersScreen/Window/', next: true },
  { name: 'levels', button: 'Hud/Controls/Levels', window: 'LevelsScreen/Window/', next: true },
  { name: 'hints', button: 'Hud/Controls/Hints', window: 'HintsScreen/Window/' },
];

// What the game drew in its last painted frame, and where.
const frameLayout = (page) =>
  page.evaluate(() => {
    Module._slidecoop_describe_frame();
    return JSON.parse(Module.frameLayout);
  });

async function tapButton(page, cdp, name) {
  const layout = await frameLayout(page);
  const button = layout.elements.find((e) => e.kind === 'button' && e.name.endsWith(name) && e.enabled);
  assert.ok(button, `no button ${name} to press in ${layout.elements.map((e) => e.name).join(', ')}`);
  const [x, y, w, h] = button.rect;
  const k = layout.size[0] / PHONE.width;  // canvas pixels a CSS pixel
  await tap(cdp, (x + w / 2) / k, (y + h / 2) / k);
}

// Taps the button and follows every frame painted until the window (or its
// next page) has settled: the first frame that shows something of it not
// shown before the tap shows every part (panel, pictures, labels and their
// texts) that the settled frame shows.
async function openWhole(page, cdp, button, windowPath, picture) {
  const parts = (frame) => {
    const counted = new Map();
    for (const e of frame.elements) {
      if (!e.name.includes(windowPath)) continue;
      const key = `${e.kind} ${e.name}${e.kind === 'label' ? ' "' + e.text + '"' : ''}`;
      counted.set(key, (counted.get(key) || 0) + 1);
    }
    return counted;
  };
  const before = parts(await frameLayout(page));
  const isNew = (counted) => [...counted].some(([key, n]) => (before.get(key) || 0) < n);
  await page.evaluate(() => {
    Module.paintedFrames = [];
    Module.recordFrames = true;
  });
  await tapButton(page, cdp, button);
  await page.waitForTimeout(1000);
  const frames = await page.evaluate(() => {
    Module.recordFrames = false;
    return Module.paintedFrames.map((f) => JSON.parse(f));
  });
  const shown = frames.map(parts);
  const firstAt = shown.findIndex(isNew);
  assert.ok(firstAt >= 0, `no frame showed more of ${windowPath} after ${button} (${frames.length} painted)`);
  const first = shown[firstAt], settled = shown[shown.length - 1];
  const late = [...settled].filter(([key, n]) => (first.get(key) || 0) < n).map(([key]) => key);
  assert.deepEqual(late, [], `${windowPath}: parts that came after its first frame`);
  assert.ok([...settled.keys()].some((key) => key.startsWith('panel ')), `${windowPath} has its panel`);
  await page.screenshot({ path: path.join(webDir, picture) });
  return { framesUntilSettled: frames.length - firstAt, parts: settled.size };
}

async function openEveryWindow(page, cdp) {
  const seen = {};
  for (const w of WINDOWS) {
    seen[w.name] = await openWhole(page, cdp, w.button, w.window, `phone-${w.name}.png`);
    if (w.next) seen[w.name + ', second page'] = await openWhole(page, cdp, w.window + 'Next', w.window, `phone-${w.name}-2.png`);
    await tapButton(page, cdp, w.window + 'Close');
    await page.waitForTimeout(600);
  }
  return seen;
}

test('in landscape the game fills the turned screen', async () => {
  const page = await context.newPage();
  try {
    await page.setViewportSize({ width: PHONE.height, height: PHONE.width });
    await visit(page, 'phone-landscape.png');
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return [c.width, c.height];
    });
    assert.deepEqual(canvas, [PHONE.height * PHONE.scale, PHONE.width * PHONE.scale]);
  } finally {
    await page.close();
  }
});

// Today's board as the page makes it: the same record as the level tool's
// (`levelkit daily` wrote the fixture; the tool itself is asked too when it is
// built), made in the page's own time on the phone, plain and with the
// processor slowed four times; a link to a shared board opened offline; and
// "#daily" opened in a running page.
test("the page's daily board is the level tool's, and a shared link opens offline", async () => {
  const date = '2027-01-04';
  const expected = fs.readFileSync(path.join(root, 'tests/fixtures/share', `daily-${date}.json`), 'utf8');
  const tool = path.join(root, 'build', 'levelkit');
  if (fs.existsSync(tool)) assert.equal(execFileSync(tool, ['daily', date], { encoding: 'utf8' }), expected);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const made = [];
  page.on('console', (m) => {
    const found = /Today's board (\S+) made in (\d+) ms/.exec(m.text());
    if (found) made.push({ date: found[1], ms: Number(found[2]) });
  });
  const sideBoard = () => page.waitForFunction(() => window.Module && window.Module.sideBoard, null, { timeout: LIMIT })
    .then(() => page.evaluate(() => window.Module.sideBoard));
  try {
    // The date of the fixture, and the slowest of the 60 dates the desktop benchmark makes.
    figures.daily = {};
    for (const [day, rate] of [[date, 1], ['2027-01-02', 1], ['2027-01-02', 4]]) {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate });
      await page.goto('about:blank');
      await page.goto(base + '#daily=' + day);
      const board = await sideBoard();
      assert.equal(board.daily, true);
      if (day === date) assert.equal(board.record, expected);
      else if (fs.existsSync(tool)) assert.equal(board.record, execFileSync(tool, ['daily', day], { encoding: 'utf8' }));
      figures.daily[`${day} at ${rate}x`] = made[made.length - 1].ms;
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    await page.screenshot({ path: path.join(webDir, 'phone-daily.png') });

    // Opened in the running page, "#daily" is today's board.
    await page.evaluate(() => { window.Module.sideBoard = null; location.hash = '#daily'; });
    const today = await sideBoard();
    assert.equal(today.daily, true);
    assert.match(today.record, /"LevelKey"/);

    // A friend's link, with no network at all: nothing to fetch (the code of tests/fixtures/share/shared.json).
    const code = 'BIcHmfu3IlonhefUjo0BAAZEACACRCACGIGeBTIrG7iYQAmIAI0GJIKM0QYFV2-3';
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', OFFLINE);
    await page.goto(base + '#code=' + code);
    const shared = await sideBoard();
    assert.equal(shared.daily, false);
    const sharedFile = path.join(root, 'tests/fixtures/share/shared.json');
    assert.deepEqual(JSON.parse(shared.record), JSON.parse(fs.readFileSync(sharedFile, 'utf8')));
    await page.screenshot({ path: path.join(webDir, 'phone-shared.png') });
    await cdp.send('Network.emulateNetworkConditions', ONLINE);
  } finally {
    await page.close();
  }
});

// A new build put on the server while a first visit is under way: what the
// page keeps for offline play is one whole build, and it starts offline.
test('a build put on the server during a first visit leaves a whole one for offline play', async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'slidecoop-deploy-'));
  // The next build: the same game with a changed style sheet, made by the build's own last step.
  const templates = path.join(work, 'web');
  fs.cpSync(path.join(root, 'web'), templates, { recursive: true });
  fs.appendFileSync(path.join(templates, 'page.css'), '/* the next build */\n');
  const next = path.join(work, 'next');
  execFileSync('python3', [path.join(templates, 'finish_page.py'), templates, path.join(root, 'data'),
    path.join(webDir, 'obj', 'linked'), path.join(webDir, 'obj', 'sounds'), path.join(webDir, 'obj', 'later'), next]);
  const nextStyle = fs.readdirSync(next).find((f) => /^page\.[0-9a-f]{10}\.css$/.test(f));
  // The server's folder is a link, turned to the next build in one step.
  const site = path.join(work, 'site');
  const point = (dir) => {
    fs.symlinkSync(dir, site + '.new');
    fs.renameSync(site + '.new', site);
  };
  point(webDir);
  const host = await startServer({ root: site, host: '127.0.0.1', port: 0, link: LINK });
  const phone = await launchPhone(path.join(work, 'profile'));
  try {
    const page = phone.pages()[0] || (await phone.newPage());
    await page.goto(`http://127.0.0.1:${host.address().port}/`);
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('done'), null, {
      timeout: LIMIT,
    });
    point(next);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await phone.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => document.getElementById('loading').classList.contains('done'), null, {
      timeout: LIMIT,
    });
    const style = await page.evaluate(() => document.querySelector('link[rel=stylesheet]').getAttribute('href'));
    assert.equal(style, nextStyle, 'the page kept is the next build');
  } finally {
    await phone.close();
    await new Promise((resolve) => host.close(resolve));
    fs.rmSync(work, { recursive: true, force: true });
  }
});
