#!/usr/bin/env bash
# Builds one Debian package per edition of the desktop host from a release build, with the
# system's own tools, and checks them: the desktop entry, the AppStream metadata against the
# installed tree, and lintian. Usage: package.sh [BUILD_DIR] (default build); the packages go to
# BUILD_DIR/package. Editions come from BUILD_DIR/host/editions.tsv, written by CMake.
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(realpath "${1:-build}")
out=$build/package
templates=scripts/package
icon_source=assets/public/icon-512.png
icon_sizes=(16 22 24 32 48 64 128 256 512)
maintainer="The Veyrak developers <packages@veyrak.example>"
architecture=$(dpkg --print-architecture)
# Dates inside the packages (manual page, changelog, release) come from the last commit, not
# from the hour of the build.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
umask 022

editions=$build/host/editions.tsv
[ -s "$editions" ] || { echo "package: $editions is missing: run make cpp first" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/stage"
bash "$templates/write_copyright.sh" > "$out/stage/copyright"

# fill TEMPLATE: the template with this edition's values.
fill() {
  sed -e "s|@APPLICATION_ID@|$application_id|g" -e "s|@PROGRAM@|$program|g" \
      -e "s|@PRODUCT_NAME@|$product_name|g" -e "s|@VERSION@|$version|g" \
      -e "s|@RELEASE_DATE@|$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)|g" "$1"
}

# runtime_depends PROGRAM: its shared-library dependencies, from the packages that hold them. The
# tool reads a source package's control file, and finds the package root by its DEBIAN folder.
runtime_depends() {
  local scratch
  scratch=$(mktemp -d)
  mkdir "$scratch/debian"
  printf 'Source: veyrak\n\nPackage: %s\nArchitecture: any\n' "$package" > "$scratch/debian/control"
  (cd "$scratch" && dpkg-shlibdeps -O "$1") | sed -n 's/^shlibs:Depends=//p'
  rm -rf "$scratch"
}

stage_edition() {
  local root=$out/stage/$package
  local doc=$root/usr/share/doc/$package
  install -D -m 0755 "$binary" "$root/usr/bin/$program"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/$program"

  install -d "$root/usr/share/applications" "$root/usr/share/metainfo" "$root/usr/share/man/man1" "$doc"
  fill "$templates/desktop_entry.in" > "$root/usr/share/applications/$application_id.desktop"
  fill "$templates/metainfo.xml.in" > "$root/usr/share/metainfo/$application_id.metainfo.xml"
  for size in "${icon_sizes[@]}"; do
    install -d "$root/usr/share/icons/hicolor/${size}x$size/apps"
    convert "$icon_source" -resize "${size}x$size" -strip "$root/usr/share/icons/hicolor/${size}x$size/apps/$application_id.png"
  done

  # The manual page is the program's own --help and --version, which need no display.
  help2man --no-info --section=1 --name="desktop client of an on-premise AI workspace" \
    "$root/usr/bin/$program" | gzip -9n > "$root/usr/share/man/man1/$program.1.gz"

  install -m 0644 "$out/stage/copyright" "$doc/copyright"
  {
    printf '%s (%s) unstable; urgency=medium\n\n  * Release %s.\n\n' "$package" "$version" "$version"
    printf ' -- %s  %s\n' "$maintainer" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")"
  } | gzip -9n > "$doc/changelog.gz"

  install -d "$root/DEBIAN"
  local depends
  depends=$(runtime_depends "$root/usr/bin/$program")
  [ -n "$depends" ] || { echo "package: no run-time dependencies found for $program" >&2; exit 1; }
  cat > "$root/DEBIAN/control" <<CONTROL
Package: $package
Version: $version
Architecture: $architecture
Maintainer: $maintainer
Installed-Size: $(du -sk --apparent-size --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends, libgl1-mesa-dri
Section: net
Priority: optional
Description: desktop client of an on-premise AI workspace ($product_name)
 $product_name connects to the AI workspace server that an organisation runs
 on its own network: chat with the server's language models, knowledge
 collections, projects and skills, a viewer for documents and generated
 files, and the administration console for administrators.
CONTROL
  (cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
  chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
}

debs=()
while IFS=$'\t' read -r application_id program product_name; do
  binary=$build/host/$program
  package=$program
  version=$("$binary" --version | awk 'NR == 1 { print $NF }')
  [[ $version =~ ^[0-9][0-9A-Za-z.+~]*$ ]] || { echo "package: $program reports no version" >&2; exit 1; }
  stage_edition
  desktop-file-validate "$out/stage/$package/usr/share/applications/$application_id.desktop"
  appstreamcli validate-tree --no-net "$out/stage/$package"
  deb=$out/${package}_${version}_$architecture.deb
  dpkg-deb --root-owner-group --build "$out/stage/$package" "$deb" >/dev/null
  debs+=("$deb")
done < "$editions"

lintian --fail-on error --display-info "${debs[@]}"
ls -l "${debs[@]}"
