#!/usr/bin/env bash
# A 500-message conversation opened in headless Chromium against the release stand-in: time to the first paint
# of the thread, the page's element count, and how long a keypress in the message field takes to reach the
# screen while an answer streams at 100 events per second (goal: 95th percentile at most 50 ms, no animation
# frame over 100 ms). Needs the built client (make client).
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/bench.d/lib/standin.sh
start_standin --client client/dist
cd client
BENCH_URL="$standin_url" node --input-type=module <../scripts/bench.d/long_thread.mjs
