#!/usr/bin/env python3
"""Makes the one self-contained page: each module and its loader as one classic script (the one
hit's, then the fight's), the WebAssembly gzipped as base64 (the fight's unpacked only when the
fight first opens), the style and the icon inline, so that the file opens from a phone's own
storage with no network. Beside it, for the page served over http(s), the web app
manifest, its icon and the service worker that keeps them offline.
Usage: build_page.py PAGE_DIR PACKAGE_DIR OUTPUT"""
import base64
import gzip
import hashlib
import pathlib
import sys
import urllib.parse

page, package, output = (pathlib.Path(p) for p in sys.argv[1:4])


def classic(text, name):
    """An ES module of the package as a classic script: a worker made from a Blob URL and a page
    opened from file:// both run classic scripts everywhere."""
    replaced = (text.replace("import createSkadaCore from './skada-core.mjs';", "")
                .replace("export class FightRefusal", "class FightRefusal")
                .replace("export async function openFight", "async function openFight")
                .replace("export default createSkadaCore;", "")
                .replace("export default createSkadaFight;", "")
                .replace("export async function loadSkada", "async function loadSkada")
                # Only a base for the name of the .wasm, which is never fetched: its bytes are inline,
                # and a Blob URL's location is no base for a URL.
                .replace("import.meta.url", "'file:///'"))
    for left in ("import ", "export "):
        for line in replaced.splitlines():
            if line.startswith(left):
                sys.exit(f"build_page.py: {name} still has a line '{line}'")
    return replaced


def read(name):
    return (package / name).read_text(encoding="utf-8")


def packed(name):
    """A module's WebAssembly gzipped before base64: SQLite in the fight's makes it most of the
    page, and the browser's own DecompressionStream unpacks it in a few milliseconds."""
    return base64.b64encode(gzip.compress((package / name).read_bytes(), 9, mtime=0)).decode("ascii")


# The fight's part, which skada.mjs imports at the first fight, is the fight's script's.
kFightParts = "const fightParts = () => Promise.all([import('./skada-fight.mjs'), import('./fight.mjs')]);"
one_hit = read("skada.mjs")
if one_hit.count(kFightParts) != 1:
    sys.exit("build_page.py: skada.mjs must import the fight's part once, as fightParts")
one_hit = one_hit.replace(kFightParts, "const fightParts = async () => [{ default: createSkadaFight }, { openFight }];")
unpack = """async function unpackedWasm(base64) {
  const packed = new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))]);
  return new Uint8Array(await new Response(packed.stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer());
}
const wasmBinaryInline = () => unpackedWasm(kSkadaWasmGzip);"""
# The one hit's script, which the odds' worker copies: its module, skada.mjs and its WebAssembly.
bundle = (f"{classic(read('skada-core.mjs'), 'skada-core.mjs')}\n{classic(one_hit, 'skada.mjs')}\n"
          f"const kSkadaWasmGzip = '{packed('skada-core.wasm')}';\n{unpack}\n")
# The fight's script: its module, fight.mjs and its WebAssembly, unpacked at the first fight.
fight_bundle = (f"{classic(read('skada-fight.mjs'), 'skada-fight.mjs')}\n{classic(read('fight.mjs'), 'fight.mjs')}\n"
                f"const kSkadaFightWasmGzip = '{packed('skada-fight.wasm')}';\n"
                "const fightWasmBinaryInline = () => unpackedWasm(kSkadaFightWasmGzip);\n")
if "</script" in bundle + fight_bundle:
    sys.exit("build_page.py: a module's code would end its script element")

icon = urllib.parse.quote((page / "icon.svg").read_text(encoding="utf-8").strip(), safe=" :/=\"'")
html = (page / "index.html").read_text(encoding="utf-8")
for mark, text in (("/*STYLE*/", (page / "page.css").read_text(encoding="utf-8")),
                   ("ICON", "data:image/svg+xml," + icon),
                   ("/*MODULE*/", bundle),
                   ("/*FIGHT_MODULE*/", fight_bundle),
                   ("/*PAGE*/", (page / "page.js").read_text(encoding="utf-8")),
                   ("/*FIGHT_KEEP*/", (page / "fight_keep.js").read_text(encoding="utf-8")),
                   ("/*FIGHT*/", (page / "fight_page.js").read_text(encoding="utf-8"))):
    if html.count(mark) != 1:
        sys.exit(f"build_page.py: index.html must hold {mark} once")
    html = html.replace(mark, text)
output.write_text(html, encoding="utf-8")

# The service worker names its cache after the page it keeps, so a new page is a new worker.
worker = (page / "sw.js").read_text(encoding="utf-8")
if worker.count("/*DIGEST*/") != 1:
    sys.exit("build_page.py: sw.js must hold /*DIGEST*/ once")
digest = hashlib.sha256(html.encode("utf-8")).hexdigest()[:16]
(output.parent / "sw.js").write_text(worker.replace("/*DIGEST*/", digest), encoding="utf-8")
for name in ("manifest.webmanifest", "icon.svg"):
    (output.parent / name).write_bytes((page / name).read_bytes())
