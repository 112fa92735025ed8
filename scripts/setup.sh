#!/usr/bin/env bash
# Installs what the project needs on a Debian machine: the missing Debian packages (apt-get update only when
# something is missing) and the client's npm packages from the lock file. Safe to run again and again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # C++ toolchain and libraries of the host and the stand-in
  g++ cmake make pkg-config clang-format libgtest-dev libgmock-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev
  libcpp-httplib-dev libsqlite3-dev libsodium-dev libssl-dev
  # ZIP archives the stand-in writes (chat data) and reads (spreadsheet and word-processor previews)
  libzip-dev
  # run-time of the host, and the display and tools its tests use
  libgl1-mesa-dri xvfb xauth x11-utils xdotool imagemagick fonts-noto-core sqlite3
  # the end-to-end browser (Node.js 20 and npm come with the machine)
  chromium
  # load generator and compressor of the benchmarks
  wrk brotli
  # the desktop package: building, run-time dependencies, manual page and checks
  dpkg-dev desktop-file-utils appstream help2man lintian
)

command -v node >/dev/null && command -v npm >/dev/null || { echo "setup: Node.js 20 and npm are required" >&2; exit 1; }

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm ci only when the lock file changed since the last install.
stamp=client/node_modules/.veyrak-installed
if [ ! -f "$stamp" ] || [ client/package-lock.json -nt "$stamp" ]; then
  (cd client && npm ci --no-audit --no-fund)
  touch "$stamp"
fi
