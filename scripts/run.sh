#!/usr/bin/env bash
# Starts the product: the release stand-in workspace server on loopback, serving the built client and the API.
# Sign in as "admin" with $VEYRAK_ADMIN_PASSWORD, or with the password printed on the data folder's first start.
# With a display, the demonstration desktop host opens too (it talks to http://127.0.0.1:8787, the default port);
# closing its window stops both.
set -euo pipefail
cd "$(dirname "$0")/.."

listen="127.0.0.1:${VEYRAK_PORT:-8787}"
data_folder=var/standin

echo "run: stand-in workspace server at http://$listen/ (data in $data_folder/)"
if [ -e "$data_folder/standin.db" ]; then
  echo "run: sign in as \"admin\" with the password printed on the first start (or your changed one)."
else
  echo "run: first start: sign in as \"admin\" with \$VEYRAK_ADMIN_PASSWORD or the password printed below."
fi
standin=(build/standin/veyrak-standin --listen "$listen" --data "$data_folder" --client client/dist)
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "run: press Ctrl+C to stop."
  exec "${standin[@]}"
fi

echo "run: opening the desktop host (build/host/veyrak-demo); close its window or press Ctrl+C to stop."
"${standin[@]}" &
standin_pid=$!
trap 'kill "$standin_pid" 2>/dev/null || true; wait "$standin_pid" 2>/dev/null || true' EXIT
build/host/veyrak-demo
