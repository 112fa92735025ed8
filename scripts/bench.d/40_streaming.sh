#!/usr/bin/env bash
# Streaming an answer into the message renderer: per-update work against drawing the whole text, parses per
# update, long animation frames and main-thread share at 4x CPU throttle while the stand-in streams at 100
# events per second, and the pathological texts. Fails only on parses per update and the final DOM.
set -euo pipefail
cd "$(dirname "$0")/../../client"
node bench/run_streaming_bench.mjs
