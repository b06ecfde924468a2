#!/bin/sh
# run-scenario.sh ZENTROVIA SCENARIO WORKDIR: runs a scenario in a fresh work directory so
# that files it makes never land in the source tree or leak into the next run.
set -e
rm -rf "$3"
mkdir -p "$3"
# The desktop's thumbnail cache of a scenario is its own, empty one.
export XDG_CACHE_HOME="$3/cache"
# Files an export removes go to a trash of the scenario's own.
export XDG_DATA_HOME="$3/data"
exec "$1" --scenario "$2" --workdir "$3"
