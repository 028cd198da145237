#!/usr/bin/python3
"""The fight on the offline page in headless Chromium against the native fight: three combatants
and many hits through the page's form give the same file as the console's fight with the same
answers and seed; the fight kept on the device across a reload and across a renderer killed while
it saves; a console fight imported, struck on and exported; a foreign, an empty and a damaged file
refused, the kept fight as it was; the fight's own controls in Swedish, each button looking as it
can act, and no field shown without its question.
Usage: page_fight_test.py PAGE NATIVE_SKADA"""
import base64
import json
import pathlib
import random
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

from page_test import NATIVE as GIVEN_NATIVE, URL, Screenshots, browser, random_dialogue, typed_lines

NATIVE = str(pathlib.Path(GIVEN_NATIVE).resolve())  # also run in the test's folder


def status_json(path):
    done = subprocess.run([NATIVE, f'--fight={path}', '--status', '--json'], capture_output=True, timeout=60)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def hits_of(status):
    return sum(c['hits'] for c in json.loads(status)['combatants'])


def console_fight(path, seed, steps, end=(4,)):
    """The same fight typed into the console: each combatant made where it is first struck, each
    hit's answers the page asked, another hit after each, and `end` after the last."""
    lines, made = [], set()
    for combatant, first, second in steps:
        lines.append(combatant['name'])
        if combatant['name'] not in made:
            made.add(combatant['name'])
            lines += [combatant['strength'], combatant['toughness']]
            stored = combatant['absorption']
            if all(a is None for a in stored):
                lines.append(2)
            else:
                lines += [1, *(-1 if a is None else a for a in stored)]
        lines += typed_lines(first, second)
        lines.append(1)
    lines[-1:] = end
    subprocess.run([NATIVE, f'--fight={path}', f'--seed={seed}'], input=''.join(f'{line}\n' for line in lines).encode(),
                   capture_output=True, check=True, timeout=120)


class FightPage:
    def __init__(self, driver):
        self.driver = driver

    def by(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def text(self, element_id):
        return self.by(element_id).get_attribute('textContent')

    def said(self):
        """The first line of the fight's status: what was saved."""
        return self.text('fightStatus').split('\n')[0]

    def open(self):
        self.driver.get(URL)
        WebDriverWait(self.driver, 60).until(lambda d: self.by('fight').is_displayed())

    def saves(self):
        """How many saves the fight's status line has said were done since the page opened: each
        text it shows after 'Sparar…', as the test's own observer of the line heard them."""
        return self.driver.execute_script("""
          if (window.testSaves === undefined) {
            window.testSaves = 0;
            let saving = false;
            const line = document.getElementById('fightStatus');
            new MutationObserver(() => {
              if (saving && line.textContent !== 'Sparar…') window.testSaves += 1;
              saving = line.textContent === 'Sparar…';
            }).observe(line, { childList: true, characterData: true, subtree: true });
          }
          return window.testSaves;""")

    def wait_saved(self, before):
        WebDriverWait(self.driver, 30).until(lambda d: self.saves() > before or
                                             self.by('fightStatus').get_attribute('role') == 'alert')

    def type(self, element_id, value):
        field = self.by(element_id)
        field.clear()
        field.send_keys(str(value))

    def new_fight(self, seed):
        self.type('seed', seed)
        before = self.saves()
        self.by('fightNew').click()
        if self.by('fightConfirm').is_displayed():
            self.by('fightYes').click()
        self.wait_saved(before)

    def add(self, combatant):
        self.type('combatantName', combatant['name'])
        self.type('combatantStrength', combatant['strength'])
        self.type('combatantToughness', combatant['toughness'])
        for area, absorption in enumerate(combatant['absorption']):
            self.type(f'absorption{area}', '' if absorption is None else absorption)
        before = self.saves()
        self.by('combatantSave').click()
        self.wait_saved(before)

    def strike(self, name, first, second, press=True):
        """A hit on `name` through the two steps (its last button pressed unless not `press`); the
        second step's answers the page asks, which are what the console asks too."""
        Select(self.by('struck')).select_by_visible_text(name)
        for question in ('damageType', 'lethal', 'location', 'area', 'subArea'):
            if question in first:
                Select(self.by(question)).select_by_value(str(first[question]))
        self.by('locate').click()
        WebDriverWait(self.driver, 30).until(lambda d: self.by('step2').is_enabled())
        for asked_not in ('strength', 'toughness'):
            assert not self.by(asked_not).is_displayed(), f'a hit on {name} asks {asked_not}'
        asked = {}
        if self.by('armour').is_displayed():
            asked['armour'] = second['armour']
            Select(self.by('armour')).select_by_value(str(second['armour']))
            if second['armour'] == 1:
                asked['absorption'] = second['absorption']
                self.type('absorption', second['absorption'])
        asked['damage'] = second['damage']
        self.type('damage', second['damage'])
        if second['damage'] <= 0:
            asked.update(diceCount=second['diceCount'], modifier=second['modifier'])
            self.type('diceCount', second['diceCount'])
            self.type('modifier', second['modifier'])
        for question in ('aimPoints', 'quickAttack'):
            asked[question] = second[question]
            Select(self.by(question)).select_by_value(str(second[question]))
        if press:
            before = self.saves()
            self.by('resolve').click()
            self.wait_saved(before)
        return asked

    def kept(self, folder):
        """The fight file as IndexedDB holds it, written to `folder`."""
        text = self.driver.execute_async_script("""const done = arguments[0];
          fightKeep.read().then((bytes) => done(bytes ? btoa(String.fromCharCode(...bytes)) : ''));""")
        path = pathlib.Path(folder) / 'kept.skada'
        path.write_bytes(base64.b64decode(text))
        return path


def second_step(rng):
    _, second = random_dialogue(rng)
    del second['strength'], second['toughness']
    return second


COMBATANTS = [
    {'name': 'Ylva', 'strength': 14, 'toughness': 12, 'absorption': [None] * 7},
    {'name': 'Björn', 'strength': 18, 'toughness': 16, 'absorption': [4, 6, 2, 2, 6, 3, 3]},
    {'name': 'Åsa', 'strength': 9, 'toughness': 11, 'absorption': [None, 5, None, 1, None, 0, None]},
]


class Fight(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.driver = browser(True)
        cls.page = FightPage(cls.driver)
        cls.folder = tempfile.mkdtemp(prefix='skada-page-fight-')
        cls.driver.execute_cdp_cmd('Browser.setDownloadBehavior', {'behavior': 'allow', 'downloadPath': cls.folder})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def fight_of_the_form(self, seed, hits, rng):
        page = self.page
        page.open()
        page.new_fight(seed)
        for combatant in COMBATANTS:
            page.add(combatant)
        steps = []
        for n in range(hits):
            combatant = COMBATANTS[n] if n < 3 else rng.choice(COMBATANTS)
            first, _ = random_dialogue(rng)
            asked = page.strike(combatant['name'], first, second_step(rng))
            self.assertEqual(page.said(), f'Träffen är sparad som träff {n + 1}.')
            steps.append((combatant, first, asked))
        return steps

    def test_a_fight_through_the_form_is_the_consoles_fight(self):
        rng = random.Random(28)
        steps = self.fight_of_the_form(4711, 32, rng)
        # The state on the screen is the console's screen of the last one struck.
        self.assertIn(f'{steps[-1][0]["name"]}: ', self.page.text('fightState'))
        # The copy is downloaded under the fight's name, the console's own file's by default.
        for old in pathlib.Path(self.folder).glob('strid.sqlite*'):
            old.unlink()
        self.page.by('fightExport').click()
        WebDriverWait(self.driver, 30).until(lambda d: (pathlib.Path(self.folder) / 'strid.sqlite').exists())
        exported = pathlib.Path(self.folder) / 'strid.sqlite'
        console = pathlib.Path(self.folder) / 'console.skada'
        console_fight(console, 4711, steps)
        page_status, console_status = status_json(exported), status_json(console)
        self.assertEqual(page_status[0], 0, page_status[2])
        self.assertEqual(page_status, console_status)
        self.assertEqual(hits_of(page_status[1]), 32)

    def test_a_reload_keeps_the_fight(self):
        rng = random.Random(5)
        self.fight_of_the_form(99, 6, rng)
        before = (status_json(self.page.kept(self.folder)), self.page.text('fightList'))
        self.page.open()
        self.assertEqual((status_json(self.page.kept(self.folder)), self.page.text('fightList')), before)
        first, _ = random_dialogue(rng)
        self.page.strike('Åsa', first, second_step(rng))
        self.assertEqual(self.page.said(), 'Träffen är sparad som träff 7.')

    def test_an_undo_after_a_yes_a_change_and_a_removal(self):
        rng = random.Random(13)
        steps = self.fight_of_the_form(21, 5, rng)
        page, name = self.page, steps[-1][0]['name']
        Select(page.by('struck')).select_by_visible_text(name)
        kept = status_json(page.kept(self.folder))
        page.by('fightUndo').click()
        # The console's question, naming the hit it takes back.
        self.assertTrue(page.text('fightQuestion').startswith(f'Ångra träff 5 mot {name}, '), page.text('fightQuestion'))
        Screenshots.assertAccessible(self, self.driver, 'a fight with an undo asked')
        page.by('fightNo').click()
        self.assertEqual(page.said(), 'Ingenting ångrades.')
        self.assertEqual(status_json(page.kept(self.folder)), kept)
        page.by('fightUndo').click()
        saves = page.saves()
        page.by('fightYes').click()
        page.wait_saved(saves)
        self.assertTrue(page.said().startswith(f'Ångrad: träff 5 mot {name}, '), page.said())
        console = pathlib.Path(self.folder) / 'undone.skada'
        console.unlink(missing_ok=True)
        console_fight(console, 21, steps, end=(2, 1, 4))  # an undo, its yes, the end
        self.assertEqual(status_json(page.kept(self.folder)), status_json(console))
        Select(page.by('struck')).select_by_visible_text('Björn')
        page.by('fightRemove').click()
        saves = page.saves()
        page.by('fightYes').click()
        page.wait_saved(saves)
        self.assertEqual(page.said(), 'Björn är borttagen ur striden.')
        expected = json.loads(status_json(console)[1])
        expected['combatants'] = [c for c in expected['combatants'] if c['name'] != 'Björn']
        self.assertEqual(json.loads(status_json(page.kept(self.folder))[1]), expected)
        self.assertNotIn('Björn', page.text('fightList'))
        # A change: Åsa's armour stored on every body area, so that a hit on her no longer asks it.
        Select(page.by('struck')).select_by_visible_text('Åsa')
        page.by('fightChange').click()
        self.assertEqual(page.by('combatantStrength').get_attribute('value'), '9')
        self.assertEqual(page.by('absorption1').get_attribute('value'), '5')
        for area in range(7):
            page.type(f'absorption{area}', 3)
        saves = page.saves()
        page.by('combatantSave').click()
        page.wait_saved(saves)
        self.assertEqual(page.said(), 'Åsa är ändrad.')
        first, _ = random_dialogue(rng)
        asked = page.strike('Åsa', first, second_step(rng))
        self.assertNotIn('armour', asked)
        self.assertEqual(page.said(), 'Träffen är sparad som träff 6.')

    def test_a_killed_renderer_loses_no_saved_hit_and_leaves_none_half(self):
        rng = random.Random(50)
        page = self.page
        page.open()
        page.new_fight(7)
        page.add(COMBATANTS[0])
        stored = 0
        for attempt in range(50):
            # A tab to go on in, opened first, so that the crash follows what the page said at once.
            crashed = self.driver.current_window_handle
            self.driver.switch_to.new_window('tab')
            spare = self.driver.current_window_handle
            self.driver.switch_to.window(crashed)
            first, _ = random_dialogue(rng)
            page.strike('Ylva', first, second_step(rng), press=False)
            # The button pressed and, some milliseconds on (while its transaction is on its way or
            # just done), what the page says read in the page itself, just before the crash.
            said = self.driver.execute_async_script("""const [delay, done] = arguments;
              document.getElementById('resolve').click();
              setTimeout(() => done(document.getElementById('fightStatus').textContent.split('\\n')[0]), delay);""",
                                                    rng.uniform(0, 12))
            announced = said == f'Träffen är sparad som träff {stored + 1}.'
            try:
                self.driver.execute_cdp_cmd('Page.crash', {})
            except Exception:  # the tab answers that it crashed
                pass
            self.driver.switch_to.window(crashed)
            self.driver.close()
            self.driver.switch_to.window(spare)
            page.open()
            code, status, fault = status_json(page.kept(self.folder))
            self.assertEqual(code, 0, f'after the crash of attempt {attempt}: {fault}')
            now = hits_of(status)
            self.assertIn(now, (stored + 1,) if announced else (stored, stored + 1), f'attempt {attempt}')
            stored = now
        self.assertGreater(stored, 0)

    def test_a_console_fight_imported_struck_on_and_exported(self):
        rng = random.Random(3)
        console = pathlib.Path(self.folder) / 'from the console.skada'
        console.unlink(missing_ok=True)
        # Ylva keeps no armour, so each hit asks the whole second step but strength and toughness.
        steps = [(COMBATANTS[0], random_dialogue(rng)[0], second_step(rng)) for _ in range(5)]
        console_fight(console, 11, steps)
        before = hits_of(status_json(console)[1])
        page = self.page
        page.open()
        saves = page.saves()
        page.by('fightImport').send_keys(str(console))
        page.wait_saved(saves)
        self.assertIn('Ylva', page.text('fightList'))
        self.assertEqual(page.by('fightImportChosen').text, 'Vald fil: from the console.skada')
        for _ in range(3):
            first, _ = random_dialogue(rng)
            page.strike('Ylva', first, second_step(rng))
        self.assertEqual(page.said(), f'Träffen är sparad som träff {before + 3}.')
        code, status, fault = status_json(page.kept(self.folder))
        self.assertEqual(code, 0, fault)
        self.assertEqual(hits_of(status), before + 3)
        # The console's hits are the imported file's, whole: its wounds stand in the page's file.
        console_wounds = json.loads(status_json(console)[1])['combatants'][0]['wounds']
        page_wounds = [w for w in json.loads(status)['combatants'][0]['wounds'] if w['hit'] <= before]
        self.assertEqual(page_wounds, console_wounds)

    def test_a_foreign_an_empty_and_a_damaged_file_are_refused(self):
        rng = random.Random(8)
        self.fight_of_the_form(12, 3, rng)
        kept = status_json(self.page.kept(self.folder))
        shown = self.page.text('fightList')
        folder = pathlib.Path(self.folder)
        (folder / 'notes.txt').write_text('Ylva slog först.\n')
        (folder / 'empty.skada').write_bytes(b'')
        damaged = bytearray((self.page.kept(self.folder)).read_bytes())
        damaged[100:110] = b'\xff' * 10
        (folder / 'damaged.skada').write_bytes(damaged)
        for name in ('notes.txt', 'empty.skada', 'damaged.skada'):
            with self.subTest(name):
                # The console's words for the file; an empty file, a new fight to the console, is
                # no fight to import, in the words for a foreign file.
                looked_at = 'notes.txt' if name == 'empty.skada' else name
                console = subprocess.run([NATIVE, f'--fight={looked_at}', '--status'], cwd=folder, capture_output=True)
                self.assertNotEqual(console.returncode, 0)
                words = console.stderr.decode().strip().replace(looked_at, name)
                self.page.by('fightImport').send_keys(str(folder / name))
                WebDriverWait(self.driver, 30).until(lambda d: self.page.text('fightStatus') == words)
                self.assertEqual(self.page.by('fightStatus').get_attribute('role'), 'alert')
                self.assertEqual(self.page.text('fightList'), shown)
                self.assertEqual(status_json(self.page.kept(self.folder)), kept)
                self.page.open()
                self.assertEqual(status_json(self.page.kept(self.folder)), kept)

    def look(self, element_id):
        """How a button is drawn: its background, the style of its edge and its text's colour."""
        return self.driver.execute_script('const s = getComputedStyle(arguments[0]);'
                                          'return [s.backgroundColor, s.borderTopStyle, s.color];', self.page.by(element_id))

    def test_the_fights_controls_speak_swedish_and_each_button_looks_as_it_can_act(self):
        page = self.page
        page.open()
        page.new_fight(3)
        # The browser's own file control (its words are the browser's language) is out of sight;
        # the page's button and its words for the file chosen stand in its place.
        width, height = self.driver.execute_script(
            'const box = arguments[0].getBoundingClientRect(); return [box.width, box.height];', page.by('fightImport'))
        self.assertLessEqual(max(width, height), 1)
        chooser = self.driver.find_element(By.CSS_SELECTOR, 'label.fileButton[for="fightImport"]')
        self.assertEqual((chooser.text, page.by('fightImportChosen').text), ('Välj fil', 'Ingen fil vald.'))
        self.assertGreaterEqual(chooser.size['height'], 44)
        # A keyboard reaches it after the button before it, and its focus shows on the button.
        self.driver.execute_script('arguments[0].focus()', page.by('fightExport'))
        ActionChains(self.driver).send_keys(Keys.TAB).perform()
        self.assertEqual(self.driver.execute_script('return document.activeElement.id'), 'fightImport')
        self.assertEqual(self.driver.execute_script('return getComputedStyle(arguments[0]).outlineStyle', chooser), 'solid')
        # Which of the fight's buttons can act in each state, and each drawn as it can: a disabled
        # one unlike an enabled one, in its colours and its edge.
        buttons = ('fightUndo', 'fightChange', 'fightRemove', 'fightNew', 'fightExport')
        enabled_look = self.look('fightExport')
        disabled_look = self.look('fightUndo')
        self.assertTrue(all(a != b for a, b in zip(enabled_look, disabled_look)), (enabled_look, disabled_look))
        rng = random.Random(61)

        def strike():
            page.strike('Ylva', random_dialogue(rng)[0], second_step(rng))

        def undo():
            page.by('fightUndo').click()
            saves = page.saves()
            page.by('fightYes').click()
            page.wait_saved(saves)

        states = [
            ('no one in the fight', lambda: None, (False, False, False, True, True)),
            ('one just added, not yet struck', lambda: page.add(COMBATANTS[0]), (False, True, True, True, True)),
            ('one struck once', strike, (True, True, True, True, True)),
            ('its one hit undone', undo, (False, True, True, True, True)),
            ('no one chosen', lambda: Select(page.by('struck')).select_by_value('0'), (False, False, False, True, True)),
        ]
        for state, reach, can_act in states:
            with self.subTest(state):
                reach()
                self.assertEqual(tuple(page.by(b).is_enabled() for b in buttons), can_act)
                for button, acts in zip(buttons, can_act):
                    self.assertEqual(self.look(button), enabled_look if acts else disabled_look, button)
        Screenshots.assertAccessible(self, self.driver, 'a fight with its buttons that cannot act')
        # A file chosen is named in the page's words; a new fight has none.
        folder = pathlib.Path(self.folder)
        (folder / 'anteckningar.txt').write_text('Ylva slog först.\n')
        page.by('fightImport').send_keys(str(folder / 'anteckningar.txt'))
        WebDriverWait(self.driver, 30).until(lambda d: page.by('fightStatus').get_attribute('role') == 'alert')
        self.assertEqual(page.by('fightImportChosen').text, 'Vald fil: anteckningar.txt')
        page.new_fight(4)
        self.assertEqual(page.by('fightImportChosen').text, 'Ingen fil vald.')

    def shown_rows(self, fieldset):
        """The questions of a step as the screen shows them: each row's label, in order."""
        return [row.find_element(By.TAG_NAME, 'label').text
                for row in self.driver.find_elements(By.CSS_SELECTOR, f'#{fieldset} .row') if row.is_displayed()]

    def test_no_absorption_field_without_its_question_where_the_fight_keeps_the_armour(self):
        rng = random.Random(41)
        page = self.page
        page.open()
        page.new_fight(17)
        page.add(COMBATANTS[0])  # Ylva keeps no armour: her hit asks it, and is answered yes
        page.add(COMBATANTS[1])  # Björn keeps it on every body area
        first = {'damageType': 2, 'location': 1}
        asked = page.strike('Ylva', first, dict(second_step(rng), armour=1, absorption=4, damage=12))
        self.assertEqual(asked['armour'], 1)
        asked = page.strike('Björn', first, dict(second_step(rng), damage=15), press=False)
        # The damage typed, the rows are the questions the fight asks: no armour, no absorption.
        self.assertNotIn('armour', asked)
        self.assertEqual(self.shown_rows('step2'), ['Skada (0 = slump)', 'Målpunkter', 'Kvickt anfall eller liknande'])
        saves = page.saves()
        page.by('resolve').click()
        page.wait_saved(saves)
        self.assertEqual(page.said(), 'Träffen är sparad som träff 2.')

    def test_a_click_on_a_step_reaches_its_button_whoever_is_struck(self):
        # The steps' buttons strike the fight's combatant through their own handlers: a listener
        # of another script on the page hears each click, where a takeover before the button would
        # keep it from them.
        rng = random.Random(43)
        page = self.page
        page.open()
        page.new_fight(23)
        page.add(COMBATANTS[0])
        self.driver.execute_script("""window.testHeard = [];
          for (const id of ['locate', 'resolve', 'nextHit']) {
            document.getElementById(id).addEventListener('click', () => window.testHeard.push(id));
          }""")
        page.strike('Ylva', {'damageType': 3, 'location': 1}, second_step(rng))
        self.assertEqual(page.said(), 'Träffen är sparad som träff 1.')
        page.by('nextHit').click()
        WebDriverWait(self.driver, 30).until(lambda d: page.by('step2').is_enabled())
        self.assertEqual(self.driver.execute_script('return window.testHeard'), ['locate', 'resolve', 'nextHit'])

    def test_an_absorption_takes_its_minus_from_the_sign_key_and_minus_1_keeps_none(self):
        page = self.page
        page.open()
        page.new_fight(5)

        def sign(area):
            key = self.driver.execute_script('return arguments[0].nextElementSibling', page.by(f'absorption{area}'))
            self.assertEqual(key.get_attribute('textContent'), '±')
            key.click()

        page.type('combatantName', 'Gorm')
        for area, typed in enumerate(['1', '3', '2', '', '0', '7', '2']):
            page.type(f'absorption{area}', typed)
        sign(0)
        sign(1)
        self.assertEqual([page.by(f'absorption{area}').get_attribute('value') for area in (0, 1)], ['-1', '-3'])
        page.by('combatantSave').click()
        # -3 is no absorption the console takes; -1 is its "nothing kept".
        self.assertEqual(page.by('absorption1Fault').text, 'Talet är för litet.')
        self.assertNotIn('Gorm', page.text('fightList'))
        sign(1)
        saves = page.saves()
        page.by('combatantSave').click()
        page.wait_saved(saves)
        self.assertEqual(page.said(), 'Gorm är med i striden.')
        page.by('fightChange').click()
        self.assertEqual([page.by(f'absorption{area}').get_attribute('value') for area in range(7)],
                         ['', '3', '2', '', '0', '7', '2'])

    def test_storage_the_browser_refuses_is_said_in_swedish(self):
        # A browser that refuses the page its storage (a private window, say) faults in its own
        # language; the page says so in its own words, where it can be seen, and a hit still works.
        injected = self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': """
            IDBFactory.prototype.open = function () { throw new DOMException('The operation is insecure.', 'SecurityError'); };"""})
        try:
            self.driver.get(URL)
            status = self.page.by('status')
            WebDriverWait(self.driver, 60).until(lambda d: status.text.startswith('Striden kunde inte öppnas'))
            self.assertEqual(status.text, 'Striden kunde inte öppnas: Webbläsaren låter inte sidan spara på enheten '
                             '(i ett privat fönster, till exempel).')
            self.assertEqual(status.get_attribute('role'), 'alert')
            self.assertFalse(self.page.by('fight').is_displayed())
            self.page.by('locate').click()
            WebDriverWait(self.driver, 30).until(lambda d: self.page.by('step2').is_enabled())
        finally:
            self.driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', {'identifier': injected['identifier']})


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
