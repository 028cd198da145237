#!/usr/bin/python3
"""The offline page in headless Chromium against the native build: random dialogues through the
form, own dice answered with a drawn hit's rolls, the odds of 100000 hits, screenshots of a phone
and a desktop, no console errors, and a hit resolved with the network off.
Usage: page_test.py PAGE NATIVE_SKADA"""
import functools
import http.server
import struct
import json
import os
import threading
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
# The accessibility checker, installed from the npm registry at the version of web/tests/axe/ (.ci/run).
AXE = pathlib.Path(os.environ.get('SKADA_AXE', PAGE.parent.parent / 'axe' / 'node_modules' / 'axe-core' / 'axe.min.js'))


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
    if not mobile:  # the window's size holds its frame too: the page itself gets 1280 x 800
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                               {'width': 1280, 'height': 800, 'deviceScaleFactor': 1, 'mobile': False})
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
                # While a roll is asked, no report or odds of before stand as if they were this hit's.
                self.assertTrue(not self.by('result').is_displayed() and not self.by('odds').is_displayed(),
                                'an old report or odds shown while a roll is asked')
                # At the bottom of the screen, where the thumb is.
                self.assertTrue(self.driver.execute_script(
                    "return Math.abs(document.getElementById('rollBox').getBoundingClientRect().bottom - innerHeight) < 1"),
                    'the roll box is not at the bottom of the screen')
                asked.append(self.by('rollPrompt').get_attribute('textContent'))
                self.type('roll', rolls[len(asked) - 1])
                self.by('giveRoll').click()
            else:
                time.sleep(0.01)
        self.asked_before += len(asked)
        return asked

    def visible_odds(self):
        """The odds' text as the page shows it."""
        return self.driver.execute_script("return document.getElementById('oddsText').innerText")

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


def summary_of(transcript):
    """The summary of a simulation, after its questions."""
    return transcript[transcript.index('Utfall av '):]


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

    def test_the_forms_menus_read_as_before(self):
        menus = {
            'damageType': [('1', 'Huggskada'), ('2', 'Krossskada'), ('3', 'Stickskada')],
            'lethal': [('1', 'Nej'), ('2', 'Ja')],
            'location': [('1', 'Slumpa normalt'), ('2', 'Slumpa högt'), ('3', 'Slumpa lågt'), ('4', 'Välj träffområde'),
                         ('5', 'Välj delområde')],
            'area': [('1', 'Huvud'), ('2', 'Vänster arm'), ('3', 'Höger arm'), ('4', 'Bröstkorg'), ('5', 'Buk'),
                     ('6', 'Vänster ben'), ('7', 'Höger ben')],
            'armour': [('2', 'Nej'), ('1', 'Ja')],
            'aimPoints': [('1', 'Utan målpunkter'), ('2', 'Med målpunkter')],
            'quickAttack': [('1', 'Nej'), ('2', 'Ja')],
        }
        for field, options in menus.items():
            shown = [(option.get_attribute('value'), option.get_attribute('textContent'))
                     for option in Select(self.page.by(field)).options]
            self.assertEqual(shown, options, field)
        sub_areas = [option.get_attribute('textContent') for option in Select(self.page.by('subArea')).options]
        self.assertEqual((len(sub_areas), sub_areas[0], sub_areas[14], sub_areas[25]), (26, 'Ansikte', 'Mage', 'Höger fot'))
        self.assertEqual(self.page.by('armourQuestion').get_attribute('textContent'), 'Finns det någon rustning på området?')

    def test_random_dialogues_through_the_form_give_the_native_report(self):
        rng = random.Random(19)
        for case in range(200):
            first, second = random_dialogue(rng)
            seed = rng.randint(0, 4294967295)
            self.page.fill_first(first, seed)
            self.page.fill_second(second)
            record = json.loads(native(typed_lines(first, second), '--seed', str(seed), '--json'))
            name = (record['subArea'] or {'name': 'FEL!!!!!!!'})['name']
            self.assertEqual(self.page.by('armourQuestion').text, f'Finns det någon rustning på område {name}?')
            self.page.by('resolve').click()
            self.page.wait_status('Träffen är slagen.')
            expected = report_of(native(typed_lines(first, second), '--seed', str(seed)))
            shown = self.driver.execute_script("return document.getElementById('report').textContent")
            self.assertEqual(shown, expected, f'case {case}: seed {seed}, {first}, {second}')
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
                    self.assertIn(f"{severing['part']['name']} är av.", facts, f'case {case}')
            knockback = record['knockback']
            if knockback and knockback['kind'] != 'none':
                words = {'thrown': 'flyger bak', 'pushed': 'knuffas tillbaka'}[knockback['kind']]
                self.assertIn(f"Försvararen {words} {knockback['metres']}m.", facts, f'case {case}')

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
            # The drawn report, once the prompts of the rolls asked during it are taken out, each
            # with its roll typed after it and a line break, as a terminal shows them.
            drawn = report_of(native(lines, '--seed', str(seed)))
            for prompt, roll in zip(asked, rolls[len(location_rolls):]):
                if prompt.endswith(' för skadan: '):
                    continue  # asked with the questions, before the report
                self.assertIn(f'{prompt}{roll}\n', shown, f'case {case}')
                shown = shown.replace(f'{prompt}{roll}\n', '', 1)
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
        self.page.wait_status(f'Utfallet av 100000 träffar, startvärde {seed}.')
        expected = json.loads(native(typed_lines(first, second), '--simulate', '100000', '--seed', str(seed), '--json'))
        shown = json.loads(self.driver.execute_script("return document.getElementById('oddsRecord').textContent"))
        self.assertEqual(shown, expected)
        self.assertEqual(self.page.visible_odds(), summary_of(native(typed_lines(first, second), '--simulate', '100000',
                                                                     '--seed', str(seed))))

    def test_the_odds_round_as_the_console_does(self):
        # 585 and 315 of 10000 hits: 5.85 % and 3.15 %, exact halves that round up.
        first = {'damageType': 1, 'lethal': 2, 'location': 2}
        second = {'armour': 2, 'damage': 0, 'diceCount': 7, 'modifier': 6, 'aimPoints': 1, 'quickAttack': 1,
                  'strength': 17, 'toughness': 20}
        self.page.fill_first(first, 1135289596)
        self.page.fill_second(second)
        self.page.type('hits', 10000)
        self.page.by('simulate').click()
        self.page.wait_status('Utfallet av 10000 träffar, startvärde 1135289596.')
        shown = self.page.visible_odds()
        self.assertEqual(shown, summary_of(native(typed_lines(first, second), '--simulate', '10000', '--seed',
                                                  '1135289596')))
        self.assertIn('\n    5,9 %  Öra: Hör -1.\n', shown)
        self.assertIn('\n    3,2 %  Näsan: Per -1.\n', shown)
        # The pictures' bars round the same, in the summary's words.
        bars = [(item.find_element(By.CLASS_NAME, 'what').text, item.find_element(By.CLASS_NAME, 'share').text)
                for item in self.driver.find_elements(By.CSS_SELECTOR, '#oddsPictures .bars li')]
        for bar in [('Öra: Hör -1.', '5,9 %'), ('Benpipa: bröts i', '12,1 %'), ('Benpipa: prövades i', '37,1 %'),
                    ('Något höggs av', '14,0 %'), ('Flyger bak', '19,6 %'), ('Knuffas tillbaka', '80,1 %')]:
            self.assertIn(bar, bars)
        # A table of exact halves, through the share of a count of the module the page loaded.
        for part, whole, text in [(585, 10000, '5,9 %'), (315, 10000, '3,2 %'), (1, 2000, '0,1 %'), (1, 16, '6,3 %'),
                                  (3, 16, '18,8 %'), (5, 16, '31,3 %'), (1, 32, '3,1 %'), (2, 3, '66,7 %'),
                                  (0, 9, '0,0 %'), (9, 9, '100,0 %')]:
            self.assertEqual(self.driver.execute_async_script(
                'const [part, whole, done] = arguments;'
                'skadaHitForm.ready.then((skada) => done(skada.share(part, whole)));', part, whole), text,
                f'{part} of {whole}')

    def test_each_hit_draws_on_from_the_last_and_its_seed_replays_it(self):
        first = {'damageType': 1, 'lethal': 2, 'location': 1}
        second = {'armour': 2, 'damage': 0, 'diceCount': 4, 'modifier': 2, 'aimPoints': 1, 'quickAttack': 1,
                  'strength': 12, 'toughness': 10}
        self.page.fill_first(first, 2024)
        self.page.fill_second(second)
        shown = []
        for hit in range(3):
            if hit:
                self.page.by('nextHit').click()  # the same answers again: the first step's button in the report
                WebDriverWait(self.driver, 30).until(lambda d: self.page.by('step2').is_enabled())
                # Up to the armour question of the new sub-area, in view.
                self.assertTrue(self.driver.execute_script(
                    "const box = document.getElementById('armourQuestion').getBoundingClientRect();"
                    'return box.top >= 0 && box.bottom <= innerHeight'), f'hit {hit}')
            self.page.by('resolve').click()
            self.page.wait_status('Träffen är slagen.')
            seed = self.page.by('seed').get_attribute('value')
            report = self.page.by('report').get_attribute('textContent')
            self.assertEqual(report, report_of(native(typed_lines(first, second), '--seed', seed)), f'hit {hit}')
            shown.append((seed, report))
        self.assertEqual(shown[0][0], '2024')
        self.assertEqual(len({seed for seed, _ in shown}), 3, shown)
        self.assertEqual(len({report for _, report in shown}), 3, shown)
        # A seed typed by hand starts there again.
        self.page.type('seed', 2024)
        self.page.by('locate').click()
        WebDriverWait(self.driver, 30).until(lambda d: self.page.by('step2').is_enabled())
        self.page.by('resolve').click()
        self.page.wait_status('Träffen är slagen.')
        self.assertEqual(self.page.by('report').get_attribute('textContent'), shown[0][1])

    def test_a_fault_stands_beside_its_field_in_words(self):
        self.page.fill_first({'damageType': 2, 'location': 1}, 8)
        self.page.fill_second({'armour': 2, 'damage': 30, 'aimPoints': 1, 'quickAttack': 1, 'strength': 12,
                               'toughness': 10})
        self.page.by('resolve').click()
        self.page.wait_status('Träffen är slagen.')
        self.page.by('nextHit').click()
        WebDriverWait(self.driver, 30).until(lambda d: self.page.by('step2').is_enabled())
        cases = [('strength', 'tolv', 'resolve', 'Skriv ett heltal.'),
                 ('toughness', '2147483648', 'resolve', 'Talet är för stort.'),
                 ('damage', '-2147483649', 'resolve', 'Talet är för litet.'),
                 ('hits', '0', 'simulate', 'Skriv ett antal från 1 till 100\u00a0000\u00a0000.'),
                 ('seed', '4294967296', 'simulate', 'Skriv ett heltal från 0 till 4\u00a0294\u00a0967\u00a0295.')]
        for field, typed, button, words in cases:
            kept = self.page.by(field).get_attribute('value')
            self.page.type(field, typed)
            self.page.by(button).click()
            WebDriverWait(self.driver, 30).until(lambda d: self.page.by('status').text == 'Rätta det markerade fältet.')
            fault = self.page.by(f'{field}Fault')
            self.assertEqual(fault.get_attribute('textContent'), words, field)
            self.assertTrue(fault.is_displayed(), field)
            # Beside its field: in the field's own row, just under it, and what the cursor is in.
            self.assertEqual(self.driver.execute_script('return arguments[0].closest(".row").contains(arguments[1])',
                                                        self.page.by(field), fault), True, field)
            self.assertLess(fault.location['y'] - (self.page.by(field).location['y'] + self.page.by(field).size['height']),
                            40, field)
            self.assertEqual(self.driver.execute_script('return document.activeElement.id'), field)
            self.assertEqual(self.page.by(field).get_attribute('aria-invalid'), 'true', field)
            self.assertFalse(self.page.by('result').is_displayed(), f'{field}: the report of before still stands')
            self.assertFalse(self.page.by('odds').is_displayed(), field)
            self.page.type(field, kept)
            if field == 'seed':
                self.page.by('locate').click()
                WebDriverWait(self.driver, 30).until(lambda d: self.page.by('step2').is_enabled())
        self.page.by('resolve').click()
        self.page.wait_status('Träffen är slagen.')
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, '.fault'), [])

    def test_a_minus_sign_from_the_sign_key_and_a_number_retyped_at_a_tap(self):
        # Every field that takes a negative number has a sign key beside it, whatever the keypad.
        for field in ('absorption', 'damage', 'diceCount', 'modifier', 'strength', 'toughness'):
            self.assertEqual(self.driver.execute_script(
                'return arguments[0].nextElementSibling.textContent', self.page.by(field)), '±', field)
        self.page.fill_first({'damageType': 3, 'location': 1}, 31)
        self.page.fill_second({'armour': 2, 'damage': 0, 'diceCount': 2, 'modifier': 3, 'aimPoints': 1,
                               'quickAttack': 1, 'strength': 12, 'toughness': 10})
        self.driver.execute_script('arguments[0].nextElementSibling.click()', self.page.by('modifier'))
        self.assertEqual(self.page.by('modifier').get_attribute('value'), '-3')
        # A tap on a number selects it, so that the new one replaces it.
        ActionChains(self.driver).move_to_element(self.page.by('strength')).click().send_keys('15').perform()
        self.assertEqual(self.page.by('strength').get_attribute('value'), '15')
        self.page.by('resolve').click()
        self.page.wait_status('Träffen är slagen.')
        self.assertEqual(self.page.by('report').get_attribute('textContent'),
                         report_of(native([3, 1, 2, 0, 2, -3, 1, 1, 15, 10], '--seed', '31')))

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

        keys(Keys.TAB)                                                     # past the one struck: none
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

    def test_the_page_is_one_file_of_at_most_1_mib_that_fetches_nothing(self):
        # With SQLite in the module for the fight.
        self.assertLessEqual(PAGE.stat().st_size, 1024 * 1024)
        self.page.fill_first({'damageType': 1, 'lethal': 1, 'location': 1}, 3)
        self.page.fill_second({'armour': 2, 'damage': 25, 'aimPoints': 1, 'quickAttack': 1, 'strength': 12,
                               'toughness': 10})
        self.page.by('resolve').click()
        self.page.wait_status('Träffen är slagen.')
        self.page.type('hits', 1000)
        self.page.by('simulate').click()
        self.page.wait_status('Utfallet av 1000 träffar, startvärde 3.')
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


class ServedPage(unittest.TestCase):
    """The build folder served over http on 127.0.0.1: the page installs to a home screen, and once
    visited it opens and resolves a hit with the server gone."""

    def test_served_once_the_page_installs_and_works_offline(self):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        handler = functools.partial(Quiet, directory=str(PAGE.parent))
        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        driver = browser(mobile=True)
        try:
            page = Page(driver)
            driver.get(f'http://127.0.0.1:{server.server_address[1]}/{PAGE.name}')
            page.wait_status('Klar.')
            WebDriverWait(driver, 60).until(lambda d: d.execute_script(
                "return navigator.serviceWorker.controller !== null && navigator.serviceWorker.controller.state === 'activated'"))
            manifest = driver.execute_cdp_cmd('Page.getAppManifest', {})
            self.assertEqual(manifest['errors'], [])
            fields = json.loads(manifest['data'])
            self.assertEqual((fields['name'], fields['start_url'], fields['display']), ('skada', 'index.html', 'standalone'))
            self.assertTrue(all(icon['src'] and icon['type'] for icon in fields['icons']), fields['icons'])
            self.assertEqual(driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})['installabilityErrors'], [])
        finally:
            server.shutdown()
            server.server_close()
        try:
            driver.refresh()  # the server is gone
            page.wait_status('Klar.')
            self.assertTrue(driver.execute_script('return navigator.serviceWorker.controller !== null'))
            page.fill_first({'damageType': 2, 'location': 5, 'subArea': 3}, 41)
            page.fill_second({'armour': 2, 'damage': 18, 'aimPoints': 1, 'quickAttack': 1, 'strength': 12,
                              'toughness': 10})
            page.by('resolve').click()
            page.wait_status('Träffen är slagen.')
            self.assertEqual(page.by('report').get_attribute('textContent'),
                             report_of(native([2, 5, 3, 2, 18, 1, 1, 12, 10], '--seed', '41')))
            self.assertEqual(page.errors(), [])
        finally:
            driver.quit()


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


# The texts that stand wider than their box (or their select), each row shown whether its
# question is asked or not.
CUT_OFF = """
const hidden = [...document.querySelectorAll('.row[hidden]')];
for (const row of hidden) row.hidden = false;
const cut = [];
const pen = document.createElement('canvas').getContext('2d');
for (const box of document.querySelectorAll('label, legend, button, h2, p, figcaption, .bars .what, .bars .share')) {
  if (!box.getClientRects().length) continue;
  const text = document.createRange();
  text.selectNodeContents(box);
  const inner = text.getBoundingClientRect(), outer = box.getBoundingClientRect();
  if (box.scrollWidth > box.clientWidth + 1 || inner.left < outer.left - 1 || inner.right > outer.right + 1) {
    cut.push(box.id || box.textContent.trim());
  }
}
for (const select of document.querySelectorAll('select')) {
  if (!select.getClientRects().length) continue;
  const style = getComputedStyle(select);
  pen.font = `${style.fontSize} ${style.fontFamily}`;
  const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 20;  // the arrow
  for (const option of select.options) if (pen.measureText(option.text).width > room) cut.push(`${select.id}: ${option.text}`);
}
for (const row of hidden) row.hidden = true;
return cut;"""

# The texts of the pictures and the odds drawn smaller than 12 px.
SMALL_TEXT = """
const small = [];
for (const text of document.querySelectorAll('svg text')) {
  const size = parseFloat(text.getAttribute('font-size')) * text.getScreenCTM().a;
  if (text.getClientRects().length && !(size >= 12)) small.push(`${text.textContent}: ${size}`);
}
for (const box of document.querySelectorAll('figcaption, .bars li, pre, label, .hint, p')) {
  const size = parseFloat(getComputedStyle(box).fontSize);
  if (box.getClientRects().length && size < 12) small.push(`${box.textContent}: ${size}`);
}
return small;"""


class Screenshots(unittest.TestCase):
    def assertAccessible(self, driver, state):
        """No violation axe-core finds in the page as it stands."""
        if not driver.execute_script('return typeof axe === "object"'):
            self.assertTrue(AXE.is_file(), f'no {AXE}: npm ci --prefix build/axe after copying web/tests/axe/package*.json there')
            driver.execute_script(AXE.read_text(encoding='utf-8'))
        violations = driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            'axe.run(document).then((found) => done(found.violations.map((v) => [v.id, v.nodes.map((n) => n.html)])));')
        self.assertEqual(violations, [], state)

    def inside_view(self, driver, element_id):
        """The element's top and bottom and the viewport's height, in the viewport's pixels."""
        return driver.execute_script(
            'const box = document.getElementById(arguments[0]).getBoundingClientRect();'
            'return [box.top, box.bottom, innerHeight, box.left, box.right];', element_id)

    def check_at(self, driver, width):
        page = Page(driver)
        page.open()
        self.assertLessEqual(driver.execute_script('return document.documentElement.scrollWidth'), width)
        self.assertEqual(driver.execute_script('return innerWidth'), width)
        page.fill_first({'damageType': 1, 'lethal': 1, 'location': 1}, 5)
        page.fill_second({'armour': 2, 'damage': 25, 'aimPoints': 1, 'quickAttack': 1, 'strength': 12,
                          'toughness': 10})
        self.assertEqual(driver.execute_script(CUT_OFF), [], f'cut off at {width} px')
        self.assertAccessible(driver, 'the second step asked')
        if width >= 1280:  # the form at once, its button above the fold
            top, bottom, height, _, _ = self.inside_view(driver, 'resolve')
            self.assertEqual(height, 800)
            self.assertTrue(0 <= top and bottom <= height, (top, bottom))
        page.by('resolve').click()
        page.wait_status('Träffen är slagen.')
        # The report in view and focused, wherever the button was.
        self.assertEqual(driver.execute_script('return document.activeElement.id'), 'report')
        top, bottom, height, left, _ = self.inside_view(driver, 'report')
        self.assertTrue(0 <= top and top + 120 <= height, (top, height))
        if width >= 1280:  # beside the form, whole, with the button still in view
            self.assertTrue(bottom <= height, (bottom, height))
            self.assertLessEqual(self.inside_view(driver, 'hit')[4], left)
            self.assertTrue(0 <= self.inside_view(driver, 'resolve')[0] and self.inside_view(driver, 'resolve')[1] <= 800)
        self.assertAccessible(driver, 'a hit')
        # The body drawing says which side is which: the defender's right on the viewer's left.
        sides = driver.execute_script(
            "return [...document.querySelectorAll('#hitBody text')].map((t) => [t.textContent, t.getBoundingClientRect().x]);")
        self.assertEqual([side for side, _ in sides], ['höger', 'vänster'])
        right_shoulder = driver.find_element(By.CSS_SELECTOR, '#hitBody rect[data-sub-area="5"]')
        self.assertLess(right_shoulder.location['x'], sides[1][1])
        page.type('hits', 20000)
        page.by('simulate').click()
        page.wait_status('Utfallet av 20000 träffar, startvärde 5.')
        self.assertEqual(driver.execute_script(CUT_OFF), [], f'cut off at {width} px')
        self.assertEqual(driver.execute_script(SMALL_TEXT), [], f'small text at {width} px')
        self.assertAccessible(driver, 'the odds')
        # Histograms with ticks, and a long tail gathered into one bar labelled with where it starts.
        ticks = [[text.text for text in svg.find_elements(By.CSS_SELECTOR, 'text[y="138"]')]
                 for svg in driver.find_elements(By.CSS_SELECTOR, '#oddsPictures svg[aria-label="Hur ofta varje värde kom upp"]')]
        self.assertEqual(len(ticks), 3)
        for labels in ticks:
            self.assertGreaterEqual(len(labels), 3, labels)
        self.assertTrue(any(labels[-1].startswith('>') for labels in ticks), ticks)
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
        driver.execute_script('scrollTo(0, 0)')
        driver.save_screenshot(str(PAGE.with_name(f'screenshot-{width}.png')))
        # A fault beside its field, and a roll asked at the bottom of the screen.
        page.type('hits', 'många')
        page.by('simulate').click()
        page.wait_status('Rätta det markerade fältet.')
        self.assertAccessible(driver, 'a fault')
        page.by('ownDice').click()
        page.by('locate').click()
        WebDriverWait(driver, 30).until(lambda d: page.by('rollBox').is_displayed())
        self.assertAccessible(driver, 'a roll asked')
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
