#!/usr/bin/env bash
# Runs every benchmark under scripts/bench.d in name order; each prints its own figures.
set -euo pipefail
cd "$(dirname "$0")/.."
for bench in scripts/bench.d/*.sh; do
  echo "== $(basename "$bench" .sh)"
  bash "$bench"
done
