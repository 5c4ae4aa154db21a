#!/usr/bin/env bash
# Builds the Debian package from a configured build tree, unpacks it into a temporary root, and
# checks what a user installs: the programs run from there, the desktop entry and AppStream data
# validate, and the dependencies are the ones the binaries need.
#   package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Under the most private umask, as a careful user builds: the package's modes must not follow it.
(umask 077; cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/out/kevris_*.deb)
dpkg-deb -x "$deb" "$work/root"

failures=0
expect() {  # expect NAME COMMAND...
  if "${@:2}" >"$work/out.txt" 2>&1; then
    echo "ok   $1"
  else
    echo "FAIL $1"; cat "$work/out.txt"
    failures=$((failures + 1))
  fi
}

usr="$work/root/usr"
expected=$'Edit6\tТребуемая мощность:165,067916255101\nEdit9\t120\nEdit17\t2,54823595718813'
actual=$("$usr/bin/kevris-cli" core --power 100 --frequency 50 --steel-fill 0,95 \
  --copper-fill 0,25 --flux-density 1)
expect "installed kevris-cli computes the worked example" test "$actual" = "$expected"
expect "installed kevris is executable" test -x "$usr/bin/kevris"
expect "desktop entry validates" desktop-file-validate "$usr/share/applications/org.kevris.Kevris.desktop"
expect "AppStream metainfo validates" appstreamcli validate --no-net \
  "$usr/share/metainfo/org.kevris.Kevris.metainfo.xml"
expect "icon, SVG" test -s "$usr/share/icons/hicolor/scalable/apps/kevris.svg"
expect "icon, 32x32 PNG" test -s "$usr/share/icons/hicolor/32x32/apps/kevris.png"
expect "man page" test -s "$usr/share/man/man1/kevris-cli.1"
expect "design files' MIME type" grep -q 'glob pattern="\*.kevris"' \
  "$usr/share/mime/packages/org.kevris.Kevris.xml"
expect "the desktop entry opens design files" grep -q '^MimeType=application/x-kevris-design;' \
  "$usr/share/applications/org.kevris.Kevris.desktop"

private=$(dpkg-deb -c "$deb" | awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" || $1 ~ /^-/ && $1 !~ /^-rw.r..r../')
expect "folders 0755 and files readable by all under umask 077" test -z "$private"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libmpfr6 libqt6widgets6 libqt6gui6 fonts-liberation2 qt6-qpa-plugins; do
  expect "depends on $package" grep -q "\b$package\b" <<<"$depends"
done
exit $((failures > 0))
