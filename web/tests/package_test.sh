#!/usr/bin/env bash
# The package as a bot would get it: `npm pack` of the package folder makes a tarball, a fresh
# project installs it from its path (offline: no registry), and a script there resolves a hit with
# it, which must be the native build's.
#   package_test.sh PACKAGE_DIR NATIVE_EXECUTABLE
set -euo pipefail
package_dir=$(cd "$1" && pwd)
native=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$package_dir" >/dev/null)
tarball=$(ls "$work"/skada-*.tgz)
mkdir "$work/bot"
cd "$work/bot"
echo '{"name": "bot", "version": "1.0.0", "private": true, "type": "module"}' >package.json
npm install --offline --no-audit --no-fund --silent "$tarball"
cat >bot.mjs <<'SCRIPT'
import { loadSkada } from 'skada';
const skada = await loadSkada();
const hit = skada.resolveHit({ damageType: 2, location: 5, subArea: 15, armour: 2, damage: 12, aimPoints: 1,
                               quickAttack: 1, strength: 12, toughness: 10 }, 7);
process.stdout.write(hit.transcript);
// The fight's module, loaded from the installed package at the first fight.
const fight = await skada.openFight({ seed: 7 });
fight.add({ name: 'Ulf', strength: 12, toughness: 10 });
process.stderr.write(fight.status());
SCRIPT
printf '2\n5\n15\n2\n12\n1\n1\n12\n10\n' | "$native" --seed 7 >native.txt
node bot.mjs >module.txt 2>fight.txt
cmp native.txt module.txt
grep -q Ulf fight.txt
# The fight and its refusal through the names the package exports: a file that is not a fight is
# refused with the refusal a caller can tell by its class, and nothing else of the package is
# reachable by its path.
cat >refusal.mjs <<'SCRIPT'
import { loadSkada } from 'skada';
import { FightRefusal } from 'skada/fight';
const skada = await loadSkada();
const refused = await skada.openFight({ bytes: new TextEncoder().encode('inte en strid'), name: 'lista.txt' }).catch((fault) => fault);
if (!(refused instanceof FightRefusal) || refused.kind !== 'notAFight') throw new Error(`not a FightRefusal: ${refused}`);
process.stdout.write(refused.text);
const hidden = await import('skada/skada-core.mjs').then(() => 'imported', (fault) => fault.code);
if (hidden !== 'ERR_PACKAGE_PATH_NOT_EXPORTED') throw new Error(`skada/skada-core.mjs: ${hidden}`);
SCRIPT
node refusal.mjs >refusal.txt
printf 'skada: lista.txt är ingen strid från skada. Filen lämnas orörd.\n' | diff - refusal.txt
# Where package.json's engines says, require loads the package too (its modules await nothing at
# their top level, which require cannot wait for).
cat >required.cjs <<'SCRIPT'
const { loadSkada } = require('skada');
const { FightRefusal } = require('skada/fight');
loadSkada().then((skada) => skada.openFight({ bytes: new TextEncoder().encode('inte en strid') })).then(
  () => { throw new Error('a text opened as a fight'); },
  (fault) => { if (!(fault instanceof FightRefusal)) throw fault; console.log('required'); });
SCRIPT
if node -e "const [major, minor] = process.versions.node.split('.').map(Number);
             process.exit(major > 22 || (major === 22 && minor >= 12) || (major === 20 && minor >= 19) ? 0 : 1)"; then
  test "$(node required.cjs 2>&1)" = required
fi
# The tarball holds the interface, its declarations, the loaders and the modules, and nothing of the build.
tar -tzf "$tarball" | sort >contents.txt
printf 'package/%s\n' README.md fight.d.mts fight.mjs package.json skada-core.mjs skada-core.wasm skada-fight.mjs \
  skada-fight.wasm skada.d.mts skada.mjs | diff - contents.txt
echo "package: installed from $(basename "$tarball") and gave the native report"
