# The native services in the real host: reads inside and outside the scope, writes to chosen and
# unchosen paths, link clicks handed to a recording opener, and further windows with and without the
# grant. The page reports through diag_report; the opener writes "OPENED <address>" lines.
source "$(dirname "$0")/harness.sh"
selftest=$1

printf 'inside the home' >"$HOME/readable.txt"
chosen="$work/chosen.txt"
unchosen="$HOME/unchosen.txt"
start_host "$selftest" "$chosen" "main?home=$HOME/readable.txt&outside=/etc/passwd&unchosen=$unchosen"
wait_for_line '^DIAG {"services"' 90
wait_for_line '^DIAG {"viewer"' 30
# Give the window outside the grant time to try its call.
sleep 2

[ "$(cat "$chosen" 2>/dev/null)" = "saved by the page" ] || fail "the chosen path was not written"
[ ! -e "$unchosen" ] || fail "an unchosen path was written"
! grep -q 'other_window_reached_the_host' "$work/stderr" || fail "a window outside the grant reached a service"

opened=$(grep '^OPENED ' "$work/stderr" | sort | tr '\n' ' ')
[ "$opened" = "OPENED https://example.com/blank OPENED https://example.com/ctrl OPENED tel:+37410000000 " ] ||
  fail "the opener was handed: '$opened'"

node - "$work/stderr" "$chosen" <<'SCRIPT' || fail "the page's results are wrong"
const fs = require('node:fs');
const [stderr, chosen] = process.argv.slice(2);
const lines = fs.readFileSync(stderr, 'utf8').split('\n');
const canonical = (value) =>
  Array.isArray(value)
    ? value.map(canonical)
    : value && typeof value === 'object'
      ? Object.fromEntries(Object.keys(value).sort().map((key) => [key, canonical(value[key])]))
      : value;
const report = (key) => JSON.parse(lines.find((line) => line.startsWith(`DIAG {"${key}"`)).slice(5))[key];
const expected = {
  services: {
    read_home: 'inside the home',
    read_outside: 'refused',
    write_unchosen: 'refused',
    write_chosen: chosen,
    open_ftp: 'refused',
    clipboard_write: 'unknown command: clipboard_write_text',
    clicks: { blank_https: true, ctrl_https: true, blank_file: false, shift_tel: true, meta_https: false },
    viewer_created: 'viewer-1',
    foreign_window: "a window can only show the client's own pages",
    windows: ['main', 'other', 'viewer-1'],
    main_window: { label: 'main', theme: 'dark', width: 1280 },
    stayed: true,
  },
  viewer: { label: 'viewer-1', read_home: 'inside the home' },
};
let failed = false;
for (const key of Object.keys(expected)) {
  const actual = JSON.stringify(canonical(report(key)));
  const wanted = JSON.stringify(canonical(expected[key]));
  if (actual !== wanted) {
    console.error(`${key}: got ${JSON.stringify(report(key))}\n  want ${JSON.stringify(expected[key])}`);
    failed = true;
  }
}
process.exit(failed ? 1 : 0);
SCRIPT
echo "PASS: services, link clicks and windows"
