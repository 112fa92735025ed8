#!/usr/bin/env bash
# Chat streams on loopback: 50 answers of the demo model read at once, with the time to each stream's first
# event (median and worst) and the events per second delivered over all streams together. The demo model writes
# at a fixed pace, so the rate shows whether the server keeps that pace for every stream at once.
set -euo pipefail
cd "$(dirname "$0")/../.."

STREAMS=${VEYRAK_BENCH_STREAMS:-50}
source scripts/bench.d/lib/standin.sh
start_standin

BENCH_URL="$standin_url" BENCH_STREAMS="$STREAMS" node --input-type=module <<'NODE'
const url = process.env.BENCH_URL;
const streams = Number(process.env.BENCH_STREAMS);
const json = (body, token) => ({
  method: 'POST',
  headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
  body: JSON.stringify(body),
});
await fetch(`${url}/api/v1/_test/users`, json({ username: 'bench', password: 'bench user password' }));
const { access_token: token } = await (
  await fetch(`${url}/api/v1/auth/login`, json({ username: 'bench', password: 'bench user password' }))
).json();
const ids = [];
for (let index = 0; index < streams; index++) {
  ids.push((await (await fetch(`${url}/api/v1/conversations`, json({}, token))).json()).id);
}
// Counts whole blocks (an event may arrive split over two reads) and whether the answer reached its end.
async function read(id) {
  const started = performance.now();
  const response = await fetch(`${url}/api/v1/chat`, json({ conversation_id: id, content: 'Show me a list of steps' }, token));
  if (!response.ok) throw new Error(`POST /chat answered ${response.status}`);
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  let first = null;
  let events = 0;
  let ended = false;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    buffer += decoder.decode(value, { stream: true });
    const blocks = buffer.split('\n\n');
    buffer = blocks.pop();
    for (const block of blocks) {
      if (!/^event: /m.test(block)) continue;
      first ??= performance.now() - started;
      events += 1;
      ended ||= /^event: message_end$/m.test(block);
    }
  }
  return { first, events, ended };
}
const started = performance.now();
const results = await Promise.all(ids.map(read));
const seconds = (performance.now() - started) / 1000;
const firsts = results.map((r) => r.first).sort((a, b) => a - b);
const total = results.reduce((sum, r) => sum + r.events, 0);
const median = firsts[Math.floor(firsts.length / 2)];
console.log(`${streams} chat streams: first event median ${median.toFixed(1)} ms, worst ${firsts.at(-1).toFixed(1)} ms`);
console.log(`${results.filter((r) => r.ended).length} of ${streams} answers reached message_end`);
console.log(`${total} events in ${seconds.toFixed(2)} s: ${(total / seconds).toFixed(0)} events/s over all streams, ` +
  `${(total / seconds / streams).toFixed(1)} per stream`);
NODE
