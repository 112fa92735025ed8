#!/usr/bin/env bash
# Scrolling: the diagnostics scroll test in the desktop host (over the client's first screen) against the same
# scroll of the same DOM, styles and fonts on a page with none of the client's code, shown by the minimal
# WebKitGTK program, alternated under Xvfb. Prints both frame-time figures and their p95 ratio (goal 1.20).
set -euo pipefail
cd "$(dirname "$0")/../.."

RUNS=${VEYRAK_BENCH_RUNS:-3}
work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

(cd client && exec node bench/serve_bench_page.mjs scroll_baseline) >"$work/address" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 600); do [ -s "$work/address" ] && break; sleep 0.1; done
baseline_page=$(head -1 "$work/address")
[ -n "$baseline_page" ] || { echo "50_scroll: the baseline page was not served" >&2; exit 1; }

cat >"$work/measure.sh" <<'MEASURE'
# Runs a program until its standard output or error holds the line starting with $1; prints that line.
set -euo pipefail
marker=$1
shift
export HOME=$(mktemp -d) WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_CONFIG_HOME DBUS_SESSION_BUS_ADDRESS
output=$(mktemp)
"$@" >"$output" 2>&1 &
pid=$!
for _ in $(seq 1200); do grep -q "^$marker" "$output" && break; sleep 0.1; done
grep -m1 "^$marker" "$output" || echo "$marker null"
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
rm -rf "$HOME" "$output"
MEASURE

xvfb-run -a -s "-screen 0 1920x1080x24 -br" bash -c '
  for run in $(seq '"$RUNS"'); do
    echo "host $(VEYRAK_DIAG=scroll bash '"$work"'/measure.sh "DIAG " build/host/veyrak-pro | sed "s/^DIAG //")"
    echo "baseline $(bash '"$work"'/measure.sh "SCROLL " build/host/minimal_page '"$baseline_page"' | sed "s/^SCROLL //")"
  done' >"$work/runs"

node - "$work/runs" <<'JS'
const lines = require('node:fs').readFileSync(process.argv[2], 'utf8').trim().split('\n');
const runs = { host: [], baseline: [] };
for (const line of lines) {
  const [who, json] = [line.slice(0, line.indexOf(' ')), line.slice(line.indexOf(' ') + 1)];
  const report = JSON.parse(json);
  const stats = who === 'host' ? report?.scroll : report;
  if (stats) runs[who].push(stats);
}
if (runs.host.length === 0 || runs.baseline.length === 0) {
  console.log(`scroll test: no figures (host ${runs.host.length}, baseline ${runs.baseline.length} runs reported)`);
  process.exit(1);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];
const figure = (list, field) => median(list.map((stats) => stats[field]));
const describe = (list) =>
  `${figure(list, 'fps')} fps, median frame ${figure(list, 'median_ms')} ms, p95 ${figure(list, 'p95_ms')} ms, ` +
  `${figure(list, 'long_frames')} frames over 33 ms`;
console.log(`scroll test (median of ${runs.host.length} runs): host ${describe(runs.host)}`);
console.log(`scroll baseline, same DOM without the client (median of ${runs.baseline.length}): ${describe(runs.baseline)}`);
const ratio = figure(runs.host, 'p95_ms') / figure(runs.baseline, 'p95_ms');
console.log(`scroll p95 ratio host / baseline: ${ratio.toFixed(2)} (goal 1.20)`);
JS
