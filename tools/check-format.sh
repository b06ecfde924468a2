#!/usr/bin/env bash
# Fails when a source file differs from the project's clang-format style.
set -euo pipefail
cf="${1:-clang-format}"
files=$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 2>/dev/null || true)
[ -z "$files" ] && files=$(find src tests bench -name '*.cpp' -o -name '*.h' 2>/dev/null)
# shellcheck disable=SC2086
"$cf" --dry-run --Werror $files
