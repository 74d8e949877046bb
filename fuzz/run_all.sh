#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for a while and prints, per fuzzer, the
# executions and coverage of its last status line and whether it stopped on
# a finding; exits with 1 when any fuzzer found something. Usage: fuzz/run_all.sh [build folder] [seconds] [at once] [names...]
# (defaults build-fuzz, 600, 3, every fuzzer). New inputs go to
# <build>/fuzz-work/<name>, logs and findings to <build>/fuzz-logs; the seed
# corpus in <build>/corpus stays as the build wrote it.
set -u
build=${1:-build-fuzz}
seconds=${2:-600}
parallel=${3:-3}
[ $# -gt 3 ] && shift 3 || set --
logs=$build/fuzz-logs
mkdir -p "$logs"
if [ $# -eq 0 ]; then
  set -- $(ls "$build/fuzz" | sed -n 's/^fuzz_//p')
fi

run_one() {
  name=$1
  mkdir -p "$build/fuzz-work/$name" "$logs/$name"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$logs/$name/" "$build/fuzz-work/$name" "$build/corpus/$name" \
    >"$logs/$name.log" 2>&1
  echo $? >"$logs/$name.rc"
}

# A fuzzer that stops early on a finding frees its place at once.
running=0
for name in "$@"; do
  if [ "$running" -ge "$parallel" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
wait

printf '%-20s %12s %8s %8s %s\n' fuzzer executions cov ft result
status=0
for name in "$@"; do
  log=$logs/$name.log
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  cov=$(echo "$last" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
  ft=$(echo "$last" | sed -n 's/.* ft: \([0-9]*\).*/\1/p')
  result=clean
  if [ "$(cat "$logs/$name.rc")" != 0 ]; then
    result="FOUND: $(ls "$logs/$name" | head -n 1) (see $log)"
    status=1
  fi
  printf '%-20s %12s %8s %8s %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $status
