#!/usr/bin/env bash
# Builds the fuzz preset and fuzzes one consultation for SECONDS seconds (default 60) in JOBS
# parallel processes (default: one per core).
#
#   fuzz/run.sh [SECONDS [JOBS]]
#
# Each process may use its share of 24 GiB (at most 2 GiB), so the whole run stays within it.
# Fails on any crash, sanitizer report, leak, broken invariant of the harness or input slower
# than the per-input timeout. Whatever the fuzzer finds is left in build/fuzz/findings/; the
# inputs it learns go to build/fuzz/corpus/ (kept between runs), the seed dialogues stay in
# fuzz/corpus/. With more than one job the processes share what they learn through that
# directory, their logs go to build/fuzz/logs/, and the totals of all jobs are printed.
set -euo pipefail

usage() { echo "usage: $0 [SECONDS [JOBS]]" >&2; exit 2; }
seconds="${1:-60}"
jobs="${2:-$(nproc)}"
case "$seconds" in '' | *[!0-9]*) usage ;; esac
case "$jobs" in '' | *[!0-9]* | 0) usage ;; esac
[ "$#" -le 2 ] || usage

cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

fuzzer=build/fuzz/fuzz/skada_fuzz_consultation
learned=build/fuzz/corpus
findings=build/fuzz/findings
logs=build/fuzz/logs
mkdir -p "$learned" "$logs"
rm -rf "$findings"
mkdir -p "$findings"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

memory_mb=$((24 * 1024 / jobs))
[ "$memory_mb" -le 2048 ] || memory_mb=2048
root=$PWD
options=(
  -max_total_time="$seconds"
  -timeout=10
  -rss_limit_mb="$memory_mb"
  -max_len=8192
  -use_value_profile=1
  -dict="$root/fuzz/skada.dict"
  -print_final_stats=1
  -artifact_prefix="$root/$findings/"
  # Jobs pick up what the others learned once a minute: listing the shared corpus every second
  # (the default) costs a fifth of a job's time once it holds some thousand inputs.
  -reload=60
)

status=0
if [ "$jobs" -eq 1 ]; then
  "$fuzzer" "${options[@]}" "$learned" fuzz/corpus || status=$?
else
  # Separate processes that pick up what the others learn from the shared corpus directory;
  # each writes its log, fuzz-N.log, where it runs.
  rm -f "$logs"/fuzz-*.log
  (cd "$logs" && "$root/$fuzzer" -jobs="$jobs" -workers="$jobs" "${options[@]}" "$root/$learned" "$root/fuzz/corpus") ||
    status=$?
  grep -h -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$logs"/fuzz-*.log |
    awk '{ sum[$1] += $2 } END { printf "fuzz: %d executions on all jobs, %d a second\n", sum["stat::number_of_executed_units:"], sum["stat::average_exec_per_sec:"] }'
  grep -h -o 'cov: [0-9]* ft: [0-9]*' "$logs"/fuzz-*.log | sort -t' ' -k2 -n | tail -1 | sed 's/^/fuzz: most coverage of a job: /'
fi

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
  echo "fuzz: the fuzzer failed (status $status); findings:" >&2
  ls -l "$findings" >&2
  exit 1
fi
echo "fuzz: no findings in $seconds seconds on $jobs jobs"
