# The release stand-in for the benchmarks that talk to one: a free loopback port, a throw-away data folder and
# the test hooks. Source it from the repository root, then `start_standin [extra arguments]` (for example
# `--client client/dist`) sets `standin_url`; the EXIT trap it installs stops the server and removes its folder.
# A benchmark with clean-up of its own calls `stop_standin` from its trap instead.

STANDIN_ADMIN_PASSWORD="bench administrator password"
standin_pid=""
standin_folder=""
standin_url=""

stop_standin() {
  if [ -n "$standin_pid" ]; then
    kill "$standin_pid" 2>/dev/null && wait "$standin_pid" 2>/dev/null || true
    standin_pid=""
  fi
  [ -n "$standin_folder" ] && rm -rf "$standin_folder"
  standin_folder=""
}

start_standin() {
  standin_folder=$(mktemp -d)
  mkdir "$standin_folder/data"
  trap stop_standin EXIT
  VEYRAK_ADMIN_PASSWORD="$STANDIN_ADMIN_PASSWORD" build/standin/veyrak-standin --listen 127.0.0.1:0 \
    --data "$standin_folder/data" --test-hooks "$@" >"$standin_folder/stdout" 2>/dev/null &
  standin_pid=$!
  for _ in $(seq 100); do
    grep -q '^listening on ' "$standin_folder/stdout" 2>/dev/null && break
    sleep 0.05
  done
  standin_url=$(sed -n 's/^listening on //p' "$standin_folder/stdout" | head -1)
  [ -n "$standin_url" ] || { echo "the stand-in did not start" >&2; return 1; }
}
