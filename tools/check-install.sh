#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that a desktop finds the program there.
set -euo pipefail
build="$1"
prefix="$build/install-check"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/zentrovia bin/zentrovia-cat; do
  [ -x "$prefix/$f" ] || { echo "missing $f"; exit 1; }
done
desktop="$prefix/share/applications/zentrovia.desktop"
[ -f "$desktop" ] || { echo "missing desktop entry"; exit 1; }
[ -f "$prefix/share/icons/hicolor/scalable/apps/zentrovia.svg" ] || { echo "missing icon"; exit 1; }
grep -q '^Exec=zentrovia' "$desktop"
grep -q '^Categories=Graphics;Photography;' "$desktop"
grep -q '^Name\[de\]=' "$desktop"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop"
fi
"$prefix/bin/zentrovia-cat" --help | grep -q '^usage: zentrovia-cat'
echo "installed: $prefix"
