# A file dragged from another program onto the real host becomes an attachment: the host signed in
# against the stand-in shows the chat, a drag source in its own process drags a file of the home
# folder onto the window with real pointer events, and the stand-in ends up holding that file's
# bytes, recorded under its name as an upload of the signed-in user. A screenshot of the window with
# the attachment is kept.
# Usage: drop_attachment_test.sh HOST_PROGRAM APPLICATION_ID STANDIN_PROGRAM DRAG_SOURCE OUTPUT_DIR
source "$(dirname "$0")/harness.sh"
source "$(dirname "$0")/signed_in.sh"
host_program=$1 application_id=$2 standin_program=$3 drag_source=$4 output=$5
mkdir -p "$output"

start_standin "$standin_program"
sign_in_stored "$application_id"

mkdir -p "$HOME/notes"
dropped="$HOME/notes/meeting notes.txt"
printf 'Dropped from the home folder at %s\n' "$(date +%s%N)" >"$dropped"

source_pid=
trap 'stop_process "$source_pid"; stop_host; stop_standin; rm -rf "$work"' EXIT
"$drag_source" "$dropped" >"$work/source.out" 2>&1 &
source_pid=$!

start_host "$host_program"
host_window=$(window_of "$host_pid" 60) || true
[ -n "$host_window" ] || fail "the host showed no window"
until grep -q '^READY' "$work/source.out"; do
  kill -0 "$source_pid" 2>/dev/null || fail "the drag source ended: $(cat "$work/source.out")"
  sleep 0.1
done

eval "$(xdotool getwindowgeometry --shell "$host_window")"
target_x=$((X + WIDTH / 2)) target_y=$((Y + HEIGHT / 2))

# uploaded_copy: the stored upload whose bytes are the dropped file's, if any.
uploaded_copy() {
  local stored
  for stored in "$standin_data"/attachments/*; do
    if [ -f "$stored" ] && cmp -s "$stored" "$dropped"; then
      echo "$stored"
      return
    fi
  done
}

# drag_once: press on the source, move across the screen in steps (the toolkit starts a drag only
# after the pointer has moved while pressed, and the target answers each position), release over
# the middle of the host's window.
drag_once() {
  local ended_before
  ended_before=$(grep -c '^DRAG ENDED' "$work/source.out" || true)
  xdotool mousemove 60 60 sleep 0.2 mousedown 1 sleep 0.2
  local step
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((60 + (target_x - 60) * step / 8)) $((60 + (target_y - 60) * step / 8)) sleep 0.15
  done
  xdotool mousemove $((target_x + 4)) $((target_y + 4)) sleep 0.5 mouseup 1
  local deadline=$((SECONDS + 10))
  until (($(grep -c '^DRAG ENDED' "$work/source.out" || true) > ended_before)); do
    ((SECONDS < deadline)) || fail "the drag never ended: $(cat "$work/source.out")"
    sleep 0.1
  done
}

# The chat may still be loading when the window appears; a drop before it listens is lost, so the
# drag is repeated until the stand-in holds the upload.
stored=
deadline=$((SECONDS + 90))
while [ -z "$stored" ]; do
  ((SECONDS < deadline)) || fail "no upload of the dropped file reached the stand-in; drags: $(tr '\n' ' ' <"$work/source.out")"
  drag_once
  for _ in $(seq 30); do
    stored=$(uploaded_copy)
    [ -n "$stored" ] && break
    sleep 0.2
  done
done
grep -q '^DRAG ENDED accepted' "$work/source.out" || fail "the host never accepted a drop: $(cat "$work/source.out")"
record=$(sqlite3 -readonly -separator ' | ' "$standin_data/standin.db" \
  "SELECT users.username, attachments.filename, attachments.mime, attachments.size_bytes
   FROM attachments JOIN users ON users.id = attachments.user_id
   WHERE attachments.stored_name = '$(basename "$stored")'")
[ "$record" = "desk.tester | meeting notes.txt | text/plain | $(stat -c %s "$dropped")" ] ||
  fail "the upload was recorded as '$record'"
echo "PASS: after $(grep -c '^DRAG ENDED' "$work/source.out") drag(s) the stand-in holds the dropped file: $record"

# The chip shows once the upload has answered; give the page a moment to draw it, with the pointer
# off the window so that no tooltip covers it.
xdotool mousemove 1900 1060
sleep 2
import -window "$host_window" "$output/drop_attachment.png" || fail "no screenshot of the window"
# An unpainted window is one flat colour; a drawn screen has text and edges in many.
colours=$(identify -format %k "$output/drop_attachment.png")
((colours > 16)) || fail "the window shows only $colours colours: nothing drawn"
echo "PASS: screenshot $output/drop_attachment.png ($colours colours)"
