#!/bin/sh
# run-scenario-pair.sh ZENTROVIA FIRST.scn SECOND.scn WORKDIR: runs two instances of the
# program at the same time on one fresh work directory; the scenarios take turns through
# files they make and wait for (wait-file). Fails when either run fails.
set -e
rm -rf "$4"
mkdir -p "$4"
export XDG_CACHE_HOME="$4/cache"
export XDG_DATA_HOME="$4/data"
"$1" --scenario "$2" --workdir "$4" > "$4/first.log" 2>&1 &
first=$!
second_rc=0
"$1" --scenario "$3" --workdir "$4" > "$4/second.log" 2>&1 || second_rc=$?
first_rc=0
wait "$first" || first_rc=$?
echo "=== first ($first_rc)"; cat "$4/first.log"
echo "=== second ($second_rc)"; cat "$4/second.log"
[ "$first_rc" -eq 0 ] && [ "$second_rc" -eq 0 ]
