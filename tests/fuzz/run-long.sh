#!/usr/bin/env bash
# Runs every fuzzer of the asan build for a long time, a few at once, and prints one line of
# figures per fuzzer (runs, executions, new inputs, crashes). Not part of ./check:
#
#   tests/fuzz/run-long.sh [SECONDS [PARALLEL [FUZZER...]]]    # 600 s, 4 at once, all
#
# What a run finds new goes to build/asan/fuzz-corpus/NAME; crashes to build/asan/fuzz-crashes
# (each one becomes a test with its input and a mend).
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-600}
parallel=${2:-4}
shift $(( $# > 2 ? 2 : $# ))
build=build/asan
fuzzers=("$@")
if [ ${#fuzzers[@]} -eq 0 ]; then
  mapfile -t fuzzers < <(find "$build/tests/fuzz" -maxdepth 1 -type f -name '*Fuzzer' -printf '%f\n' | sort)
fi
logs=$build/fuzz-logs
mkdir -p "$logs" "$build/fuzz-crashes"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
run() {
  local name=$1 start
  mkdir -p "$build/fuzz-corpus/$name"
  start=$(date +%s)
  "$build/tests/fuzz/$name" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-crashes/$name-" "$build/fuzz-corpus/$name" "tests/fuzz/corpus/$name" \
    >"$logs/$name.log" 2>&1 || true
  echo $(( $(date +%s) - start )) >"$logs/$name.seconds"
}
running=0
for name in "${fuzzers[@]}"; do
  run "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
printf '%-22s %8s %12s %10s %8s %8s\n' fuzzer seconds executions exec/s corpus crashes
for name in "${fuzzers[@]}"; do
  log=$logs/$name.log
  stat() { grep -oE "^stat::$1: +[0-9]+" "$log" | grep -oE '[0-9]+$' || echo '?'; }
  crashes=$(find "$build/fuzz-crashes" -name "$name-*" | wc -l)
  corpus=$(find "$build/fuzz-corpus/$name" -type f | wc -l)
  printf '%-22s %8s %12s %10s %8s %8s\n' "$name" "$(cat "$logs/$name.seconds")" "$(stat number_of_executed_units)" \
    "$(stat average_exec_per_sec)" "$corpus" "$crashes"
done
