#!/usr/bin/python3
"""Simulated hits a second on the offline page in headless Chromium against the native build, in
one run, and the time from the page's load to its being ready to resolve a hit.
Usage: bench/page_against_native.py build/web/index.html build/release/skada [HITS]"""
import pathlib
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / 'web' / 'tests'))
page_file, native, hits = sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 2000000
sys.argv = sys.argv[:3]
import page_test  # noqa: E402  (reads the page and the native build from the command line)

ANSWERS = {'damageType': 1, 'lethal': 1, 'location': 1, 'armour': 2, 'damage': 25, 'aimPoints': 1,
           'quickAttack': 1, 'strength': 12, 'toughness': 10}
LINES = ''.join(f'{ANSWERS[k]}\n' for k in ANSWERS)

driver = page_test.browser(mobile=False)
try:
    page = page_test.Page(driver)
    page.open()
    ready = driver.execute_script("return window.skadaReadyAt")
    for _ in range(3):
        page_seconds = driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            const start = performance.now();
            window.skada.simulate(arguments[0], { hits: arguments[1], seed: 1, chunk: 1000000 })
              .then(() => done((performance.now() - start) / 1000));''', ANSWERS, hits)
        start = time.perf_counter()
        subprocess.run([native, '--simulate', str(hits), '--seed', '1', '--json'], input=LINES.encode(),
                       capture_output=True, check=True)
        native_seconds = time.perf_counter() - start
        print(f'{hits} simulated hits: page {hits / page_seconds / 1e6:.2f} M/s, native {hits / native_seconds / 1e6:.2f} M/s,'
              f' page/native {native_seconds / page_seconds:.2f}')
    print(f'ready to resolve {ready:.0f} ms after the start of the load (performance.now())')
finally:
    driver.quit()
