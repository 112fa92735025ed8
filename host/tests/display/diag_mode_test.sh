# The diagnostics mode end to end: VEYRAK_DIAG decides whether the client measures, and the report
# reaches standard error as one sorted line. Usage: diag_mode_test.sh HOST VALUE idle|scroll|none
source "$(dirname "$0")/harness.sh"
host=$1 value=$2 expected=$3
store_file="$HOME/.local/share/com.veyrak.pro/veyrak.json"

start_host env VEYRAK_DIAG="$value" "$host"
if [ "$expected" = none ]; then
  # The store file proves the client ran and reached the bridge; the probe would report within ~7 s.
  wait_for_file "$store_file" 60
  sleep 10
  kill -0 "$host_pid" || fail "the host ended"
  ! grep -q '^DIAG' "$work/stderr" || fail "VEYRAK_DIAG='$value' must not report"
  echo "PASS: VEYRAK_DIAG='$value' gives no report"
  exit 0
fi

wait_for_line '^DIAG ' 90
sleep 2
kill -0 "$host_pid" || fail "the host must go on after reporting"
[ "$(grep -c '^DIAG' "$work/stderr")" -eq 1 ] || fail "expected exactly one DIAG line"
node - "$(grep '^DIAG ' "$work/stderr")" "$expected" <<'JS' || fail "the report does not match"
const [line, mode] = process.argv.slice(2);
const report = JSON.parse(line.slice('DIAG '.length));
const check = (ok, what) => { if (!ok) { console.error(`report: ${what}`); process.exit(1); } };
const statKeys = ['elapsed_ms', 'fps', 'frames', 'long_frames', 'median_ms', 'p95_ms'];
const validStats = (s) => s !== null && JSON.stringify(Object.keys(s)) === JSON.stringify(statKeys) && s.frames > 0 && s.elapsed_ms >= 3000;
check(JSON.stringify(Object.keys(report)) === JSON.stringify(['device_pixel_ratio', 'idle', 'inner', 'mode', 'screen', 'screen_pos', 'scroll', 'user_agent']), 'member order');
check(report.mode === mode, `mode ${report.mode}`);
check(validStats(report.idle), 'idle statistics');
check(mode === 'scroll' ? validStats(report.scroll) : report.scroll === null, 'scroll statistics');
check(report.inner === '1280x800', `inner ${report.inner}`);
check(/^\d+x\d+$/.test(report.screen) && /^-?\d+,-?\d+$/.test(report.screen_pos), 'screen fields');
check(!line.slice(5).includes(' ') || line.includes(report.user_agent), 'compact JSON');
JS
echo "PASS: VEYRAK_DIAG='$value' reports mode $expected"
