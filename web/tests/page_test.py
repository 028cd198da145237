#!/usr/bin/python3
"""The offline page in headless Chromium against the native build: random dialogues through the
form, own dice answered with a drawn hit's rolls, the odds of 100000 hits, screenshots of a phone
and a desktop, no console errors, and a hit resolved with the network off.
Usage: page_test.py PAGE NATIVE_SKADA"""
import struct
import json
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE = pathlib.Path(sys.argv[1]).resolve()
NATIVE = sys.argv[2]
URL = PAGE.as_uri()


def browser(mobile):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in ('--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--no-first-run', f'--user-data-dir={tempfile.mkdtemp(prefix="skada-chromium-")}'):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    if mobile:
        options.add_experimental_option('mobileEmulation', {
            'deviceMetrics': {'width': 375, 'height': 812, 'pixelRatio': 2.0}})
    else:
        options.add_argument('--window-size=1280,800')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.set_script_timeout(120)
    return driver


def native(lines, *args):
    done = subprocess.run([NATIVE, *args], input=''.join(f'{line}\n' for line in lines).encode(),
                          capture_output=True, check=True, timeout=120)
    return done.stdout.decode()


def random_dialogue(rng):
    """Answers the page can express, in the console's order of questions."""
    first = {'damageType': rng.randint(1, 3), 'location': rng.randint(1, 5)}
    if first['damageType'] == 1:
        first['lethal'] = rng.randint(1, 2)
    if first['location'] == 4:
        first['area'] = rng.randint(1, 7)
    if first['location'] == 5:
        first['subArea'] = rng.randint(1, 26)
    second = {'armour': rng.randint(1, 2), 'damage': rng.choice([0, rng.randint(-5, 60)])}
    if second['armour'] == 1:
        second['absorption'] = rng.randint(0, 12)
    if second['damage'] <= 0:
        second['diceCount'] = rng.randint(0, 8)
        second['modifier'] = rng.randint(-4, 6)
    second.update(aimPoints=rng.randint(1, 2), quickAttack=rng.randint(1, 2), strength=rng.randint(3, 22),
                  toughness=rng.randint(3, 22))
    return first, second


def typed_lines(first, second):
    order = ['damageType', 'lethal', 'location', 'area', 'subArea', 'armour', 'absorption', 'damage', 'diceCount',
             'modifier', 'aimPoints', 'quickAttack', 'strength', 'toughness']
    answers = {**first, **second}
    return [answers[name] for name in order if name in answers]


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.asked_before = 0

    def assertTrue(self, fact, message):
        if not fact:
            raise AssertionError(message)

    def assertLess(self, a, b, message):
        self.assertTrue(a < b, message)

    def by(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def open(self):
        self.driver.get(URL)
        self.asked_before = 0
        self.wait_status('Klar.')

    def wait_status(self, text):
        WebDriverWait(self.driver, 60).until(lambda d: self.by('status').text == text)

    def type(self, element_id, value):
        field = self.by(element_id)
        field.clear()
        field.send_keys(str(value))

    def fill_first(self, first, seed):
        for name in ('damageType', 'lethal', 'location', 'area', 'subArea'):
            if name in first:
                Select(self.by(name)).select_by_value(str(first[name]))
        if seed is None:
            if not self.by('ownDice').is_selected():
                self.by('ownDice').click()
        else:
            self.type('seed', seed)
        self.by('locate').click()

    def fill_second(self, second):
        WebDriverWait(self.driver, 30).until(lambda d: self.by('step2').is_enabled())
        Select(self.by('armour')).select_by_value(str(second['armour']))
        if 'absorption' in second:
            self.type('absorption', second['absorption'])
        self.type('damage', second['damage'])
        if 'diceCount' in second:
            self.type('diceCount', second['diceCount'])
            self.type('modifier', second['modifier'])
        for name in ('aimPoints', 'quickAttack'):
            Select(self.by(name)).select_by_value(str(second[name]))
        self.type('strength', second['strength'])
        self.type('toughness', second['toughness'])

    def answer_rolls(self, rolls, until):
        """Types each asked roll into the page's roll box, in order, until the status says until."""
        asked, deadline = [], time.monotonic() + 60
        while self.by('status').text != until:
            self.assertTrue(time.monotonic() < deadline, f'no "{until}" after the rolls {asked}')
            box = self.by('rollBox')
            if box.is_displayed() and box.get_attribute('data-asked') != str(self.asked_before + len(asked)):
                self.assertLess(len(asked), len(rolls), f'a roll more asked after {asked}')
                asked.append(self.by('rollPrompt').get_attribute('textContent'))
                self.type('roll', rolls[len(asked) - 1])
                self.by('giveRoll').click()
            else:
                time.sleep(0.01)
        self.asked_before += len(asked)
        return asked

    def errors(self):
        return [entry for entry in self.driver.get_log('browser') if entry['level'] == 'SEVERE']


def rolls_of(record):
    """The rolls a drawn hit made, in the order the console asks them (a drawn 0 is a ten)."""
    rolls = [draw or 10 for draw in (record['location']['areaDraw'], record['location']['subAreaDraw'])
             if draw is not None]
    damage = record['answers']['damage']
    if damage['diceSum'] is not None and damage['diceCount'] > 0:
        rolls.append(damage['diceSum'])
    wounds = record.get('wounds') or {}
    for roll in wounds.get('rolls', []):
        rolls.append(roll['face'])
        if 'teeth' in roll:
            rolls.append(roll['teeth'])
        if roll.get('boneCheck') and roll['boneCheck']['dice'] > 0:
            rolls.append(roll['boneCheck']['sum'])
        if roll.get('organ'):
            rolls.append(roll['organ']['draw'] or 10)
    severing = wounds.get('severing')
    if severing and severing['dice'] > 0:
        rolls.append(severing['sum'])
    return rolls


def report_of(transcript):
    return transcript[transcript.index('Delområde : '):]


class PhonePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = browser(mobile=True)
        cls.page = Page(cls.driver)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.page.open()

    def tearDown(self):
        self.assertEqual(self.page.errors(), [])

    def test_random_dialogues_through_the_form_give_the_native_report(self):
        rng = random.Random(19)
        for case in range(200):
            first, second = random_dialogue(rng)
            seed = rng.randint(0, 4294967295)
            self.page.fill_first(first, seed)
            self.page.fill_second(second)
            self.page.by('resolve').click()
            self.page.wait_status('Träffen är slagen.')
            expected = report_of(native(typed_lines(first, second), '--seed', str(seed)))
            shown = self.driver.execute_script("return document.getElementById('report').textContent")
            self.assertEqual(shown, expected, f'case {case}: seed {seed}, {first}, {second}')
            record = json.loads(native(typed_lines(first, second), '--seed', str(seed), '--json'))
            name = (record['subArea'] or {'name': 'FEL!!!!!!!'})['name']
            self.assertEqual(self.page.by('armourQuestion').text, f'Finns det någon rustning på område {name}?')
            # The view beside the report: the struck box, the tally and what was cut off.
            struck = self.driver.find_elements(By.CSS_SELECTOR, '#hitBody rect.struck')
            self.assertEqual([box.get_attribute('data-sub-area') for box in struck],
                             [str(record['subArea']['number'])] if record['subArea'] else [], f'case {case}')
            facts = self.page.by('hitFacts').get_attribute('textContent')
            wounds = record['wounds']
            if wounds:
                tally = wounds['tally']
                self.assertIn(f"Trauma {tally['trauma']}, Smärta {tally['pain']}, Blödningstakt {tally['bleedRate']}",
                              facts, f'case {case}')
                severing = wounds['severing']
                if severing and severing['severed']:
                    self.assertIn(f"avhugget ({severing['part']['name']})", facts, f'case {case}')

    def test_own_dice_answered_with_a_drawn_hits_rolls_give_that_hit(self):
        rng = random.Random(1919)
        for case in range(12):
            first, second = random_dialogue(rng)
            seed = rng.randint(0, 4294967295)
            lines = typed_lines(first, second)
            drawn_record = json.loads(native(lines, '--seed', str(seed), '--json'))
            rolls = rolls_of(drawn_record)
            self.page.fill_first(first, None)
            location_rolls = rolls[:sum(draw is not None for draw in drawn_record['location'].values())]
            self.page.answer_rolls(location_rolls, f"Träffen landar på {drawn_record['subArea']['name']}.")
            self.page.fill_second(second)
            self.page.by('resolve').click()
            asked = self.page.answer_rolls(rolls[len(location_rolls):], 'Träffen är slagen.')
            self.assertEqual(len(location_rolls) + len(asked), len(rolls), f'case {case}')
            shown = self.driver.execute_script("return document.getElementById('report').textContent")
            # The drawn report, once the prompts of the rolls asked during it are taken out.
            drawn = report_of(native(lines, '--seed', str(seed)))
            for prompt in asked:
                shown = shown.replace(prompt, '', 1)
            self.assertEqual(shown, drawn, f'case {case}: seed {seed}, {first}, {second}')
            self.page.open()

    def test_odds_of_100000_hits_equal_the_native_simulation(self):
        first = {'damageType': 1, 'lethal': 2, 'location': 1}
        second = {'armour': 1, 'absorption': 2, 'damage': 0, 'diceCount': 5, 'modifier': 1, 'aimPoints': 1,
                  'quickAttack': 1, 'strength': 12, 'toughness': 10}
        seed = 4242
        self.page.fill_first(first, seed)
        self.page.fill_second(second)
        self.page.type('hits', 100000)
        self.page.by('simulate').click()
        self.page.wait_status('Oddsen för 100000 träffar.')
        expected = json.loads(native(typed_lines(first, second), '--simulate', '100000', '--seed', str(seed), '--json'))
        shown = json.loads(self.driver.execute_script("return document.getElementById('oddsRecord').textContent"))
        self.assertEqual(shown, expected)

    def test_a_simulation_can_be_cancelled_and_the_page_answers_meanwhile(self):
        self.page.fill_first({'damageType': 2, 'location': 1}, 7)
        self.page.fill_second({'armour': 2, 'damage': 30, 'aimPoints': 1, 'quickAttack': 1, 'strength': 12,
                               'toughness': 10})
        self.page.type('hits', 100000000)
        self.page.by('simulate').click()
        WebDriverWait(self.driver, 30).until(lambda d: float(self.page.by('progress').get_attribute('value')) > 0)
        # The page's own thread is free while the worker counts.
        self.assertEqual(self.driver.execute_script('return 6 * 7'), 42)
        self.page.by('cancel').click()
        WebDriverWait(self.driver, 30).until(lambda d: self.page.by('status').text.startswith('Avbrutet efter '))
        self.assertFalse(self.page.by('progressBox').is_displayed())

    def test_a_hit_with_the_keyboard_alone(self):
        def keys(*typed):
            ActionChains(self.driver).send_keys(*typed).perform()

        def retype(text):  # select the field's text and type over it
            ActionChains(self.driver).key_down(Keys.CONTROL).send_keys('a').key_up(Keys.CONTROL).send_keys(text).perform()

        keys(Keys.TAB, Keys.ARROW_DOWN)                                    # Krossskada
        keys(Keys.TAB, *[Keys.ARROW_DOWN] * 4)                             # Välj delområde
        keys(Keys.TAB, Keys.ARROW_DOWN, Keys.ARROW_DOWN)                   # Hals
        keys(Keys.TAB)
        retype('99')                                                       # the seed
        keys(Keys.TAB, Keys.TAB, Keys.ENTER)                               # past own dice to the button
        self.page.wait_status('Träffen landar på Hals.')
        keys(Keys.ARROW_DOWN)                                              # armour: Ja
        keys(Keys.TAB)
        retype('3')                                                        # absorption
        keys(Keys.TAB)
        retype('0')                                                        # damage: dice follow
        keys(Keys.TAB)
        retype('4')                                                        # dice
        keys(Keys.TAB)
        retype('-1')                                                       # modifier
        keys(Keys.TAB, Keys.ARROW_DOWN, Keys.TAB, Keys.TAB)                # med målpunkter, no quick attack
        retype('13')                                                       # strength
        keys(Keys.TAB)
        retype('9')                                                        # toughness
        keys(Keys.TAB, Keys.ENTER)
        self.page.wait_status('Träffen är slagen.')
        expected = report_of(native([2, 5, 3, 1, 3, 0, 4, -1, 2, 1, 13, 9], '--seed', '99'))
        self.assertEqual(self.page.by('report').get_attribute('textContent'), expected)

    def test_the_page_is_one_file_of_at_most_300_kib_that_fetches_nothing(self):
        self.assertLessEqual(PAGE.stat().st_size, 300 * 1024)
        self.page.fill_first({'damageType': 1, 'lethal': 1, 'location': 1}, 3)
        self.page.fill_second({'armour': 2, 'damage': 25, 'aimPoints': 1, 'quickAttack': 1, 'strength': 12,
                               'toughness': 10})
        self.page.by('resolve').click()
        self.page.wait_status('Träffen är slagen.')
        self.page.type('hits', 1000)
        self.page.by('simulate').click()
        self.page.wait_status('Oddsen för 1000 träffar.')
        fetched = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((entry) => entry.name)")
        self.assertEqual(fetched, [])

    def test_a_hit_resolves_with_the_network_off(self):
        self.driver.set_network_conditions(offline=True, latency=0, download_throughput=0, upload_throughput=0)
        try:
            self.page.open()
            self.page.fill_first({'damageType': 3, 'location': 5, 'subArea': 15}, 99)
            second = {'armour': 2, 'damage': 12, 'aimPoints': 1, 'quickAttack': 1, 'strength': 12, 'toughness': 10}
            self.page.fill_second(second)
            self.page.by('resolve').click()
            self.page.wait_status('Träffen är slagen.')
            expected = report_of(native([3, 5, 15, 2, 12, 1, 1, 12, 10], '--seed', '99'))
            self.assertEqual(self.page.by('report').get_attribute('textContent'), expected)
        finally:
            self.driver.delete_network_conditions()


def colours(png_bytes):
    """The number of distinct colours of a screenshot (8-bit RGB or RGBA PNG, as Chromium writes)."""
    assert png_bytes[:8] == b'\x89PNG\r\n\x1a\n'
    at, data, header = 8, b'', None
    while at < len(png_bytes):
        size = struct.unpack('>I', png_bytes[at:at + 4])[0]
        kind, body = png_bytes[at + 4:at + 8], png_bytes[at + 8:at + 8 + size]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            data += body
        at += 12 + size
    width, height, depth, colour_type, _, _, interlace = header
    assert depth == 8 and colour_type in (2, 6) and interlace == 0
    step = 3 if colour_type == 2 else 4
    raw, stride = zlib.decompress(data), width * step
    previous, seen = bytearray(stride), set()
    for row in range(height):
        kind = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        seen.update(bytes(line[i:i + 3]) for i in range(0, stride, step))
        previous = line
        if len(seen) > 16:
            break
    return len(seen)


class Screenshots(unittest.TestCase):
    def check_at(self, driver, width):
        page = Page(driver)
        page.open()
        self.assertLessEqual(driver.execute_script('return document.documentElement.scrollWidth'), width)
        page.fill_first({'damageType': 1, 'lethal': 1, 'location': 1}, 5)
        page.fill_second({'armour': 2, 'damage': 25, 'aimPoints': 1, 'quickAttack': 1, 'strength': 12,
                          'toughness': 10})
        page.by('resolve').click()
        page.wait_status('Träffen är slagen.')
        page.type('hits', 20000)
        page.by('simulate').click()
        page.wait_status('Oddsen för 20000 träffar.')
        # Nothing shown is wider than the screen.
        self.assertLessEqual(driver.execute_script('return document.documentElement.scrollWidth'),
                             driver.execute_script('return document.documentElement.clientWidth'))
        elements = [page.by('hit'), page.by('report'), page.by('hitBody')] + \
            driver.find_elements(By.CSS_SELECTOR, '#oddsPictures figure')
        self.assertGreaterEqual(len(elements), 7)
        for element in elements:
            driver.execute_script('arguments[0].scrollIntoView()', element)
            self.assertGreater(element.size['width'], 100, element.get_attribute('id'))
            self.assertGreater(element.size['height'], 40, element.get_attribute('id'))
            self.assertLessEqual(element.location['x'] + element.size['width'], width + 1)
            self.assertGreater(colours(element.screenshot_as_png), 2, element.get_attribute('id'))
        self.assertEqual(driver.find_element(By.CSS_SELECTOR, '#hitBody rect.struck').get_attribute('data-sub-area'),
                         str(json.loads(native([1, 1, 1, 2, 25, 1, 1, 12, 10], '--seed', '5', '--json'))['subArea']['number']))
        self.assertEqual(len(driver.find_elements(By.CSS_SELECTOR, '#hitBody rect')), 26)
        driver.save_screenshot(str(PAGE.with_name(f'screenshot-{width}.png')))
        self.assertEqual(page.errors(), [])

    def test_phone(self):
        driver = browser(mobile=True)
        try:
            self.check_at(driver, 375)
        finally:
            driver.quit()

    def test_desktop(self):
        driver = browser(mobile=False)
        try:
            self.check_at(driver, 1280)
        finally:
            driver.quit()


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
