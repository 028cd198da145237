#!/usr/bin/python3
"""Simulated hits a second on the offline page in headless Chromium against the native build, in
one run, round by round: the page's module on the page's own thread, the page's odds button (its
worker, the progress and the pictures included) and `skada --simulate` (its start and its JSON
included). Also the time from the start of the page's load to its being ready to resolve a hit.
Usage: bench/page_against_native.py build/web/index.html build/release/skada [HITS [ROUNDS]]"""
import pathlib
import statistics
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / 'web' / 'tests'))
page_file, native = sys.argv[1], sys.argv[2]
hits = int(sys.argv[3]) if len(sys.argv) > 3 else 4000000
rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 5
sys.argv = sys.argv[:3]
import page_test  # noqa: E402  (reads the page and the native build from the command line)

FIRST = {'damageType': 1, 'lethal': 1, 'location': 1}
SECOND = {'armour': 2, 'damage': 25, 'aimPoints': 1, 'quickAttack': 1, 'strength': 12, 'toughness': 10}
LINES = ''.join(f'{line}\n' for line in page_test.typed_lines(FIRST, SECOND))
SEED = 1

MODULE = '''
const done = arguments[arguments.length - 1];
const start = performance.now();
window.skada.simulate(arguments[0], { hits: arguments[1], seed: arguments[2] })
  .then(() => done((performance.now() - start) / 1000));'''
# From the click to the status the page shows once the pictures are drawn.
BUTTON = '''
const done = arguments[arguments.length - 1];
const status = document.getElementById('status');
const start = performance.now();
new MutationObserver((changes, observer) => {
  if (status.textContent.startsWith('Utfallet av ')) {
    observer.disconnect();
    done((performance.now() - start) / 1000);
  }
}).observe(status, { childList: true, characterData: true, subtree: true });
document.getElementById('simulate').click();'''


def native_seconds():
    start = time.perf_counter()
    subprocess.run([native, '--simulate', str(hits), '--seed', str(SEED), '--json'], input=LINES.encode(),
                   capture_output=True, check=True)
    return time.perf_counter() - start


driver = page_test.browser(mobile=False)
driver.set_script_timeout(600)
try:
    page = page_test.Page(driver)
    page.open()
    ready = driver.execute_script('return window.skadaReadyAt')
    page.fill_first(FIRST, SEED)
    page.fill_second(SECOND)
    page.type('hits', hits)
    rate = lambda seconds: hits / seconds / 1e6  # noqa: E731
    ratios = {'module': [], 'button': []}
    print(f'{hits} simulated hits a round, in millions a second; page/native of the same round:')
    for round_number in range(1, rounds + 1):
        module = driver.execute_async_script(MODULE, {**FIRST, **SECOND}, hits, SEED)
        alone = native_seconds()
        button = driver.execute_async_script(BUTTON)
        ratios['module'].append(alone / module)
        ratios['button'].append(alone / button)
        print(f'round {round_number}: module {rate(module):.2f} ({alone / module:.2f}), odds button {rate(button):.2f}'
              f' ({alone / button:.2f}), native {rate(alone):.2f}')
    for name, values in ratios.items():
        print(f'{name}/native: median {statistics.median(values):.2f}, least {min(values):.2f}, most {max(values):.2f}')
    print(f'ready to resolve {ready:.0f} ms after the start of the load (performance.now())')
    assert page.errors() == [], page.errors()
finally:
    driver.quit()
