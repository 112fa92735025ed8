#!/usr/bin/env bash
# Size of the built client as it travels: every script and style sheet, Brotli-compressed.
set -euo pipefail
cd "$(dirname "$0")/../../client/dist"
total=0
for file in $(find . -name '*.js' -o -name '*.css' | sort); do
  size=$(brotli -c -q 11 "$file" | wc -c)
  total=$((total + size))
  printf '%8d B br  %s\n' "$size" "$file"
done
printf '%8d B br  total\n' "$total"
