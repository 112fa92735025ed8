#!/usr/bin/env bash
# Desktop host: the stripped size of each edition's executable with its embedded assets (fails above
# 5 MB), and the cold start to the first rendered frame against a minimal WebKitGTK page, measured the
# same way in the same run under Xvfb (time from launch until the window region shows rendered content),
# then the host's start-up profile from the same runs: each step of the host and of the page from the launch.
set -euo pipefail
cd "$(dirname "$0")/../.."

SIZE_BUDGET=$((5 * 1024 * 1024))
RUNS=${VEYRAK_BENCH_RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

over_budget=0
for edition in pro demo; do
  strip -o "$work/veyrak-$edition" "build/host/veyrak-$edition"
  bytes=$(stat -c %s "$work/veyrak-$edition")
  awk -v name="veyrak-$edition" -v bytes="$bytes" -v budget="$SIZE_BUDGET" \
    'BEGIN { printf "%s stripped: %d bytes (%.2f MB, budget %.0f MB)\n", name, bytes, bytes / 1048576, budget / 1048576 }'
  ((bytes <= SIZE_BUDGET)) || over_budget=1
done

cat >"$work/first_frame.sh" <<'TIMER'
# Prints the milliseconds from launching the command until the centred 1280x800 window region holds
# rendered content: more than a handful of colours (an unpainted window is one flat colour, and so is
# the host's dark background before the client draws its screen). With TRACE_OUT set, the program
# runs with its start-up trace on; the launch, the frame and the trace lines go to that file, and the
# program is kept until it has written the page's own timings.
set -euo pipefail
export HOME=$(mktemp -d) WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_CONFIG_HOME DBUS_SESSION_BUS_ADDRESS
colours() { import -window root -crop 1280x800+320+140 -format %k info: 2>/dev/null || echo 0; }
# The previous program's window may still be on the screen for a moment after it ended.
until [ "$(colours)" -le 2 ]; do sleep 0.05; done
trace=${TRACE_OUT:-/dev/null}
start=$(date +%s%N)
if [ -n "${TRACE_OUT:-}" ]; then
  echo "LAUNCH $((start / 1000000))" >"$trace"
  VEYRAK_STARTUP_TRACE=1 "$@" 2>>"$trace" &
else
  "$@" 2>/dev/null &
fi
pid=$!
until [ "$(colours)" -gt 8 ]; do
  (( $(date +%s%N) - start < 60000000000 )) || { kill $pid; echo "timeout" >&2; exit 1; }
done
frame=$(date +%s%N)
echo $(( (frame - start) / 1000000 ))
if [ -n "${TRACE_OUT:-}" ]; then
  echo "FRAME $((frame / 1000000))" >>"$trace"
  for _ in $(seq 150); do grep -q '^STARTUP page ' "$trace" && break; sleep 0.1; done
fi
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
rm -rf "$HOME"
TIMER

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Alternate the two programs so that machine load affects both alike.
xvfb-run -a -s "-screen 0 1920x1080x24 -br" bash -c '
  for run in $(seq '"$RUNS"'); do
    echo "host $(TRACE_OUT='"$work"'/trace.$run bash '"$work"'/first_frame.sh build/host/veyrak-pro)"
    echo "minimal $(bash '"$work"'/first_frame.sh build/host/minimal_page)"
  done' >"$work/times"
host_ms=$(awk '$1 == "host" { print $2 }' "$work/times" | median)
minimal_ms=$(awk '$1 == "minimal" { print $2 }' "$work/times" | median)
awk -v host="$host_ms" -v minimal="$minimal_ms" -v runs="$RUNS" 'BEGIN {
  printf "cold start to the first rendered frame (median of %d): host %d ms, minimal page %d ms, ratio %.2f (budget 1.20)\n",
    runs, host, minimal, host / minimal }'

node scripts/bench.d/startup_profile.mjs "$work"/trace.*

((over_budget == 0)) || { echo "FAIL: an executable exceeds ${SIZE_BUDGET} bytes"; exit 1; }
