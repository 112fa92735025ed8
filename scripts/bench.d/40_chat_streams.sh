#!/usr/bin/env bash
# Chat streams on loopback: 50 answers of the demo model read at once, with the time to each stream's first
# event (median and worst) and the events per second delivered over all streams together. The demo model writes
# at a fixed pace, so the rate shows whether the server keeps that pace for every stream at once.
set -euo pipefail
cd "$(dirname "$0")/../.."

STREAMS=${VEYRAK_BENCH_STREAMS:-50}
binary=build/standin/veyrak-standin
data_folder=$(mktemp -d)
work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$data_folder" "$work"
}
trap cleanup EXIT

VEYRAK_ADMIN_PASSWORD="bench administrator password" "$binary" --listen 127.0.0.1:0 --data "$data_folder" \
  --test-hooks >"$work/stdout" 2>/dev/null &
server_pid=$!
for _ in $(seq 100); do
  grep -q '^listening on ' "$work/stdout" 2>/dev/null && break
  sleep 0.05
done
url=$(sed -n 's/^listening on //p' "$work/stdout" | head -1)
[ -n "$url" ] || { echo "40_chat_streams: the server did not start" >&2; exit 1; }

BENCH_URL="$url" BENCH_STREAMS="$STREAMS" node --input-type=module <<'NODE'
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
async function read(id) {
  const started = performance.now();
  const response = await fetch(`${url}/api/v1/chat`, json({ conversation_id: id, content: 'Show me a list of steps' }, token));
  const reader = response.body.getReader();
  const decoder = new TextDecoder();
  let first = null;
  let events = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    const text = decoder.decode(value, { stream: true });
    const count = (text.match(/^event: /gm) ?? []).length;
    if (count > 0 && first === null) first = performance.now() - started;
    events += count;
  }
  return { first, events };
}
const started = performance.now();
const results = await Promise.all(ids.map(read));
const seconds = (performance.now() - started) / 1000;
const firsts = results.map((r) => r.first).sort((a, b) => a - b);
const total = results.reduce((sum, r) => sum + r.events, 0);
const median = firsts[Math.floor(firsts.length / 2)];
console.log(`${streams} chat streams: first event median ${median.toFixed(1)} ms, worst ${firsts.at(-1).toFixed(1)} ms`);
console.log(`${total} events in ${seconds.toFixed(2)} s: ${(total / seconds).toFixed(0)} events/s over all streams, ` +
  `${(total / seconds / streams).toFixed(1)} per stream`);
NODE
