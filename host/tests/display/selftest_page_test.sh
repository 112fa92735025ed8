# The self-test host's page: a page of a foreign origin framed inside the window must not reach the
# bridge (it tries to report through it directly; only the app's own page may), a host → page event
# arrives whole under the page's content-security policy, and navigating the window to a foreign page
# is stopped and the app's page shown again.
source "$(dirname "$0")/harness.sh"
selftest=$1

node "$(dirname "$0")/foreign/server.mjs" >"$work/server.out" &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true; stop_host; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/server.out" ] && break; sleep 0.1; done
frame_address=$(head -n1 "$work/server.out")
[ -n "$frame_address" ] || fail "the foreign page server did not start"

start_host "$selftest" "$frame_address"
wait_for_line '^DIAG {"foreign_frame"' 90
line=$(grep '^DIAG {"foreign_frame"' "$work/stderr")
! grep -q 'foreign frame reached the host' "$work/stderr" || fail "the framed page reached the bridge"
[[ "$line" == *'"foreign_frame":"bridge undefined;'* ]] || fail "the bridge object leaked into the frame: $line"
echo "PASS: $line"

wait_for_line '^DIAG {"event"' 30
expected='DIAG {"event":{"list":[1,null],"text":"é \""}}'
event_line=$(grep '^DIAG {"event"' "$work/stderr")
[ "$event_line" = "$expected" ] || fail "the event arrived as: $event_line"
echo "PASS: $event_line"

wait_for_line '^DIAG {"navigation"' 30
navigation_line=$(grep '^DIAG {"navigation"' "$work/stderr")
[ "$navigation_line" = 'DIAG {"navigation":"back on veyrak://localhost"}' ] ||
  fail "the window did not come back to the app: $navigation_line"
echo "PASS: $navigation_line"
