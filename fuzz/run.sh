#!/usr/bin/env bash
# Builds the fuzz preset and fuzzes one consultation for SECONDS seconds (default 60).
#
#   fuzz/run.sh [SECONDS]
#
# Fails on any crash, sanitizer report, leak, broken invariant of the harness or input slower
# than the per-input timeout. Whatever the fuzzer finds is left in build/fuzz/findings/; the
# inputs it learns go to build/fuzz/corpus/ (kept between runs), the seed dialogues stay in
# fuzz/corpus/.
set -euo pipefail

seconds="${1:-60}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac

cd "$(dirname "$0")/.."
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

fuzzer=build/fuzz/fuzz/skada_fuzz_consultation
learned=build/fuzz/corpus
findings=build/fuzz/findings
mkdir -p "$learned"
rm -rf "$findings"
mkdir -p "$findings"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

status=0
"$fuzzer" \
  -max_total_time="$seconds" \
  -timeout=10 \
  -rss_limit_mb=2048 \
  -max_len=8192 \
  -use_value_profile=1 \
  -dict=fuzz/skada.dict \
  -print_final_stats=1 \
  -artifact_prefix="$findings/" \
  "$learned" fuzz/corpus || status=$?

if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
  echo "fuzz: the fuzzer failed (status $status); findings:" >&2
  ls -l "$findings" >&2
  exit 1
fi
echo "fuzz: no findings in $seconds seconds"
