#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, configure and build.
set -euo pipefail

PACKAGES=(cmake g++ make pkg-config qt6-base-dev libjpeg62-turbo-dev libsimpleini-dev
          googletest libgtest-dev xdg-utils clang-format libexif-dev libexiv2-dev
          qt6-translations-l10n zlib1g-dev libglib2.0-bin python3)
# Only tools/fuzz.sh needs clang and its libFuzzer runtime.
if [ "${ZENTROVIA_FUZZ:-0}" = 1 ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Run as root:"
    echo "  apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

if [ "${SETUP_PACKAGES_ONLY:-0}" = 1 ]; then
  exit 0
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)"
# A checkout copied with its build directory (cp -a, a moved folder) brings a cache that
# names the old source directory, and CMake refuses it: configure that directory anew.
cache="$root/build/CMakeCache.txt"
if [ -f "$cache" ]; then
  configured="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")"
  if [ -z "$configured" ] || [ "$(realpath -m "$configured")" != "$root" ]; then
    echo "build/ was configured for ${configured:-another source directory}; configuring it for $root"
    rm -rf "$cache" "$root/build/CMakeFiles"
  fi
fi
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$(nproc)"
