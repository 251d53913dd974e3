// Serves the browser build: node serve.mjs DIR [PORT] [--host ADDRESS].
// Only the files under DIR are served; it listens on 127.0.0.1 unless an
// address is asked for. It serves as a production host would:
//   - a file's precompressed form beside it (NAME.br, NAME.gz) when the
//     browser accepts it, with Content-Encoding and Vary: Accept-Encoding;
//   - a strong ETag from the bytes sent, answering If-None-Match with 304;
//   - files named by their content's hash (game.3f9c0a1b2d.wasm) kept by
//     browsers for a year, unchanged for good; the rest (the page, its
//     manifest, the service worker) checked with the server on every use.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { startLink } from './link.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

// The file a request path names in root, or null when it names none. The
// built page is flat, so only the files directly in root are given out: the
// build's own folders beside them (and anything above) are not.
export function resolveRequest(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath.split('?')[0].split('#')[0]);
  } catch {
    return null;
  }
  if (decoded === '/' || decoded === '') decoded = '/index.html';
  const name = decoded.slice(1);
  if (!decoded.startsWith('/') || !name || /[\/\\\0]/.test(name) || name === '.' || name === '..') return null;
  return path.join(path.resolve(root), name);
}

// A name with its content's hash in it: such a file never changes.
export const CONTENT_ADDRESSED = /\.[0-9a-f]{10}\.[a-z0-9]+$/;

// The encodings the browser takes, best first, that the server has files for.
export function pickEncoding(acceptEncoding) {
  const accepted = new Map();
  for (const part of String(acceptEncoding || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const takes = (name) => (accepted.get(name) ?? (accepted.has('*') ? accepted.get('*') : 0)) > 0;
  if (takes('br')) return { encoding: 'br', suffix: '.br' };
  if (takes('gzip')) return { encoding: 'gzip', suffix: '.gz' };
  return null;
}

// ETags by file, made once per version of the file on disk.
const tags = new Map();
function etagOf(file, stat) {
  const key = `${file}\0${stat.size}\0${stat.mtimeMs}`;
  let tag = tags.get(key);
  if (!tag) {
    tag = '"' + crypto.createHash('sha256').update(fs.readFileSync(file)).digest('base64url').slice(0, 22) + '"';
    tags.set(key, tag);
  }
  return tag;
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// onSent, when given, hears of every file answered: its name in root, the
// status and the bytes of the body sent (a test counts a visit's traffic).
// link, when given ({ downBits, upBits, roundTripMs }), puts a slow network
// link in front (web/link.mjs): every connection to host:port crosses it,
// and the server itself listens on a port of its own on 127.0.0.1. The
// server resolved is the one at host:port; closing it closes both.
export function startServer({ root, host = '127.0.0.1', port = 8080, onSent, link }) {
  const server = http.createServer((req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' });
      res.end();
      return;
    }
    const file = resolveRequest(root, req.url || '/');
    if (!file) {
      res.writeHead(400);
      res.end('bad path\n');
      return;
    }
    const plain = statFile(file);
    if (!plain) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    let sent = file;
    let stat = plain;
    const headers = {
      'Content-Type': TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream',
      // A rebuilt game must not meet a cached older half of itself: only
      // what is named by its content is kept without asking.
      'Cache-Control': CONTENT_ADDRESSED.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    };
    const encoded = pickEncoding(req.headers['accept-encoding']);
    const encodedStat = encoded && statFile(file + encoded.suffix);
    if (encodedStat) {
      sent = file + encoded.suffix;
      stat = encodedStat;
      headers['Content-Encoding'] = encoded.encoding;
    }
    if (statFile(file + '.br') || statFile(file + '.gz')) headers.Vary = 'Accept-Encoding';
    let etag;
    try {
      etag = etagOf(sent, stat);
    } catch {
      res.writeHead(500);
      res.end();
      return;
    }
    headers.ETag = etag;
    const asked = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    const name = path.basename(file);
    if (asked.includes(etag) || asked.includes('*')) {
      delete headers['Content-Type'];
      res.writeHead(304, headers);
      res.end();
      if (onSent) onSent({ name, status: 304, bytes: 0 });
      return;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    if (onSent) res.on('finish', () => onSent({ name, status: 200, bytes: stat.size }));
    fs.createReadStream(sent).on('error', () => res.destroy()).pipe(res);
  });
  const listening = new Promise((resolve, reject) => {
    server.once('error', reject);
    if (link) server.listen(0, '127.0.0.1', () => resolve(server));
    else server.listen(port, host, () => resolve(server));
  });
  if (!link) return listening;
  // The link holds what the server has written until its time comes, so
  // the server would count a connection idle while its response is still
  // on the way and close it under the client's next request: behind the
  // link, the clients close their idle connections.
  server.keepAliveTimeout = 0;
  return listening.then(() =>
    startLink({ ...link, target: { host: '127.0.0.1', port: server.address().port }, host, port }).then(
      (front) => {
        front.on('close', () => server.close());
        return front;
      },
      (err) => {
        server.close();
        throw err;
      },
    ),
  );
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const args = process.argv.slice(2);
  let host = '127.0.0.1';
  const rest = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === '--host') host = args[++i];
    else if (args[i].startsWith('--host=')) host = args[i].slice(7);
    else rest.push(args[i]);
  }
  const [root, portText = '8080'] = rest;
  const port = Number(portText);
  if (!root || !host || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.mjs DIR [PORT] [--host ADDRESS]');
    process.exit(2);
  }
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`serve: ${root} has no index.html (run scripts/web build first)`);
    process.exit(2);
  }
  startServer({ root, host, port }).then(
    (server) => {
      const { address, port: bound } = server.address();
      const shown = address.includes(':') ? `[${address}]` : address;
      console.log(`Serving ${root} at http://${shown}:${bound}/ (Ctrl+C stops)`);
    },
    (err) => {
      console.error(`serve: ${err.message}`);
      process.exit(1);
    },
  );
}
