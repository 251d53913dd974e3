// The slow link the phone test measures the page through (web/link.mjs):
// it never carries more than its rate, concurrent responses share it, an
// idle link saves nothing up for a burst, and a request waits a round trip.
// Only lower bounds on time are checked (a busy machine makes things
// slower, never faster), and how two concurrent downloads end against each
// other.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { performance } from 'node:perf_hooks';
import { after, before, test } from 'node:test';

import { startServer } from '../../web/serve.mjs';

const LINK = { downBits: 2e6, upBits: 1e6, roundTripMs: 100 };
const SIZE = 60_000;
const msFor = (bytes) => (bytes * 8 * 1000) / LINK.downBits;

let dir;
let server;
let base;
const bodies = {};

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'slidecoop-link-'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html>\n');
  for (const name of ['a.data', 'b.data']) {
    bodies[name] = crypto.randomBytes(SIZE);
    fs.writeFileSync(path.join(dir, name), bodies[name]);
  }
  server = await startServer({ root: dir, host: '127.0.0.1', port: 0, link: LINK });
  base = `http://127.0.0.1:${server.address().port}/`;
});

after(async () => {
  if (server) await new Promise((resolve) => server.close(resolve));
  fs.rmSync(dir, { recursive: true, force: true });
});

// A fresh connection's GET: the body, and when its first and last bytes came.
function get(name) {
  const start = performance.now();
  return new Promise((resolve, reject) => {
    http.get(new URL(name, base), { agent: false }, (res) => {
      const parts = [];
      let first = null;
      res.on('data', (d) => {
        first ??= performance.now() - start;
        parts.push(d);
      });
      res.on('end', () => resolve({ body: Buffer.concat(parts), first, last: performance.now() - start }));
    }).on('error', reject);
  });
}

test('one download waits a round trip and then gets no more than the rate, after an idle spell as well', async () => {
  for (const idleMs of [0, 600]) {
    await new Promise((resolve) => setTimeout(resolve, idleMs));
    const got = await get('a.data');
    assert.deepEqual(got.body, bodies['a.data']);
    assert.ok(got.first >= LINK.roundTripMs, `first byte after ${got.first} ms`);
    assert.ok(got.last >= LINK.roundTripMs + msFor(SIZE), `${SIZE} bytes in ${got.last} ms after ${idleMs} ms idle`);
  }
});

test('two downloads at once share the rate and end together', async () => {
  const [a, b] = await Promise.all([get('a.data'), get('b.data')]);
  assert.deepEqual(a.body, bodies['a.data']);
  assert.deepEqual(b.body, bodies['b.data']);
  const [sooner, later] = [a.last, b.last].sort((x, y) => x - y);
  assert.ok(later >= LINK.roundTripMs + msFor(2 * SIZE), `both in ${later} ms`);
  // One after the other, the first would end at half the time.
  assert.ok(sooner >= LINK.roundTripMs + 0.85 * msFor(2 * SIZE), `the first ended at ${sooner} ms, the second at ${later} ms`);
});
