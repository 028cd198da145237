#!/usr/bin/python3
"""The fight on the offline page, measured in headless Chromium (a benchmark, not a test): the
page's size, how soon after navigation a single hit can be struck and the fight is open, how
long a hit takes to be stored on the device, and how long the screen of a fight of 1,000 hits
takes to draw. The fight of 1,000 hits is made by the native program and imported.
Usage: bench/page_fight.py build/web/index.html build/release/skada"""
import pathlib
import random
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / 'web' / 'tests'))
from page_fight_test import COMBATANTS, FightPage, console_fight, second_step  # noqa: E402
from page_test import browser, random_dialogue  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

page_file = pathlib.Path(sys.argv[1])
print(f'page: {page_file.stat().st_size} bytes (at most {1 << 20})')
driver = browser(True)
page = FightPage(driver)
rng = random.Random(1)
try:
    readies, fights = [], []
    for _ in range(10):
        page.open()
        readies.append(driver.execute_script('return window.skadaReadyAt'))
        fights.append(driver.execute_script('return window.skadaFightReadyAt'))
    print(f'ready for a single hit: median {statistics.median(readies):.0f} ms after navigation (at most 300)')
    print(f'the fight open: median {statistics.median(fights):.0f} ms after navigation (at most 500)')

    page.new_fight(5)
    page.add(COMBATANTS[0])
    stored, struck = [], []
    for _ in range(20):
        page.strike('Ylva', random_dialogue(rng)[0], second_step(rng))
        stored.append(driver.execute_script('return window.skadaFightSavedIn'))
        struck.append(driver.execute_script('return window.skadaFightStruckIn'))
    print(f'a hit stored in IndexedDB: median {statistics.median(stored):.1f} ms, most {max(stored):.1f} ms (at most 20)')
    print(f'a hit from its button to saved, drawn and stored: median {statistics.median(struck):.1f} ms, '
          f'most {max(struck):.1f} ms')

    folder = pathlib.Path(tempfile.mkdtemp(prefix='skada-bench-fight-'))
    long_fight = folder / 'long.skada'
    console_fight(long_fight, 3, [(COMBATANTS[0], random_dialogue(rng)[0], second_step(rng)) for _ in range(1000)])
    saves = page.saves()
    page.by('fightImport').send_keys(str(long_fight))
    page.wait_saved(saves)
    drawn = []
    for _ in range(10):
        Select(page.by('struck')).select_by_value('0')
        Select(page.by('struck')).select_by_visible_text('Ylva')
        drawn.append(driver.execute_script('return window.skadaFightDrawnIn'))
    print(f'the screen of a fight of 1000 hits drawn: median {statistics.median(drawn):.1f} ms (at most 100)')
finally:
    driver.quit()
