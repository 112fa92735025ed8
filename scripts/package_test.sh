#!/usr/bin/env bash
# The built packages as an installation meets them: each extracted into a temporary folder, its
# program answering --version with no display, its desktop entry, icons and manual page matching
# what it installs, its window carrying the class the entry names, and the editions sharing no
# file. Runs under a virtual display (for the window); package.sh has already validated the entries
# and metadata and run lintian. Usage: package_test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
source host/tests/display/harness.sh

# desktop_value FILE KEY: the untranslated value of KEY in the desktop entry.
desktop_value() {
  sed -n "s/^$2=//p" "$1"
}

check_answers() {
  local program_path=$1 version=$2 answer
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program_path" --version 2>"$work/stderr") ||
    fail "$program --version failed without a display"
  [ "$answer" = "$program ($product_name) $version" ] || fail "$program --version answered '$answer'"
  [ ! -s "$work/stderr" ] || fail "$program --version wrote to standard error"
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program_path" --help | head -n1)
  [ "$answer" = "Usage: $program [OPTION]" ] || fail "$program --help begins with '$answer'"
  if env -u DISPLAY "$program_path" --version >/dev/full 2>/dev/null; then
    fail "$program --version reported success although its answer could not be written"
  fi
}

check_entry() {
  local root=$1 version=$2 entry=$1/usr/share/applications/$application_id.desktop
  [ -f "$entry" ] || fail "no desktop entry $entry"
  local exec
  exec=$(desktop_value "$entry" Exec)
  [ "$exec" = "$program" ] && [ -x "$root/usr/bin/$exec" ] || fail "Exec=$exec is not the installed $program"
  [ "$(desktop_value "$entry" StartupWMClass)" = "$application_id" ] || fail "StartupWMClass is not $application_id"
  [ "$(desktop_value "$entry" Icon)" = "$application_id" ] || fail "Icon is not $application_id"

  local icon sizes=()
  for icon in "$root"/usr/share/icons/hicolor/*/apps/"$application_id".png; do
    local folder_size
    folder_size=$(basename "$(dirname "$(dirname "$icon")")")
    [ "$(identify -format '%wx%h' "$icon")" = "$folder_size" ] || fail "$icon is not $folder_size pixels"
    sizes+=("$folder_size")
  done
  [[ " ${sizes[*]} " == *" 48x48 "* && " ${sizes[*]} " == *" 256x256 "* ]] ||
    fail "the icon set lacks 48x48 or 256x256: ${sizes[*]}"

  zcat "$root/usr/share/man/man1/$program.1.gz" | grep -q "^\.TH .*\"$product_name $version\"" ||
    fail "the manual page does not carry $product_name $version"
}

# The class the host gives its window is what the entry's StartupWMClass must name.
check_window_class() {
  local program_path=$1 window class
  start_host "$program_path"
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$host_pid" | head -n1) ||
    fail "$program showed no window"
  class=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)".*/\1/p')
  [ "$class" = "$application_id" ] || fail "$program's window class is '$class', not $application_id"
  stop_host
}

while IFS=$'\t' read -r application_id program product_name; do
  debs=("$build/package/${program}"_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package of $program: ${debs[*]}"
  deb=${debs[0]}
  [ "$(dpkg-deb -f "$deb" Package)" = "$program" ] || fail "$deb is not named $program"
  version=$(dpkg-deb -f "$deb" Version)
  root=$work/$program
  dpkg-deb -x "$deb" "$root"

  check_answers "$root/usr/bin/$program" "$version"
  check_entry "$root" "$version"
  check_window_class "$root/usr/bin/$program"
  dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort > "$work/$program.files"
  echo "PASS: $program $version ($(du -k "$deb" | cut -f1) KB)"
done < "$build/host/editions.tsv"

# Editions install side by side only when no file belongs to two of them.
shared=$(sort "$work"/*.files | uniq -d)
[ -z "$shared" ] || fail "files in more than one package: $shared"
echo "PASS: the editions share no installed file"
