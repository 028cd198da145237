#!/usr/bin/env bash
# The package's TypeScript declarations as a caller meets them: the package under node_modules,
# its names as package.json exports them, and the compiler (installed in build/typescript as .ci/run
# does it) in strict mode. A use of every call compiles; each wrong call fails with the error its
# comment names, and nothing else does.
#   types_test.sh PACKAGE_DIR TSC
set -euo pipefail
package_dir=$(cd "$1" && pwd)
tsc=$(realpath "$2")
tests_dir=$(cd "$(dirname "$0")" && pwd)/typescript
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
echo '{"name": "bot", "version": "1.0.0", "private": true, "type": "module"}' >package.json
mkdir node_modules
ln -s "$package_dir" node_modules/skada
cp "$tests_dir/usage.mts" "$tests_dir/wrong.mts" .
check() { "$tsc" --strict --noEmit --target es2022 --module nodenext --moduleResolution nodenext "$@"; }

check usage.mts
if check wrong.mts >wrong.txt; then
  echo "types: the wrong calls compiled"
  exit 1
fi
# Each line with an "error TS" comment, as the compiler names its errors: wrong.mts(LINE,...): error TSnnnn.
grep -n '// error TS' wrong.mts | sed -E 's/^([0-9]+):.*\/\/ error (TS[0-9]+)$/\1 \2/' >expected.txt
sed -nE 's/^wrong\.mts\(([0-9]+),[0-9]+\): error (TS[0-9]+):.*/\1 \2/p' wrong.txt >found.txt
if ! diff expected.txt found.txt; then
  cat wrong.txt
  exit 1
fi
echo "types: the use compiled strictly and each of $(wc -l <expected.txt) wrong calls failed as expected"
