# Without a display the host fails to start: the fixed failure line, the cause, status 101.
set -uo pipefail
output=$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$(mktemp -d)" "$1" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 101 ] || { echo "FAIL: exit status $status, expected 101"; exit 1; }
[ "$(printf '%s\n' "$output" | head -n1)" = "error while running Veyrak Pro" ] ||
  { echo "FAIL: first line was: $output"; exit 1; }
printf '%s\n' "$output" | sed -n 2p | grep -q 'DISPLAY' || { echo "FAIL: no cause given: $output"; exit 1; }
echo "PASS: $output"
