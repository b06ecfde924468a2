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
# Claiming folders would open every folder of a fresh home with the program.
if grep -q '^MimeType=.*inode/directory' "$desktop"; then echo "desktop entry claims folders"; exit 1; fi
[ -f "$prefix/share/zentrovia/zentrovia-hilfe.html" ] || { echo "missing help page"; exit 1; }
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop"
fi
"$prefix/bin/zentrovia-cat" --help | grep -q '^usage: zentrovia-cat'
echo "installed: $prefix"
