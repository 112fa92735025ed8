# Shared steps of the tests of the real host: a private home, the quiet headless settings, the host
# started in the background with its standard error captured, and waiting for lines from it.
set -euo pipefail

work=$(mktemp -d)
host_pid=
export HOME="$work/home" WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
unset XDG_DATA_HOME XDG_CACHE_HOME XDG_CONFIG_HOME DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"

# stop_process PID: ends a background process of this script, if it still runs.
stop_process() {
  if [ -n "$1" ] && kill -0 "$1" 2>/dev/null; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}

stop_host() {
  stop_process "$host_pid"
  host_pid=
}
trap 'stop_host; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- host standard error:" >&2
  grep -v "a11y bus" "$work/stderr" >&2 || true
  exit 1
}

# start_host COMMAND...: runs the command in the background, standard error to $work/stderr.
start_host() {
  "$@" 2>"$work/stderr" &
  host_pid=$!
}

# wait_for_line PATTERN SECONDS: waits until the host's standard error holds the pattern.
wait_for_line() {
  local pattern=$1 deadline=$((SECONDS + $2))
  until grep -q -- "$pattern" "$work/stderr"; do
    ((SECONDS < deadline)) || fail "no line matching '$pattern' within $2 s"
    kill -0 "$host_pid" 2>/dev/null || fail "the host ended before printing '$pattern'"
    sleep 0.2
  done
}

wait_for_file() {
  local file=$1 deadline=$((SECONDS + $2))
  until [ -s "$file" ]; do
    ((SECONDS < deadline)) || fail "$file did not appear within $2 s"
    kill -0 "$host_pid" 2>/dev/null || fail "the host ended before writing $file"
    sleep 0.2
  done
}
