#!/usr/bin/env bash
# Installs what is missing, builds and starts Zentrovia.
# ./run.sh [START_DIR]   without START_DIR a demo archive under build/demo is prepared and used.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/tools/setup.sh"
if [ $# -ge 1 ]; then
  start="$1"; shift
else
  start="$root/build/demo"
  "$root/build/zentrovia" --make-demo "$start"
fi
cd "$start"
exec "$root/build/zentrovia" "$@" "$start"
