# The window is dark from the moment it appears: the first frame captured once it is mapped, and
# every frame after it until the page draws its own screen, is the background colour #0B0B0C and
# nothing else. Run on a white root window (Xvfb -wr), so any part that nobody painted reads as white.
# Usage: first_frame_test.sh HOST WINDOW_TITLE
source "$(dirname "$0")/harness.sh"
host=$1 title=$2
background='srgb(11,11,12)'

start_host "$host"
window=
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1) && [ -n "$window" ] && break
  kill -0 "$host_pid" 2>/dev/null || fail "the host ended before its window appeared"
  sleep 0.02
done
[ -n "$window" ] || fail "no visible window titled '$title'"

# Prints "<colour count> <colour at the centre>" of the window as it is on the screen now.
capture() {
  import -window "$window" -format '%k %[pixel:p{640,400}]\n' info: 2>/dev/null | head -n1
}

frames=0 deadline=$((SECONDS + 90))
while ((SECONDS < deadline)); do
  frame=$(capture)
  [ -n "$frame" ] || fail "could not capture the window"
  frames=$((frames + 1))
  read -r colours centre <<<"$frame"
  # The client's screen has text and controls: many colours. Until then, one flat dark colour.
  ((colours > 8)) && break
  [ "$colours" -eq 1 ] && [ "$centre" = "$background" ] ||
    fail "frame $frames after the window appeared has $colours colour(s), centre $centre (expected only $background)"
done
((frames > 1)) || fail "the page had drawn before the first capture; the empty window was never seen"
((colours > 8)) || fail "the page did not draw its screen within 90 s"
echo "PASS: $((frames - 1)) frame(s) of $background before the page drew its screen"
