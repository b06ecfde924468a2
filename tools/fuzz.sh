#!/usr/bin/env bash
# fuzz.sh [SECONDS]: fuzzes every target under tests/fuzz for SECONDS each (default 60) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, in build-fuzz/ (clang).
# Inputs found go to build-fuzz/corpus/<target> (seeded from tests/fuzz/corpus, which stays
# untouched); crashes and broken properties to build-fuzz/findings/<target>/.
set -euo pipefail
seconds="${1:-60}"
root="$(cd "$(dirname "$0")/.." && pwd)"
ZENTROVIA_FUZZ=1 SETUP_PACKAGES_ONLY=1 "$root/tools/setup.sh"

out="$root/build-fuzz"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++ -DZENTROVIA_FUZZ=ON >/dev/null
targets=()
for src in "$root"/tests/fuzz/*_fuzz.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
cmake --build "$out" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in "${targets[@]}"; do
  corpus="$out/corpus/$t"
  findings="$out/findings/$t"
  mkdir -p "$corpus" "$findings"
  cp -n "$root/tests/fuzz/corpus/$t"/* "$corpus/" 2>/dev/null || true
  dict=()
  [ -f "$root/tests/fuzz/$t.dict" ] && dict=(-dict="$root/tests/fuzz/$t.dict")
  echo "== $t: $seconds s"
  if ! (cd "$findings" && "$out/$t" "${dict[@]}" -max_total_time="$seconds" -rss_limit_mb=4096 \
          -timeout=20 -print_final_stats=1 "$corpus" 2>"$out/$t.log"); then
    status=1
    echo "   found a failure, see $out/$t.log and $findings"
  fi
  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$out/$t.log" | tail -2 | sed 's/^/   /'
done
exit $status
