#!/usr/bin/env bash
# Writes the package's copyright file to standard output: the project's own notice, then every
# third-party component compiled into the program with its licence: the JSON library from its
# Debian package, and the client's run-time npm packages (code and fonts) from their own files.
set -euo pipefail
cd "$(dirname "$0")/../.."

year=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y)
rule=$(printf '%.0s-' {1..78})

cat <<NOTICE
Veyrak desktop client

Copyright $year The Veyrak developers. All rights reserved.

The program uses system libraries whose copyright files are in /usr/share/doc. The
components below are compiled into it, each under its own licence.
NOTICE

section() {
  printf '\n%s\n%s\n%s\n\n' "$rule" "$1" "$rule"
}

section "nlohmann-json (Debian package nlohmann-json3-dev)"
cat /usr/share/doc/nlohmann-json3-dev/copyright

# Each run-time package of the client once, in name order, as name, version, licence and folder;
# the first line of the listing is the client itself.
(cd client && npm ls --omit=dev --all --parseable) | tail -n +2 | sort -u | node -e '
  const folders = require("fs").readFileSync(0, "utf8").split("\n").filter(Boolean);
  const rows = new Map();
  for (const folder of folders) {
    const { name, version, license } = require(folder + "/package.json");
    if (!rows.has(name)) rows.set(name, [name, version, typeof license === "string" ? license : "see below", folder]);
  }
  for (const name of [...rows.keys()].sort()) console.log(rows.get(name).join("\t"));
' | while IFS=$'\t' read -r name version licence folder; do
  section "$name $version ($licence)"
  licence_file=$(find "$folder" -maxdepth 1 -type f -iregex '.*/\(licen[cs]e\|copying\)\(\.md\|\.txt\)?' | sort | head -n1)
  if [ "$licence" = "Apache-2.0" ]; then
    [ -z "$licence_file" ] || grep -i -m3 '^ *copyright' "$licence_file" || true
    echo "Licensed under the Apache License, Version 2.0: see /usr/share/common-licenses/Apache-2.0."
  elif [ -n "$licence_file" ]; then
    cat "$licence_file"
  else
    echo "Licensed under $licence; the package ships no licence file."
  fi
done
