# A stand-in workspace server for the real host to talk to, and a user already signed in: the server
# on a free loopback port with a fresh data folder and its test hooks, an account made through them,
# and the session the client keeps written into the host's store file before the host starts, as a
# user who signed in earlier leaves it. Sourced after harness.sh.

standin_pid=
stop_standin() {
  stop_process "$standin_pid"
  standin_pid=
}
trap 'stop_host; stop_standin; rm -rf "$work"' EXIT

# api METHOD PATH [JSON]: the stand-in's answer body; fails the test on any status but 2xx.
api() {
  local method=$1 path=$2 body=${3:-}
  local args=(-sS --fail-with-body -X "$method" "$standin_address/api/v1$path")
  [ -n "${token:-}" ] && args+=(-H "Authorization: Bearer $token")
  [ -n "$body" ] && args+=(-H 'Content-Type: application/json' --data "$body")
  curl "${args[@]}" || fail "$method $path was refused"
}

# start_standin STANDIN_PROGRAM: serves on a free port; sets standin_address and standin_data.
start_standin() {
  local port
  port=$(node -e "const s = require('node:net').createServer().listen(0, '127.0.0.1', () => {
    console.log(s.address().port); s.close(); });")
  standin_address="http://127.0.0.1:$port"
  standin_data="$work/standin"
  VEYRAK_ADMIN_PASSWORD='display test administrator' \
    "$1" --listen "127.0.0.1:$port" --data "$standin_data" --test-hooks >"$work/standin.log" 2>&1 &
  standin_pid=$!
  local deadline=$((SECONDS + 30))
  until curl -sf "$standin_address/api/v1/health" >/dev/null; do
    ((SECONDS < deadline)) || fail "the stand-in did not answer within 30 s: $(tail -n5 "$work/standin.log")"
    sleep 0.2
  done
}

# sign_in_stored APPLICATION_ID: makes an account, signs it in and stores the session where that
# application's host reads it; sets token.
sign_in_stored() {
  local application_id=$1 login
  api POST /_test/users '{"username":"desk.tester","password":"display test password","display_name":"Desk Tester"}' >/dev/null
  login=$(api POST /auth/login '{"username":"desk.tester","password":"display test password"}')
  token=$(node -e 'console.log(JSON.parse(process.argv[1]).access_token)' "$login")
  local store="$HOME/.local/share/$application_id"
  mkdir -p "$store"
  node - "$login" "$standin_address" >"$store/veyrak.json" <<'SCRIPT'
const [login, url] = process.argv.slice(2);
const { access_token: token, user } = JSON.parse(login);
const state = { url, token, user, mustChangePassword: false, idleMinutes: 0 };
console.log(JSON.stringify({ 'veyrak-session': JSON.stringify({ state, version: 0 }) }));
SCRIPT
}

# window_of PID SECONDS: the id of the visible window of that process.
window_of() {
  timeout "$2" xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n1
}
