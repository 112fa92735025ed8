# A document opens in its own window of the real host: a signed-in user's uploaded document is
# opened the way the client opens one, in a new window that starts with the generic title; the
# client's viewer in that window loads the preview from the stand-in and names the window after
# the document. The window is found on the screen by that title and a screenshot of it is kept.
# Usage: viewer_window_test.sh SELFTEST_PROGRAM APPLICATION_ID STANDIN_PROGRAM OUTPUT_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/signed_in.sh"
selftest=$1 application_id=$2 standin_program=$3 output=$4
mkdir -p "$output"

start_standin "$standin_program"
sign_in_stored "$application_id"

document="$work/Quarterly plan.md"
printf '# Quarterly plan\n\nShip the desktop viewer.\n\n- one\n- two\n' >"$document"
upload=$(curl -sS --fail-with-body -H "Authorization: Bearer $token" -F "file=@$document" \
  "$standin_address/api/v1/attachments") || fail "the upload was refused: $upload"
id=$(node -e 'console.log(JSON.parse(process.argv[1]).id)' "$upload")
# The title the viewer gives its window: the preview's title, else its file name.
expected=$(node -e 'const p = JSON.parse(process.argv[1]); console.log(p.title.trim() || p.filename)' \
  "$(api GET "/preview/attachments/$id")")
initial_title=Document
[ -n "$expected" ] && [ "$expected" != "$initial_title" ] || fail "unusable document title '$expected'"

start_host "$selftest" "/open_viewer.html#source=attachments&id=$id&title=$initial_title"
wait_for_line '^DIAG {"viewer_window"' 90
line=$(grep '^DIAG {"viewer_window"' "$work/stderr")
[[ "$line" == 'DIAG {"viewer_window":{"created":"viewer-attachments-'* ]] || fail "no viewer window: $line"

viewer=$(timeout 60 xdotool search --sync --onlyvisible --name "^${expected}\$" | head -n1) || true
[ -n "$viewer" ] || fail "no window is titled '$expected'; windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
[ "$(xdotool getwindowpid "$viewer")" = "$host_pid" ] || fail "the window titled '$expected' is not the host's"
eval "$(xdotool getwindowgeometry --shell "$viewer")"
[ "$WIDTH" = 1100 ] && [ "$HEIGHT" = 800 ] || fail "the viewer window is ${WIDTH}x$HEIGHT, not 1100x800"
echo "PASS: the document opened in its own 1100x800 window titled '$expected'"

# The title is set once the preview has arrived; the body draws right after it.
sleep 2
import -window "$viewer" "$output/viewer_window.png" || fail "no screenshot of the window"
# An unpainted window is one flat colour; a drawn screen has text and edges in many.
colours=$(identify -format %k "$output/viewer_window.png")
((colours > 16)) || fail "the window shows only $colours colours: nothing drawn"
echo "PASS: screenshot $output/viewer_window.png ($colours colours)"
