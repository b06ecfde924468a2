#!/bin/sh
# run-scenario.sh ZENTROVIA SCENARIO WORKDIR: runs a scenario in a fresh work directory so
# that files it makes never land in the source tree or leak into the next run.
set -e
rm -rf "$3"
mkdir -p "$3"
exec "$1" --scenario "$2" --workdir "$3"
