#!/usr/bin/env bash
# Stand-in server on loopback: health and sign-in throughput with wrk (requests/s, p99), then the health
# probe's latency while 50 slow event streams are open. Uses the release build and a throw-away data folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/bench.d/lib/standin.sh
work=$(mktemp -d)
stream_pids=()

cleanup() {
  for pid in "${stream_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_standin
  rm -rf "$work"
}
start_standin
trap cleanup EXIT
url=$standin_url

curl -sf -X POST "$url/api/v1/_test/users" -H 'Content-Type: application/json' \
  -d '{"username":"bench","password":"bench user password"}' >/dev/null

# Prints "<label>: N req/s, p99 X" from one wrk run; extra arguments go to wrk.
measure() {
  local label=$1
  shift
  wrk --latency "$@" >"$work/wrk" 2>&1
  local rate p99 errors
  rate=$(awk '/^Requests\/sec:/ {print $2}' "$work/wrk")
  p99=$(awk '$1 == "99%" {print $2}' "$work/wrk")
  errors=$(awk '/Non-2xx|Socket errors/ {print}' "$work/wrk" | tr -s ' ' | paste -sd';' -)
  printf '%-52s %10s req/s   p99 %8s   %s\n' "$label" "$rate" "$p99" "$errors"
}

login_script() {
  cat >"$work/$1.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.body = '{"username":"$2","password":"$3"}'
LUA
  echo "$work/$1.lua"
}

measure "GET /health (2 threads, 50 connections, 5 s)" -t2 -c50 -d5s "$url/api/v1/health"
measure "POST /auth/login, cheap hash (2 threads, 8 connections)" -t2 -c8 -d5s \
  -s "$(login_script cheap bench 'bench user password')" "$url/api/v1/auth/login"
measure "POST /auth/login, Argon2id interactive (8 connections)" -t2 -c8 -d5s --timeout 10s \
  -s "$(login_script interactive admin "$STANDIN_ADMIN_PASSWORD")" "$url/api/v1/auth/login"

for _ in $(seq 50); do
  curl -sN "$url/api/v1/_test/slow-stream?events=100000&interval_ms=100" >/dev/null 2>&1 &
  stream_pids+=($!)
done
sleep 1
measure "GET /health with 50 slow streams open (10 connections)" -t2 -c10 -d5s "$url/api/v1/health"
for pid in "${stream_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
stream_pids=()

# A client that goes away must hand its stream slot and worker back within a second: fill every slot (96), drop
# those clients, wait 1 s, and all 96 new streams must open (the 97th of either round would get 503).
for _ in $(seq 96); do
  curl -sN "$url/api/v1/_test/slow-stream?events=100000&interval_ms=100" >/dev/null 2>&1 &
  stream_pids+=($!)
done
sleep 1
for pid in "${stream_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
stream_pids=()
sleep 1
for _ in $(seq 96); do
  curl -s -o /dev/null -w '%{http_code}\n' --max-time 5 "$url/api/v1/_test/slow-stream?events=1" >>"$work/codes" &
  stream_pids+=($!)
done
wait "${stream_pids[@]}" 2>/dev/null || true
stream_pids=()
echo "streams opened 1 s after 96 clients went away: $(grep -c '^200$' "$work/codes") of 96"
