// A slow network link in front of a local server, for measuring the page as
// a phone on a mobile network gets it. Every byte of every connection
// crosses it: one downlink and one uplink, each shared by all connections
// at once (a page's fetches and its service worker's alike), each with its
// own rate and a one-way delay of half the round trip.
//
// A direction is a single line: the bytes go out one slice after another at
// its rate, the connections with something to send taking turns slice by
// slice (so concurrent responses share the rate), and each slice arrives
// half a round trip after it has gone out. A line that was idle has saved
// nothing up: it starts again from the moment there is something to send.
// A request thus waits a round trip for its first byte, as on a real link;
// connecting itself costs nothing here (the handshakes are not modelled).
import net from 'node:net';
import { performance } from 'node:perf_hooks';

// The size of one slice on the line, a packet's payload.
const SLICE = 1460;
// A connection with this much waiting for the line stops reading from its
// source until the line has taken some: the sender feels the slow link.
const HIGH_WATER = 64 * 1024;

// One direction of the link, shared by the connections that cross it.
export class Line {
  constructor({ bitsPerSecond, delayMs }) {
    this.msPerByte = 8000 / bitsPerSecond;
    this.delayMs = delayMs;
    // When the line is free for the next slice.
    this.freeAt = 0;
    // The flows with bytes waiting, in the order they take turns.
    this.waiting = [];
    this.timer = null;
    // Bytes the line has carried.
    this.carried = 0;
  }

  // A flow from `source` (a readable stream) to `deliver(chunk)`; `ended()`
  // is called once the source has ended and its last byte has arrived.
  flow(source, deliver, ended) {
    const flow = { source, deliver, ended, queue: [], queued: 0, arrivals: [], timer: null, done: false, paused: false };
    source.on('data', (chunk) => this.send(flow, chunk));
    // A source that closed without ending (a response cut short) ends there too.
    const end = () => {
      flow.done = true;
      this.finishIfDone(flow);
    };
    source.on('end', end);
    source.on('close', end);
    return flow;
  }

  send(flow, chunk) {
    if (!chunk.length) return;
    const now = performance.now();
    // An idle line banks nothing for the burst to come.
    if (!this.waiting.length && this.freeAt < now) this.freeAt = now;
    if (!flow.queued) this.waiting.push(flow);
    flow.queue.push(chunk);
    flow.queued += chunk.length;
    if (flow.queued > HIGH_WATER && !flow.paused) {
      flow.paused = true;
      flow.source.pause();
    }
    this.pump();
  }

  // Puts on the line every slice whose turn has come, and wakes up when the
  // next one's will.
  pump() {
    clearTimeout(this.timer);
    this.timer = null;
    const now = performance.now();
    while (this.waiting.length && this.freeAt <= now) {
      const flow = this.waiting.shift();
      let slice = flow.queue[0];
      if (slice.length > SLICE) {
        flow.queue[0] = slice.subarray(SLICE);
        slice = slice.subarray(0, SLICE);
      } else {
        flow.queue.shift();
      }
      flow.queued -= slice.length;
      this.freeAt += slice.length * this.msPerByte;
      this.carried += slice.length;
      this.arrive(flow, slice, this.freeAt + this.delayMs);
      if (flow.queued) this.waiting.push(flow);
      if (flow.paused && flow.queued <= HIGH_WATER / 2) {
        flow.paused = false;
        flow.source.resume();
      }
    }
    if (this.waiting.length) this.timer = setTimeout(() => this.pump(), Math.max(0, this.freeAt - now));
  }

  // A slice reaches the far end at its time; a flow's slices arrive in order.
  arrive(flow, slice, at) {
    flow.arrivals.push({ slice, at });
    if (flow.arrivals.length === 1) this.deliverDue(flow);
  }

  deliverDue(flow) {
    flow.timer = null;
    const now = performance.now();
    while (flow.arrivals.length && flow.arrivals[0].at <= now) flow.deliver(flow.arrivals.shift().slice);
    if (flow.arrivals.length) flow.timer = setTimeout(() => this.deliverDue(flow), flow.arrivals[0].at - now);
    else this.finishIfDone(flow);
  }

  finishIfDone(flow) {
    if (flow.done && !flow.queued && !flow.arrivals.length && flow.ended) {
      const ended = flow.ended;
      flow.ended = null;
      ended();
    }
  }

  // A connection that broke: what it had on the way is dropped.
  drop(flow) {
    const at = this.waiting.indexOf(flow);
    if (at >= 0) this.waiting.splice(at, 1);
    flow.queue = [];
    flow.queued = 0;
    flow.arrivals = [];
    clearTimeout(flow.timer);
    flow.ended = null;
    flow.done = true;
  }
}

// A link of downBits and upBits per second with the given round trip, in
// front of the server listening at target ({ host, port }). It listens on
// host:port (0: any free port) and resolves to its net.Server; `link` on it
// holds the two lines.
export function startLink({ target, host = '127.0.0.1', port = 0, downBits, upBits, roundTripMs }) {
  const down = new Line({ bitsPerSecond: downBits, delayMs: roundTripMs / 2 });
  const up = new Line({ bitsPerSecond: upBits, delayMs: roundTripMs / 2 });
  const front = net.createServer((client) => {
    const server = net.connect(target);
    const flows = [];
    const broken = () => {
      for (const f of flows) f.line.drop(f.flow);
      client.destroy();
      server.destroy();
    };
    client.on('error', broken);
    server.on('error', broken);
    // A client gone takes its connection with it; a server's side that
    // closes reaches the client once the bytes before have arrived.
    client.on('close', broken);
    const cross = (line, from, to) => {
      const flow = line.flow(from, (chunk) => to.write(chunk), () => to.end());
      flows.push({ line, flow });
    };
    cross(up, client, server);
    cross(down, server, client);
  });
  front.link = { down, up };
  return new Promise((resolve, reject) => {
    front.once('error', reject);
    front.listen(port, host, () => resolve(front));
  });
}
