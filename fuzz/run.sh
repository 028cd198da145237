#!/usr/bin/env bash
# Builds the fuzz preset and fuzzes for SECONDS seconds (default 60) in JOBS parallel processes
# (default: one per core): one consultation's typed answers, a fight's file, or both one after the
# other with half the seconds each (the default).
#
#   fuzz/run.sh [SECONDS [JOBS [consultation | fight | both]]]
#
# Each process may use its share of 24 GiB (at most 2 GiB), so the whole run stays within it.
# Fails on any crash, sanitizer report, leak, broken invariant of the harness or input slower
# than the per-input timeout. Whatever a target finds is left in build/fuzz/findings/ (the fight's
# findings named fight-*); the inputs it learns go to build/fuzz/corpus/ and
# build/fuzz/fight_corpus/ (kept between runs), its seeds stay in fuzz/corpus/ and
# fuzz/fight_corpus/. With more than one job the processes share what they learn through that
# directory, their logs go to build/fuzz/logs/ (the fight's to build/fuzz/logs/fight/), and the
# totals of all jobs are printed. With SKADA_FUZZ_KEEP_GOING=1 the run does not stop at a finding:
# it saves each one and goes on to the end (libFuzzer's fork mode, its log fork.log), and then
# fails if it found anything.
set -euo pipefail

usage() { echo "usage: $0 [SECONDS [JOBS [consultation | fight | both]]]" >&2; exit 2; }
seconds="${1:-60}"
jobs="${2:-$(nproc)}"
targets="${3:-both}"
case "$seconds" in '' | *[!0-9]*) usage ;; esac
case "$jobs" in '' | *[!0-9]* | 0) usage ;; esac
case "$targets" in consultation | fight) ;; both) targets="consultation fight" ;; *) usage ;; esac
[ "$#" -le 3 ] || usage

cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

root=$PWD
findings=build/fuzz/findings
rm -rf "$findings"
mkdir -p "$findings"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

memory_mb=$((24 * 1024 / jobs))
[ "$memory_mb" -le 2048 ] || memory_mb=2048
set -- $targets
share=$((seconds / $#))

# fuzz TARGET: runs one target for its share of the seconds; its status.
fuzz() {
  local fuzzer seeds learned logs prefix max_len dict
  case "$1" in
    consultation)
      fuzzer=build/fuzz/fuzz/skada_fuzz_consultation seeds=fuzz/corpus learned=build/fuzz/corpus
      logs=build/fuzz/logs prefix="" max_len=8192 dict=fuzz/skada.dict ;;
    fight)
      # A fight of a few hits in pages of 512 bytes is some 14 KiB.
      fuzzer=build/fuzz/fuzz/skada_fuzz_fight seeds=fuzz/fight_corpus learned=build/fuzz/fight_corpus
      logs=build/fuzz/logs/fight prefix=fight- max_len=32768 dict=fuzz/fight.dict ;;
  esac
  mkdir -p "$learned" "$logs"
  local options=(
    -max_total_time="$share"
    -timeout=10
    -rss_limit_mb="$memory_mb"
    -max_len="$max_len"
    -use_value_profile=1
    -dict="$root/$dict"
    -print_final_stats=1
    -artifact_prefix="$root/$findings/$prefix"
    # Jobs pick up what the others learned once a minute: listing the shared corpus every second
    # (the default) costs a fifth of a job's time once it holds some thousand inputs.
    -reload=60
  )
  local status=0
  if [ -n "${SKADA_FUZZ_KEEP_GOING:-}" ]; then
    # libFuzzer's fork mode: JOBS child processes at a time; a finding is saved and the run goes on.
    rm -f "$logs"/fork.log
    "$fuzzer" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 "${options[@]}" "$learned" "$seeds" \
      >"$logs"/fork.log 2>&1 || status=$?
    grep -E '^#[0-9]+: cov:' "$logs"/fork.log | tail -1 | sed "s/^/fuzz $1: last of the fork mode: /"
  elif [ "$jobs" -eq 1 ]; then
    "$fuzzer" "${options[@]}" "$learned" "$seeds" || status=$?
  else
    # Separate processes that pick up what the others learn from the shared corpus directory;
    # each writes its log, fuzz-N.log, where it runs.
    rm -f "$logs"/fuzz-*.log
    (cd "$logs" && "$root/$fuzzer" -jobs="$jobs" -workers="$jobs" "${options[@]}" "$root/$learned" "$root/$seeds") ||
      status=$?
    grep -h -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$logs"/fuzz-*.log |
      awk -v target="$1" '{ sum[$1] += $2 } END { printf "fuzz %s: %d executions on all jobs, %d a second\n", target, sum["stat::number_of_executed_units:"], sum["stat::average_exec_per_sec:"] }'
    grep -h -o 'cov: [0-9]* ft: [0-9]*' "$logs"/fuzz-*.log | sort -t' ' -k2 -n | tail -1 | sed "s/^/fuzz $1: most coverage of a job: /"
  fi
  return "$status"
}

status=0
for target in "$@"; do
  fuzz "$target" || status=$?
done

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
  echo "fuzz: the fuzzer failed (status $status); findings:" >&2
  ls -l "$findings" >&2
  exit 1
fi
echo "fuzz: no findings in $seconds seconds on $jobs jobs ($*)"
