"""The web page in a real browser: headless Chromium, driven as a user drives it.

    TUVEK_WEB_SITE=build/web/site TUVEK_REFERENCE_ROLL=build/default/cli/tuvek-roll \\
    TUVEK_ROLL_TABLES=tests/web/edge-inputs.tsv python3 tests/web/PageTest.py [Class]

TUVEK_REFERENCE_ROLL is the native build's tuvek-roll, whose texts the page must give;
TUVEK_ROLL_TABLES lists tables of rolls (WebPage.read_table), separated by ':';
TUVEK_MAKER_WEB and the other TUVEK_MAKER_* are the build's maker details; TUVEK_AXE is
axe-core's axe.min.js (npm); TUVEK_CMAKE, TUVEK_SERVICE_WORKER (web/service-worker.js),
TUVEK_SERVICE_WORKER_SCRIPT (web/ServiceWorker.cmake) and TUVEK_VERSION write a new build's
service worker as the build does.
"""

import json
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select
from selenium.webdriver.support.wait import WebDriverWait

from WebPage import (FIELDS, LANGUAGE_OF_SEPARATOR, PATIENCE_SECONDS, Page, Site,
                     read_table, reference_outcomes)

SITE = os.environ.get('TUVEK_WEB_SITE', '')
ROLL = os.environ.get('TUVEK_REFERENCE_ROLL', '')
TABLES = [path for path in os.environ.get('TUVEK_ROLL_TABLES', '').split(':') if path]
AXE = os.environ.get('TUVEK_AXE', '')

DEFAULTS = ['200', '20', '0,12', '63', '100']
DEFAULT_RESULTS = ['258,836', '4108,5', '749,0', '43,14']
ZEROS = ['0', '0', '0', '0']
OVERFLOW = 'Floating point overflow.'
NEVER_ENDS_TOOLTIP = ('Tloušťka etikety je vůči průměrům role příliš malá, role by nikdy '
                      'neskončila.')
ENGLISH_NEVER_ENDS_TOOLTIP = ('The label is too thin for the diameters of the roll: the roll '
                              'would never end.')
# The tooltip of the never-ending results in the language that the page shows for a browser
# language.
NEVER_ENDS_TOOLTIP_OF_LANGUAGE = {'cs': NEVER_ENDS_TOOLTIP, 'en-US': ENGLISH_NEVER_ENDS_TOOLTIP}
INFINITY = ['∞', '∞', '∞', '∞']
# About 9e15 passes: hours, unless the engine settles it at once.
LONG_RUN = ['200', '20', '1E-14', '63', '100']

# Every recalculation the page starts, with the five texts it starts from. The page marks the
# results busy and then done within one task: the value that a record set is the old value
# of the record after it, or the attribute as it stands for the last one.
RECORD_RECALCULATIONS = '''
    const fields = %s;
    const results = document.getElementById('Results');
    new MutationObserver((records) => {
        records.forEach((record, i) => {
            const value = i + 1 < records.length ? records[i + 1].oldValue :
                results.getAttribute('aria-busy');
            if (value === 'true') {
                window.tuvekRecord.push(fields.map((id) => document.getElementById(id).value));
            }
        });
    }).observe(results, {attributeFilter: ['aria-busy'], attributeOldValue: true});
''' % FIELDS

# Every message the alert shows.
RECORD_ALERTS = '''
    new MutationObserver(() => {
        const text = document.getElementById('Alert').textContent;
        if (text) {
            window.tuvekRecord.push(text);
        }
    }).observe(document.getElementById('Alert'), {childList: true});
'''


def page_files_of(folder):
    """What the page's service worker keeps: the page's folder itself (the page opens as
    it) and every file in it but the worker."""
    return sorted(['', *(file for file in os.listdir(folder) if file != 'service-worker.js')])


def page_files():
    return page_files_of(SITE)


def with_texts(**changes):
    """The default texts with some changed, by field: with_texts(EditTloustka='0,1')."""
    texts = list(DEFAULTS)
    for field, text in changes.items():
        texts[FIELDS.index(field)] = text
    return texts


class PageTestCase(unittest.TestCase):
    """One browser for the class, in `language`; every test starts from a fresh page."""

    language = 'cs'
    before_scripts = ''

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(os.path.join(SITE, 'index.html')):
            raise AssertionError(f'no page at TUVEK_WEB_SITE={SITE!r}: build the web preset')
        cls.site = Site(SITE).__enter__()
        cls.page = Page(cls.site, cls.language)
        if cls.before_scripts:
            cls.page.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                            {'source': cls.before_scripts})

    @classmethod
    def tearDownClass(cls):
        cls.page.close()
        cls.site.__exit__(None, None, None)

    def setUp(self):
        self.page.open()

    def reference(self, rows, separator=','):
        if not os.access(ROLL, os.X_OK):
            self.fail(f'no tuvek-roll at TUVEK_REFERENCE_ROLL={ROLL!r}: build the default preset')
        return reference_outcomes(ROLL, rows, separator)

    def assertShows(self, texts, results):
        self.assertEqual(self.page.texts(), texts)
        self.assertEqual(self.page.results(), results, f'for {texts}')


class CzechPageTest(PageTestCase):
    """The examples of the roll calculation, typed into the page with a Czech browser."""

    def test_results_of_the_defaults_at_start(self):
        self.assertShows(DEFAULTS, DEFAULT_RESULTS)
        self.assertEqual(self.page.alert(), '')

    def test_typed_examples(self):
        examples = [
            (DEFAULTS, DEFAULT_RESULTS),
            (with_texts(EditTloustka='0,125'), ['248,531', '3944,9', '720,0', '41,42']),
            (with_texts(EditVnejsi='20,24'), ZEROS),
            (with_texts(EditVnejsi='20,5', EditTloustka='0,25'), ['0,063', '1,0', '1,0', '0,01']),
            (with_texts(EditVnejsi='20,48'), ['0,126', '2,0', '2,0', '0,02']),
            (with_texts(EditTloustka='0,1'), ['310,735', '4932,3', '900,0', '51,79']),
            (['100', '40', '0,2', '30', '50'], ['32,767', '1092,2', '149,0', '10,92']),
            (with_texts(EditTloustka='0,0001'),
             ['311017,064', '4936778,8', '899999,0', '51836,18']),
            (with_texts(EditTloustka='0'), ZEROS),
            (with_texts(EditTloustka='-0,12'), ZEROS),
            (with_texts(EditTloustka='-0'), ZEROS),
            (with_texts(EditRoztec='0'), ZEROS),
            (with_texts(EditRoztec='-63'), ZEROS),
            (with_texts(EditRychlost='0'), ZEROS),
            (with_texts(EditRychlost='-100'), ZEROS),
            (with_texts(EditVnejsi=''), ZEROS),
            (with_texts(EditVnitrni=''), ['261,485', '4150,6', '833,0', '43,58']),
            (with_texts(EditVnitrni='0'), ['261,485', '4150,6', '833,0', '43,58']),
            (with_texts(EditVnitrni='-0'), ['261,485', '4150,6', '833,0', '43,58']),
            (with_texts(EditVnitrni='-20'), ['258,878', '4109,2', '916,0', '43,15']),
            (with_texts(EditVnejsi='1', EditVnitrni='-100'),
             ['-65,340', '-1037,1', '420,0', '-10,89']),
            (with_texts(EditVnejsi='-10', EditVnitrni='-20'), ['-1,937', '-30,7', '41,0', '-0,32']),
            (with_texts(EditVnejsi='10'), ZEROS),
            (with_texts(EditVnejsi='20'), ZEROS),
            (with_texts(EditTloustka='0.12'), ZEROS),
            (with_texts(EditVnejsi='abc'), ZEROS),
            (with_texts(EditRychlost='0,001'), ['258,836', '4108,5', '749,0', '4313926,67']),
        ]
        for texts, results in examples:
            with self.subTest(texts=texts):
                for field, text in zip(FIELDS, texts):
                    if self.page.text(field) != text:
                        self.page.type_into(field, text)
                self.assertShows(texts, results)

    def test_every_key_recalculates(self):
        self.page.record(RECORD_RECALCULATIONS)
        self.page.select('EditVnejsi', 0, 3)
        shown = []
        for key in '250':
            self.page.keys(key)
            self.page.wait_for_results()
            shown.append(self.page.results())
        rows = [with_texts(EditVnejsi=text) for text in ['2', '25', '250']]
        self.assertEqual(self.page.recorded(), rows)
        self.assertEqual(shown, self.reference(rows))

    def test_an_overflow_is_an_alert_that_keeps_the_results(self):
        # texts before the last key, the field it is typed into, the key
        cases = [
            (with_texts(EditVnejsi='1E30'), 'EditVnejsi', '9'),
            (with_texts(EditRychlost='1E30'), 'EditRychlost', '9'),
            (['1E308', '-1E308', '1E308', '1', ''], 'EditRychlost', '1'),
        ]
        for texts, field, key in cases:
            with self.subTest(texts=texts, field=field, key=key):
                self.page.set_texts(texts)
                before = self.page.results()
                self.page.element(field).click()
                self.page.keys(Keys.END, key)
                self.page.wait_for_results()
                self.assertEqual(self.page.alert(), OVERFLOW)
                self.assertEqual(self.page.results(), before)
                self.assertEqual([before], self.reference([texts]))
        self.page.set_texts(DEFAULTS)
        self.assertEqual(self.page.alert(), '')
        self.assertEqual(self.page.results(), DEFAULT_RESULTS)

    def test_a_roll_that_never_ends(self):
        self.page.type_into('EditTloustka', '1E-15')
        self.assertEqual(self.page.results(), INFINITY)
        self.assertEqual(self.page.result_titles(), [NEVER_ENDS_TOOLTIP] * 4)
        self.page.type_into('EditTloustka', '0,12')
        self.assertEqual(self.page.results(), DEFAULT_RESULTS)
        self.assertEqual(self.page.result_titles(), [''] * 4)


class PointPageTest(PageTestCase):
    """An English browser: the decimal separator is a full stop, the texts are English."""

    language = 'en-US'

    def test_the_defaults_are_written_with_a_point(self):
        self.assertShows(['200', '20', '0.12', '63', '100'],
                         ['258.836', '4108.5', '749.0', '43.14'])

    def test_a_thickness_typed_with_a_point(self):
        self.page.type_into('EditTloustka', '0.12')
        self.assertEqual(self.page.results(), ['258.836', '4108.5', '749.0', '43.14'])

    def test_a_step_writes_a_point(self):
        # the thickness, the text one step up; "0,12" is no number with a point
        for text, stepped in [('0.12', '0.22'), ('0,12', '0.1')]:
            with self.subTest(text=text):
                self.page.set_texts(['200', '20', text, '63', '100'])
                self.page.click_arrow('EditTloustka', 'up')
                self.assertEqual(self.page.text('EditTloustka'), stepped)

    def test_a_field_typed_into_before_the_core_has_loaded_keeps_its_text(self):
        # A first visit whose WebAssembly the server holds back until the key is typed.
        driver = self.page.driver
        self.page.as_first_visit(True)
        self.site.hold('/tuvek.wasm')
        try:
            driver.execute_script('window.tuvekOldPage = true; location.reload()')
            WebDriverWait(driver, PATIENCE_SECONDS).until(lambda d: d.execute_script(
                'return window.tuvekOldPage === undefined && document.readyState !== "loading"'))
            self.page.element('EditTloustka').click()
            ActionChains(driver).key_down(Keys.CONTROL).send_keys('a').key_up(
                Keys.CONTROL).send_keys('0,5').perform()
            self.assertEqual(self.page.element('Results').get_attribute('aria-busy'), 'true')
        finally:
            self.site.release_all()
            self.page.as_first_visit(False)
        self.page.wait_for_results()
        texts = ['200', '20', '0,5', '63', '100']
        self.assertShows(texts, self.reference([texts], '.')[0])

    def test_the_page_speaks_english(self):
        self.assertEqual(self.page.driver.execute_script('return document.documentElement.lang'),
                         'en')
        # The window's mirror; the planning section has captions of its own after it.
        captions = self.page.driver.execute_script(
            'return [...document.querySelectorAll(".window label, .window dt")].map('
            '(e) => e.textContent)')
        self.assertEqual(captions, [
            'Outer diameter of the roll [mm]', 'Inner diameter of the roll [mm]',
            'Thickness of the label [mm]', 'Pitch of the labels [mm]', 'Print speed [mm/s]',
            'Length of the web [m]', 'Number of labels', 'Number of turns',
            'Time to print [min]'])
        self.assertEqual(self.page.element('PlanningTitle').get_attribute('textContent'),
                         'Planning: how many labels, how big a roll')
        self.page.type_into('EditTloustka', '1E-15')
        self.assertEqual(self.page.result_titles(), [ENGLISH_NEVER_ENDS_TOOLTIP] * 4)


class TableTest(PageTestCase):
    """Tables of rolls: each row's texts set into the page (any length, as a program sets
    them) give the row's texts, and what tuvek-roll of the native build gives."""

    def test_tables(self):
        if not TABLES:
            self.skipTest('no table in TUVEK_ROLL_TABLES')
        pages = {}
        try:
            for path in TABLES:
                rows = read_table(path)
                for separator in sorted({row['separator'] for row in rows}):
                    if separator not in LANGUAGE_OF_SEPARATOR:
                        # The page takes its separator from the browser's language alone.
                        with self.subTest(table=os.path.basename(path), separator=separator):
                            self.skipTest(f'no browser language has the separator {separator!r}')
                        continue
                    if separator not in pages:
                        pages[separator] = Page(self.site, LANGUAGE_OF_SEPARATOR[separator])
                        pages[separator].open()
                    self.check_rows(pages[separator], path,
                                    [row for row in rows if row['separator'] == separator],
                                    NEVER_ENDS_TOOLTIP_OF_LANGUAGE[
                                        LANGUAGE_OF_SEPARATOR[separator]])
        finally:
            for page in pages.values():
                page.close()

    def check_rows(self, page, path, rows, tooltip):
        references = self.reference([row['texts'] for row in rows], rows[0]['separator'])
        for row, reference in zip(rows, references):
            with self.subTest(table=os.path.basename(path), line=row['line'], texts=row['texts']):
                page.set_texts(row['texts'])
                shown = page.outcome()
                self.assertEqual(normalised(shown), normalised(row['expected']))
                self.assertEqual(shown, reference)
                if shown == OVERFLOW:
                    # The results stay those of the row before.
                    self.assertEqual(page.results(), self.last_results)
                else:
                    self.last_results = shown
                    self.assertEqual(page.result_titles(),
                                     [tooltip if shown == INFINITY else ''] * 4)


def normalised(outcome):
    """An error message with or without its full stop."""
    return outcome.rstrip('.') if isinstance(outcome, str) else outcome


class LimitTest(PageTestCase):
    """Six characters at most, typed or pasted; a paste that does not fit inserts the first
    characters of the pasted text that fit, in place of the selection, at the cursor."""

    def test_a_seventh_typed_character_is_refused(self):
        self.page.type_into('EditVnejsi', '1234567')
        self.assertEqual(self.page.text('EditVnejsi'), '123456')

    def test_pasting(self):
        # old text, selection start and end, pasted text, field text
        cases = [
            ('200', 0, 3, '120,500', '120,50'),
            ('100', 0, 3, '1250,50', '1250,5'),
            ('200', 0, 3, '1234567890', '123456'),
            ('200', 0, 3, '5', '5'),
            ('200', 0, 0, '1234', '123200'),
            ('200', 1, 1, '9999', '299900'),
            ('200', 3, 3, '5555', '200555'),
            ('0,12', 2, 3, '345', '0,3452'),
            ('123456', 2, 4, 'abc', '12ab56'),
            ('123456', 0, 0, '9', '123456'),
            ('123456', 6, 6, '9', '123456'),
            ('200', 1, 3, '5,5555', '25,555'),
            ('12', 0, 0, '34512', '345112'),
            ('100', 0, 1, '99900', '999000'),
            ('250', 3, 3, '1250', '250125'),
        ]
        for old, start, end, pasted, expected in cases:
            with self.subTest(old=old, selection=(start, end), pasted=pasted):
                self.page.set_texts(with_texts(EditVnejsi=old))
                self.page.paste('EditVnejsi', pasted, start, end)
                self.assertEqual(self.page.text('EditVnejsi'), expected)
                self.assertEqual([self.page.results()],
                                 self.reference([with_texts(EditVnejsi=expected)]))

    def test_a_longer_text_of_a_step_stays_whole(self):
        self.page.set_texts(with_texts(EditVnejsi='999999'))
        self.page.click_arrow('EditVnejsi', 'up')
        self.assertEqual(self.page.text('EditVnejsi'), '1000000')
        self.page.keys('5')
        self.assertEqual(self.page.text('EditVnejsi'), '1000000')
        self.page.paste('EditVnejsi', '5', 1, 3)
        self.assertEqual(self.page.text('EditVnejsi'), '150000')
        self.assertEqual([self.page.results()],
                         self.reference([with_texts(EditVnejsi='150000')]))


class StepTest(PageTestCase):
    """The step buttons: what a press writes, holding, and errors."""

    def test_steps(self):
        # field, its text, the arrow, the texts that presses write one after another
        cases = [
            ('EditTloustka', '0,12', 'down', ['0,02', '-0,08']),
            ('EditTloustka', '-0,08', 'up', ['0,02']),
            ('EditTloustka', '0,12', 'up',
             ['0,22', '0,32', '0,42', '0,52', '0,62', '0,72', '0,82', '0,92', '1,02', '1,12',
              '1,22', '1,32']),
            ('EditTloustka', '1', 'down',
             ['0,9', '0,8', '0,7', '0,6', '0,5', '0,4', '0,3', '0,2', '0,1', '0', '-0,1']),
            ('EditVnejsi', '', 'up', ['1']),
            ('EditTloustka', '', 'up', ['0,1']),
            ('EditVnejsi', 'abc', 'down', ['-1']),
            ('EditVnejsi', '999999', 'up', ['1000000']),
            ('EditVnejsi', '1E15', 'up', ['1E15']),
            ('EditVnejsi', '1E16', 'up', ['1E16']),
            ('EditVnitrni', '1E15', 'up', ['1E15']),
            ('EditVnitrni', '-0', 'up', ['1']),
            ('EditTloustka', '0,1', 'down', ['0']),
            ('EditVnejsi', ' 2,5E3', 'up', ['2501']),
            ('EditTloustka', '1,50', 'up', ['1,6']),
            ('EditRoztec', '63', 'down', ['62']),
            ('EditRychlost', '100', 'up', ['101']),
        ]
        for field, text, direction, written in cases:
            with self.subTest(field=field, text=text, direction=direction):
                # A thick web keeps rolls of a huge diameter short.
                thick = {'EditTloustka': '1E14'} if 'E1' in text else {}
                self.page.set_texts(with_texts(**thick, **{field: text}))
                shown = []
                for _ in written:
                    self.page.click_arrow(field, direction)
                    shown.append((self.page.text(field), self.page.results()))
                rows = [with_texts(**thick, **{field: step}) for step in written]
                self.assertEqual(shown, list(zip(written, self.reference(rows))))
                self.assertEqual(self.page.alert(), '')

    def test_a_step_gives_the_field_the_focus(self):
        self.page.element('EditVnejsi').click()
        self.page.click_arrow('EditRoztec', 'up')
        self.assertEqual(self.page.focused_id(), 'EditRoztec')

    def test_a_number_beyond_the_double_range_is_not_stepped(self):
        self.page.set_texts(with_texts(EditVnejsi='1E400'))
        self.page.record(RECORD_ALERTS)
        self.page.click_arrow('EditVnejsi', 'up')
        self.assertEqual(self.page.text('EditVnejsi'), '1E400')
        self.assertEqual(self.page.recorded(), [OVERFLOW])
        self.assertEqual(self.page.results(), DEFAULT_RESULTS)

    def test_a_double_click_steps_twice(self):
        self.page.record(RECORD_RECALCULATIONS)
        ActionChains(self.page.driver).double_click(self.page.arrow('EditVnejsi', 'up')).perform()
        self.page.wait_for_results()
        self.assertEqual(self.page.recorded(), [with_texts(EditVnejsi='201'),
                                                with_texts(EditVnejsi='202')])

    def test_a_held_arrow_repeats_until_released(self):
        self.page.record(RECORD_RECALCULATIONS)
        ActionChains(self.page.driver).click_and_hold(self.page.arrow('EditVnejsi', 'up')).pause(
            1.5).release().perform()
        self.page.wait_for_results()
        stepped = [texts[0] for texts in self.page.recorded()]
        self.assertGreaterEqual(len(stepped), 3, 'the press and at least two repetitions')
        self.assertEqual(stepped, [str(201 + i) for i in range(len(stepped))])
        time.sleep(0.5)
        self.assertEqual(len(self.page.recorded()), len(stepped), 'nothing after the release')
        self.assertEqual([self.page.results()],
                         self.reference([with_texts(EditVnejsi=stepped[-1])]))

    def test_a_held_arrow_does_not_repeat_off_it(self):
        self.page.record(RECORD_RECALCULATIONS)
        ActionChains(self.page.driver).click_and_hold(self.page.arrow('EditVnejsi', 'up')).pause(
            0.1).move_to_element(self.page.element('EditVnejsi')).pause(1.5).release().perform()
        self.page.wait_for_results()
        self.assertEqual(self.page.recorded(), [with_texts(EditVnejsi='201')])

    def test_a_held_arrow_repeats_again_back_on_it(self):
        self.page.record(RECORD_RECALCULATIONS)
        arrow = self.page.arrow('EditVnejsi', 'up')
        ActionChains(self.page.driver).click_and_hold(arrow).pause(0.1).move_to_element(
            self.page.element('EditVnejsi')).pause(0.1).move_to_element(arrow).pause(
            1.5).release().perform()
        self.page.wait_for_results()
        stepped = [texts[0] for texts in self.page.recorded()]
        self.assertGreaterEqual(len(stepped), 3, 'the press and at least two repetitions')
        self.assertEqual(stepped, [str(201 + i) for i in range(len(stepped))])

    def test_a_held_arrow_stops_at_an_error(self):
        self.page.set_texts(with_texts(EditTloustka='1E400'))
        self.page.record(RECORD_ALERTS)
        ActionChains(self.page.driver).click_and_hold(
            self.page.arrow('EditTloustka', 'down')).pause(1.5).release().perform()
        self.assertEqual(self.page.recorded(), [OVERFLOW])
        self.assertEqual(self.page.text('EditTloustka'), '1E400')

    def press(self, field, key, times):
        """Presses a key of the step buttons (ArrowUp, PageDown, ...) in a field `times`
        times, as fast as the page takes them."""
        self.page.driver.execute_script('''
            const [field, key, times] = arguments;
            for (let i = 0; i < times; i++) {
                document.getElementById(field).dispatchEvent(
                    new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
            }''', field, key, times)
        self.page.wait_for_results()

    def test_a_step_button_reports_at_most_30000_presses_more_one_way(self):
        # 30000 presses up from 200, and two more that do nothing.
        self.press('EditVnejsi', 'ArrowUp', 30002)
        self.assertEqual(self.page.text('EditVnejsi'), '30200')
        # The arrows and the keys move the same counter; a press down frees one up.
        self.page.click_arrow('EditVnejsi', 'up')
        self.assertEqual(self.page.text('EditVnejsi'), '30200')
        self.page.click_arrow('EditVnejsi', 'down')
        self.assertEqual(self.page.text('EditVnejsi'), '30199')
        self.page.click_arrow('EditVnejsi', 'up', times=2)
        self.assertEqual(self.page.text('EditVnejsi'), '30200')
        # Each step button counts on its own, downwards too.
        self.page.click_arrow('EditVnitrni', 'up')
        self.assertEqual(self.page.text('EditVnitrni'), '21')
        self.press('EditRoztec', 'ArrowDown', 30001)
        self.assertEqual(self.page.text('EditRoztec'), '-29937')
        texts = with_texts(EditVnejsi='30200', EditVnitrni='21', EditRoztec='-29937')
        self.assertEqual([self.page.results()], self.reference([texts]))

    def test_a_press_that_fails_counts(self):
        # Three presses up on "1E400" fail and count: of 29999 more from 1, 29997 step.
        self.page.set_texts(with_texts(EditRychlost='1E400'))
        self.press('EditRychlost', 'PageUp', 3)
        self.assertEqual(self.page.text('EditRychlost'), '1E400')
        self.assertEqual(self.page.alert(), OVERFLOW)
        self.page.set_texts(with_texts(EditRychlost='1'))
        self.press('EditRychlost', 'PageUp', 29999)
        self.assertEqual(self.page.text('EditRychlost'), '29998')


class KeyboardTest(PageTestCase):
    """The page from the keyboard alone."""

    def test_up_down_page_up_and_page_down_step(self):
        cases = [
            ('EditVnejsi', '200', Keys.ARROW_UP, '201'),
            ('EditVnejsi', '200', Keys.ARROW_DOWN, '199'),
            ('EditVnejsi', '200', Keys.PAGE_UP, '201'),
            ('EditVnejsi', '200', Keys.PAGE_DOWN, '199'),
            ('EditTloustka', '0,12', Keys.ARROW_DOWN, '0,02'),
            ('EditTloustka', '0,02', Keys.ARROW_DOWN, '-0,08'),
            ('EditTloustka', '-0,08', Keys.ARROW_UP, '0,02'),
            ('EditTloustka', '0,12', Keys.PAGE_UP, '0,22'),
            ('EditRychlost', 'abc', Keys.ARROW_DOWN, '-1'),
        ]
        for field, text, key, stepped in cases:
            with self.subTest(field=field, text=text, key=key):
                self.page.set_texts(with_texts(**{field: text}))
                self.page.element(field).click()
                self.page.keys(key)
                self.page.wait_for_results()
                self.assertEqual(self.page.text(field), stepped)
                self.assertEqual([self.page.results()],
                                 self.reference([with_texts(**{field: stepped})]))

    def test_an_overflowing_field_is_not_stepped_by_a_key(self):
        self.page.type_into('EditRoztec', '1E400')
        self.page.keys(Keys.ARROW_UP)
        self.assertEqual(self.page.text('EditRoztec'), '1E400')
        self.assertEqual(self.page.alert(), OVERFLOW)

    def test_keys_with_a_modifier_do_not_step(self):
        self.page.element('EditVnejsi').click()
        for modifier in [Keys.SHIFT, Keys.CONTROL, Keys.ALT]:
            for key in [Keys.ARROW_UP, Keys.PAGE_DOWN]:
                ActionChains(self.page.driver).key_down(modifier).send_keys(key).key_up(
                    modifier).perform()
        self.assertEqual(self.page.text('EditVnejsi'), '200')

    def test_tab_runs_through_the_fields_and_the_about_block_but_no_step_button(self):
        self.page.driver.execute_script('document.activeElement.blur()')
        reached = []
        for _ in range(8):
            self.page.keys(Keys.TAB)
            reached.append(self.page.focused_id())
        self.assertEqual(reached[:7], FIELDS + ['LabelNuv', 'Language'])
        self.assertNotIn(reached[7], FIELDS + ['LabelNuv', 'Language'])
        self.assertEqual(self.page.driver.execute_script(
            'return document.querySelectorAll(".updown button:not([tabindex=\\"-1\\"])").length'),
            0)

    def test_tabbing_into_a_field_selects_its_text(self):
        self.page.element('EditVnejsi').click()
        self.page.keys(Keys.TAB)
        self.assertEqual(self.page.selection('EditVnitrni'), [0, 2])
        self.page.keys('3')
        self.page.wait_for_results()
        self.assertEqual(self.page.text('EditVnitrni'), '3')

    def test_the_focus_is_visible(self):
        self.page.driver.execute_script('document.activeElement.blur()')
        for element in FIELDS + ['LabelNuv', 'Language']:
            self.page.keys(Keys.TAB)
            outline = self.page.driver.execute_script(
                'const style = getComputedStyle(document.activeElement);'
                'return [style.outlineStyle, parseFloat(style.outlineWidth)]')
            self.assertEqual(self.page.focused_id(), element)
            self.assertEqual(outline[0], 'solid')
            self.assertGreaterEqual(outline[1], 2)


class AccessibilityTest(PageTestCase):
    """What a screen reader hears: Chromium's accessibility tree."""

    def accessibility_tree(self):
        nodes = self.page.driver.execute_cdp_cmd('Accessibility.getFullAXTree', {})['nodes']
        return [node for node in nodes if not node.get('ignored')]

    def named(self, role):
        return [node.get('name', {}).get('value', '') for node in self.accessibility_tree()
                if node.get('role', {}).get('value') == role]

    @staticmethod
    def property_of(node, name):
        for item in node.get('properties', []):
            if item['name'] == name:
                return item['value'].get('value')
        return None

    def test_fields_are_named_by_their_captions(self):
        self.assertEqual(self.named('textbox'), [
            'Vnější průměr role [mm]', 'Vnitřní průměr role [mm]', 'Tloušťka etikety [mm]',
            'Rozteč etiket [mm]', 'Rychlost tisku [mm/s]'])

    def test_step_buttons_are_named_after_their_fields(self):
        groups = [name for name in self.named('group') if name.startswith('Krok: ')]
        self.assertEqual(groups, ['Krok: ' + caption for caption in self.named('textbox')])
        # The other button is the language's switch.
        self.assertEqual([name for name in self.named('button') if name != 'English'],
                         ['nahoru', 'dolů'] * 5)

    def test_results_are_a_live_region_and_the_overflow_an_alert(self):
        live = [node for node in self.accessibility_tree()
                if self.property_of(node, 'live') == 'polite' and
                self.property_of(node, 'atomic') is True and
                not self.property_of(node, 'busy')]
        self.assertEqual(len(live), 1)
        self.assertIn('Délka pásu [m]', self.named('term'))
        self.assertEqual(len(self.named('alert')), 1)
        self.page.type_into('EditVnejsi', '1E309')
        self.assertEqual(self.page.alert(), OVERFLOW)

    def test_the_never_ending_results_describe_themselves(self):
        self.page.type_into('EditTloustka', '1E-15')
        descriptions = [node.get('description', {}).get('value')
                        for node in self.accessibility_tree()
                        if node.get('role', {}).get('value') == 'definition']
        self.assertEqual(descriptions, [NEVER_ENDS_TOOLTIP] * 4)

    def test_the_about_block_and_the_link(self):
        self.assertEqual(self.named('heading'), ['Tuvek verze 0.8c'])
        address = self.page.element('LabelNuv').find_element('xpath', '..').text.split('\n')
        maker = {detail: os.environ.get(f'TUVEK_MAKER_{detail}') for detail in
                 ['COMPANY', 'STREET', 'CITY', 'PHONE', 'FAX', 'EMAIL', 'WEB']}
        if None in maker.values():
            self.skipTest('the build\'s maker details are not in the environment')
        host = urllib.parse.urlsplit(maker['WEB']).hostname
        self.assertEqual(address, [maker['COMPANY'], maker['STREET'], maker['CITY'],
                                   'tel.: ' + maker['PHONE'], 'fax: ' + maker['FAX'],
                                   maker['EMAIL'], host])
        self.assertEqual(self.named('link'), [host])
        link = self.page.element('LabelNuv')
        self.assertEqual(link.get_dom_attribute('href'), maker['WEB'])
        self.assertEqual(link.get_attribute('target'), '_blank')
        self.assertIn('noopener', link.get_attribute('rel').split())


class LinkTest(PageTestCase):
    """The maker's link: blue, yellow while pressed, a new tab without an opener."""

    def colour(self):
        return self.page.element('LabelNuv').value_of_css_property('color')

    def test_yellow_while_pressed(self):
        blue, yellow = 'rgba(0, 0, 255, 1)', 'rgba(255, 255, 0, 1)'
        self.assertEqual(self.colour(), blue)
        link = self.page.element('LabelNuv')
        ActionChains(self.page.driver).click_and_hold(link).perform()
        self.assertEqual(self.colour(), yellow)
        # Released elsewhere, the press opens nothing.
        ActionChains(self.page.driver).move_to_element(
            self.page.element('EditVnejsi')).release().perform()
        self.assertEqual(self.colour(), blue)
        self.assertEqual(len(self.page.driver.window_handles), 1)

    def test_a_click_opens_a_new_tab_that_cannot_reach_the_page(self):
        # The maker's address lies outside this closed machine: the link is pointed at the
        # page's own folder for the test.
        self.page.driver.execute_script('arguments[0].href = arguments[1]',
                                        self.page.element('LabelNuv'), self.site.url + '#opened')
        driver = self.page.driver
        page_window = driver.current_window_handle
        self.page.element('LabelNuv').click()
        WebDriverWait(driver, PATIENCE_SECONDS).until(lambda d: len(d.window_handles) == 2)
        driver.switch_to.window([w for w in driver.window_handles if w != page_window][0])
        try:
            self.assertIsNone(driver.execute_script('return window.opener'))
        finally:
            driver.close()
            driver.switch_to.window(page_window)


class SafetyTest(PageTestCase):
    """A strict Content-Security-Policy, nothing stored, no network after the start."""

    before_scripts = '''
        window.tuvekViolations = [];
        document.addEventListener('securitypolicyviolation',
            (event) => window.tuvekViolations.push(event.effectiveDirective));
    '''

    def use_the_page(self):
        self.page.type_into('EditTloustka', '0,125')
        self.page.click_arrow('EditVnejsi', 'up')
        self.page.element('EditVnejsi').click()
        self.page.keys(Keys.ARROW_UP)
        self.page.wait_for_results()
        self.page.type_into('EditVnejsi', '1E309')

    def test_the_page_keeps_its_own_policy(self):
        self.use_the_page()
        self.assertEqual(self.page.driver.execute_script('return window.tuvekViolations'), [])

    def test_the_policy_refuses_inline_code(self):
        ran = self.page.driver.execute_script('''
            const script = document.createElement('script');
            script.textContent = 'window.tuvekInline = true;';
            document.body.append(script);
            return window.tuvekInline === true;''')
        self.assertFalse(ran)
        violations = self.page.driver.execute_script('return window.tuvekViolations')
        self.assertIn('script-src-elem', violations)

    def test_nothing_is_stored_but_the_page_s_own_files(self):
        self.use_the_page()
        stored = self.page.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            Promise.all([indexedDB.databases(), navigator.serviceWorker.ready]).then(
                ([databases]) => done([document.cookie, localStorage.length,
                                       sessionStorage.length, databases.length]));''')
        self.assertEqual(stored, ['', 0, 0, 0])
        self.assertEqual(self.page.cached_files(), page_files())
        self.assertEqual(self.page.driver.get_cookies(), [])
        for field in FIELDS:
            self.assertEqual(self.page.element(field).get_attribute('autocomplete'), 'off')

    def test_only_the_page_s_own_files_are_loaded_and_only_at_the_start(self):
        # The service worker has fetched the files for its cache once it is active.
        self.page.driver.execute_async_script(
            'navigator.serviceWorker.ready.then(arguments[arguments.length - 1])')
        files = {'/' + file for file in page_files()} | {'/service-worker.js'}
        self.assertLessEqual(set(self.site.requests), files)
        entries = self.page.driver.execute_script(
            'return performance.getEntriesByType("resource").map((entry) => entry.name)')
        self.assertTrue(all(name.startswith(self.site.url) for name in entries), entries)
        loaded = len(self.site.requests)
        self.use_the_page()
        self.page.set_texts(LONG_RUN, wait=False)
        self.page.type_into('EditTloustka', '0,12')
        # But for the browser's look for a new build: the worker's own file, at any time.
        self.assertEqual(
            [path for path in self.site.requests[loaded:] if path != '/service-worker.js'], [])


    def test_without_its_webassembly_the_page_says_so(self):
        # On a first visit, when the server does not give it.
        driver = self.page.driver
        self.page.as_first_visit(True)
        driver.execute_cdp_cmd('Network.setBlockedURLs', {'urls': ['*/tuvek.wasm']})
        try:
            self.page.open(core=False)
            WebDriverWait(driver, PATIENCE_SECONDS).until(lambda d: self.page.alert())
        finally:
            driver.execute_cdp_cmd('Network.setBlockedURLs', {'urls': []})
            self.page.as_first_visit(False)
        self.assertTrue(self.page.alert().startswith('Výpočet se nepodařilo spustit: '),
                        self.page.alert())
        # The defaults' results come with the page; the step buttons cannot step.
        self.assertEqual(self.page.results(), DEFAULT_RESULTS)
        self.assertEqual(self.page.driver.execute_script(
            'return document.querySelectorAll(".updown [aria-disabled=\'true\']").length'), 10)


class LongRunTest(PageTestCase):
    """The longest rolls hold up no keystroke, and need no server."""

    def test_a_key_after_a_long_run_is_answered(self):
        self.page.set_texts(LONG_RUN, wait=False)
        self.page.type_into('EditTloustka', '0,125')
        self.assertShows(with_texts(EditTloustka='0,125'), ['248,531', '3944,9', '720,0', '41,42'])

    def test_long_runs_need_no_server(self):
        self.site.__exit__(None, None, None)
        try:
            for _ in range(3):
                self.page.set_texts(LONG_RUN, wait=False)
                self.page.type_into('EditTloustka', '0,12')
                self.assertEqual(self.page.results(), DEFAULT_RESULTS)
        finally:
            type(self).site = Site(SITE).__enter__()
            self.page.site = self.site


class SeparatorTest(PageTestCase):
    """The decimal separator from the browser's languages, by the core's rule."""

    def test_separator_of_languages(self):
        cases = [
            (['cs'], ','), (['cs-CZ'], ','), (['de-DE'], ','), (['fr'], ','), (['en-US'], '.'),
            (['en-GB', 'cs'], '.'), (['ja'], '.'), ([], ','), (['ar-EG'], '.'), (['fa'], '.'),
            (['de-CH'], '.'),
        ]
        separators = self.page.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            import('./tuvek.js').then(async (page) => {
                const roll = new page.RollCore(await page.compileCore('tuvek.wasm'));
                done(arguments[0].map((languages) =>
                    roll.separatorOf(page.decimalSymbolOf(languages))));
            });''', [languages for languages, _ in cases])
        self.assertEqual(list(zip([languages for languages, _ in cases], separators)), cases)


class FaultTest(PageTestCase):
    """A fault of the module itself (a trap) gives a message, and the next calculation runs
    on a fresh instance of the module."""

    def test_a_trap_leaves_the_core_usable(self):
        outcomes = self.page.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            import('./tuvek.js').then(async (page) => {
                const roll = new page.RollCore(await page.compileCore('tuvek.wasm'));
                const defaults = ['200', '20', '0,12', '63', '100'];
                // A text of 2 GB: the module's memory cannot hold it (std::bad_alloc).
                roll.writeInput_ = () => [2 ** 31, 0, 0, 0, 0];
                const fault = roll.calculate(defaults, ',');
                delete roll.writeInput_;
                done([fault, roll.calculate(defaults, ','), roll.step('0,12', 0.1, ',')]);
            });''')
        self.assertEqual(outcomes[0], {'fault': 'uncaught exception'})
        self.assertEqual(outcomes[1], {'results': {'texts': DEFAULT_RESULTS, 'neverEnds': False}})
        self.assertEqual(outcomes[2], {'text': '0,22'})

    def test_a_trap_in_a_planning_question_leaves_the_core_usable(self):
        outcomes = self.page.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            import('./tuvek.js').then(async (page) => {
                const roll = new page.RollCore(await page.compileCore('tuvek.wasm'));
                const texts = page.kPlanFigures.map((figure) => figure.defaults[
                    figure.units[0] ?? '']);
                const units = texts.map(() => '');
                // The first text of 2 GB, as in the roll's calculation.
                roll.writeInput_ = (all) => all.map((text, i) => (i === 0 ? 2 ** 31 : 0));
                const fault = roll.plan(6, 0, texts, units, ',');
                delete roll.writeInput_;
                done([fault, roll.plan(6, 0, texts, units, ',')]);
            });''')
        self.assertIn('fault', outcomes[0])
        self.assertEqual(outcomes[1], {'results': ['7142', '15'], 'messages': []})


class LanguageTest(PageTestCase):
    """Czech by default, English where the browser's languages name neither Czech nor
    Slovak, and the switch between the two."""

    CZECH_LETTERS = re.compile('[áčďéěíňóřšťúůýžÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ]')

    def switch(self):
        self.page.element('Language').click()

    def test_the_language_of_the_browser_s_languages(self):
        cases = [
            (['cs'], 'cs'), (['cs-CZ'], 'cs'), (['CS'], 'cs'), (['sk'], 'cs'), (['sk-SK'], 'cs'),
            (['en-US', 'sk'], 'cs'), (['de-DE', 'cs'], 'cs'), ([], 'cs'), (['en-US'], 'en'),
            (['en-GB'], 'en'), (['de-DE'], 'en'), (['fr', 'pl'], 'en'), (['csb'], 'en'),
        ]
        languages = self.page.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            import('./tuvek.js').then((page) => done(arguments[0].map(page.languageOf)));''',
            [languages for languages, _ in cases])
        self.assertEqual(list(zip([languages for languages, _ in cases], languages)), cases)

    def test_the_switch_shows_the_page_in_english_and_back(self):
        driver = self.page.driver
        czech = driver.execute_script('return document.body.outerHTML')
        self.page.type_into('EditTloustka', '1E-15')
        self.switch()
        self.assertEqual(driver.execute_script('return document.documentElement.lang'), 'en')
        self.assertEqual(self.page.element('Language').text, 'Česky')
        self.assertEqual(self.page.element('Language').get_attribute('lang'), 'cs')
        self.assertEqual(driver.find_element('tag name', 'legend').text, 'Roll')
        self.assertEqual(driver.find_element('tag name', 'h1').text, 'Tuvek version 0.8c')
        self.assertEqual(self.page.element('UpDownTloustka').get_attribute('aria-label'),
                         'Step: Thickness of the label [mm]')
        self.assertEqual(self.page.arrow('EditTloustka', 'down').get_attribute('aria-label'),
                         'down')
        # What the fields hold and the results stay; the tooltip speaks English.
        self.assertShows(with_texts(EditTloustka='1E-15'), INFINITY)
        self.assertEqual(self.page.result_titles(), [ENGLISH_NEVER_ENDS_TOOLTIP] * 4)
        # The decimal separator stays the browser's.
        self.page.type_into('EditTloustka', '0,12')
        self.assertEqual(self.page.results(), DEFAULT_RESULTS)
        self.switch()
        self.assertEqual(driver.execute_script('return document.body.outerHTML'), czech)

    def test_in_english_no_czech_is_left_but_the_maker_s_and_the_switch(self):
        self.page.type_into('EditTloustka', '1E-15')
        self.switch()
        texts = self.page.driver.execute_script('''
            const texts = [document.title];
            const skipped = 'address, noscript, [lang="cs"]';
            for (const element of document.body.querySelectorAll('*')) {
                if (element.closest(skipped)) {
                    continue;
                }
                for (const node of element.childNodes) {
                    if (node.nodeType === Node.TEXT_NODE) {
                        texts.push(node.textContent);
                    }
                }
                texts.push(element.getAttribute('aria-label') ?? '', element.title);
            }
            return texts;''')
        self.assertEqual([text for text in texts if self.CZECH_LETTERS.search(text)], [])


# The planning section's answers, typed as a user types them: the question, the pitch's form,
# the units, then the texts; each held against what the core gives (the cases of
# tests/roll/PlanningTest.cpp and the example of roll/planning/Planning.h).
PLAN_CASES = [
    ('labels', 0, {}, {}, ['4108', '4108', '25']),
    ('labels', 0, {}, {'Roztec': '62,993', 'VedleSebe': '2'}, ['4108', '8216', '13']),
    ('labels', 0, {}, {'Nabeh': '31,6'}, ['4108', '4108', '25']),
    ('labels', 0, {}, {'Nabeh': '31,61'}, ['4107', '4107', '25']),
    ('labels', 0, {}, {'VedleSebe': '3', 'Zakazka': '12324'}, ['4108', '12324', '1']),
    ('labels', 0, {}, {'VedleSebe': '3', 'Zakazka': '12325'}, ['4108', '12324', '2']),
    ('labels', 0, {}, {'Tloustka': '1E-15'}, ['∞', '∞', '1']),
    ('outer-for-labels', 0, {}, {},
     ['220,41', '5000', '315,023', '220,40', '4998', '314,934']),
    ('outer-for-labels', 0, {}, {'CilEtiket': '10000', 'VedleSebe': '3'},
     ['180,37', '10002', '210,047', '180,36', '9999', '210,026']),
    ('outer-for-labels', 0, {}, {'KrokPrumeru': '0,5'},
     ['220,5', '5004', '315,259', '220,0', '4981', '313,824']),
    ('outer-for-labels', 0, {'Vnejsi': 'in'}, {},
     ['8,6773', '5000', '315,006', '8,6772', '4999', '314,999']),
    ('outer-for-length', 0, {}, {}, ['215,14', '300,006', '215,13', '299,981']),
    ('outer-for-length', 0, {}, {'CilDelka': '0,1'}, ['20,48', '0,126', '20,47', '0,064']),
    ('thickness-for-labels', 0, {}, {'CilEtiket': '4108'},
     ['0,120', '4108', '258,836', '0,121', '4074', '256,706']),
    ('thickness-for-labels', 0, {}, {'CilEtiket': '100', 'KrokTloustky': '0,01'},
     ['4,72', '100', '6,303', '4,73', '99', '6,291']),
    ('thickness-from-labels', 0, {}, {'EtiketNaKrabici': '4108'},
     ['0,1200', '4108', '258,836', '0,1201', '4105', '258,659', '1451', '91,431']),
    ('thickness-from-labels', 0, {}, {'SoucasnyVnejsi': '20'},
     ['0,1232', '4002', '252,134', '0,1233', '3998', '251,903', '0', '0']),
    ('thickness-from-length', 0, {}, {},
     ['0,1242', '250,094', '0,1243', '249,929', '1402', '88,338']),
    ('thickness-from-length', 0, {}, {'DelkaNaKrabici': '258,835'},
     ['0,1200', '258,836', '0,1201', '258,659', '1451', '91,431']),
    ('ribbons', 0, {}, {}, ['7142', '15']),
    ('ribbons', 0, {}, {'VedleSebe': '2'}, ['14284', '8']),
    ('ribbons', 0, {}, {'Roztec': '101,6', 'DelkaPasky': '304,8'}, ['3000', '34']),
]

# Figures in units, or the pitch as the label's length and the gap, and the same figures
# in millimetres and metres: the answers must be the same texts (tests/roll/
# PlanningUnitsTest.cpp). An answer in a unit is written in it, so the twins of such
# questions have the same unit for the answer.
PLAN_TWINS = [
    (('labels', 0, {'Vnitrni': 'in', 'Tloustka': 'mil', 'Roztec': 'in', 'Nabeh': 'in'},
      {'Vnitrni': '3', 'Tloustka': '5', 'Roztec': '2,5', 'Nabeh': '1'}),
     ('labels', 0, {}, {'Vnitrni': '76,2', 'Tloustka': '0,127', 'Roztec': '63,5',
                        'Nabeh': '25,4'})),
    (('labels', 1, {}, {'DelkaEtikety': '60', 'Mezera': '3'}),
     ('labels', 0, {}, {'Roztec': '63'})),
    (('labels', 1, {}, {'DelkaEtikety': '101,6', 'Mezera': '3,175', 'Zakazka': '1'}),
     ('labels', 0, {}, {'Roztec': '104,775', 'Zakazka': '1'})),
    (('labels', 1, {}, {'DelkaEtikety': '0,1', 'Mezera': '0,2'}),
     ('labels', 0, {}, {'Roztec': '0,3'})),
    (('outer-for-labels', 1, {'Vnitrni': 'in', 'DelkaEtikety': 'in', 'Mezera': 'in'},
      {'Vnitrni': '3', 'DelkaEtikety': '2', 'Mezera': '0,12'}),
     ('outer-for-labels', 0, {}, {'Vnitrni': '76,2', 'Roztec': '53,848'})),
    (('outer-for-length', 0, {'CilDelka': 'ft', 'Tloustka': 'mil'},
      {'CilDelka': '1000', 'Tloustka': '4,724'}),
     ('outer-for-length', 0, {}, {'CilDelka': '304,8', 'Tloustka': '0,1199896'})),
    (('thickness-for-labels', 0, {'Vnejsi': 'in', 'Roztec': 'in'},
      {'Vnejsi': '8', 'Roztec': '2,48'}),
     ('thickness-for-labels', 0, {}, {'Vnejsi': '203,2', 'Roztec': '62,992'})),
    (('thickness-from-labels', 0, {'Vnejsi': 'in', 'SoucasnyVnejsi': 'in', 'Vnitrni': 'in'},
      {'Vnejsi': '10', 'SoucasnyVnejsi': '5', 'Vnitrni': '3'}),
     ('thickness-from-labels', 0, {},
      {'Vnejsi': '254', 'SoucasnyVnejsi': '127', 'Vnitrni': '76,2'})),
    (('thickness-from-length', 0, {'DelkaNaKrabici': 'ft', 'Dobeh': 'in'},
      {'DelkaNaKrabici': '820', 'Dobeh': '2'}),
     ('thickness-from-length', 0, {}, {'DelkaNaKrabici': '249,936', 'Dobeh': '50,8'})),
    (('ribbons', 1, {'DelkaPasky': 'ft', 'DelkaEtikety': 'in'},
      {'DelkaPasky': '1476', 'DelkaEtikety': '2,5', 'Mezera': '3'}),
     ('ribbons', 0, {}, {'DelkaPasky': '449,8848', 'Roztec': '66,5'})),
]

# Targets that cannot be met: the section says why in place of the results.
PLAN_UNREACHED = [
    ('labels', {'Vnejsi': '10'},
     'Na roli není ani jedna celá etiketa, zakázku nesplní žádný počet rolí.'),
    ('labels', {'Tloustka': '0'}, 'Tloušťka etikety musí být větší než 0.'),
    ('outer-for-labels', {'Roztec': '0'}, 'Rozteč etiket musí být větší než 0.'),
    ('outer-for-labels', {'Tloustka': '1000000', 'Roztec': '1E200'},
     'Žádný vnější průměr na mřížce s krokem 0,01 mm až do 99999999999999999,99 mm nestačí. '
     'Nestačí ani žádný větší.'),
    ('outer-for-labels', {'Roztec': '1E300', 'CilEtiket': '999999999999999999'},
     'Na tolik etiket by byl pás delší, než lze spočítat.'),
]

# Texts that cannot be read: the message beside the field, the text as typed, and what
# the section answers all the same (a roll's field that is no number counts as 0, as in the
# window's mirror; a planning input that cannot be read leaves no results).
PLAN_BAD_TEXTS = [
    ('labels', 'VedleSebe', '0', "'0' není celé číslo od 1 do 999999999999999999",
     ['', '', ''], ''),
    ('labels', 'Zakazka', '5 000', "'5 000' není celé číslo od 1 do 999999999999999999",
     ['', '', ''], ''),
    ('outer-for-length', 'CilDelka', '-0', "'-0' není větší než 0", ['', '', '', ''], ''),
    ('outer-for-labels', 'KrokPrumeru', '1E-3', None, [''] * 6, ''),
    ('labels', 'Tloustka', '0,1x', "'0,1x' není číslo", ['', '', ''],
     'Tloušťka etikety musí být větší než 0.'),
    ('ribbons', 'Roztec', '63.5', "'63.5' není číslo", ['', ''],
     'Rozteč etiket musí být větší než 0.'),
]


class PlanningTestCase(PageTestCase):
    """Every test starts from a fresh page with its planning section unfolded."""

    def setUp(self):
        super().setUp()
        self.page.open_planning()

    def fresh(self):
        self.page.open()
        self.page.open_planning()


class PlanningTest(PlanningTestCase):
    """The planning section with a Czech browser."""

    def test_every_question_answers_as_the_core(self):
        for command, pitch_form, units, texts, expected in PLAN_CASES:
            with self.subTest(command=command, units=units, texts=texts):
                self.fresh()
                self.page.ask(command, pitch_form, units, texts)
                self.assertEqual(self.page.plan(), {
                    'results': expected, 'unreached': '', 'messages': {}, 'alert': ''})

    def test_units_and_the_label_and_gap_give_what_millimetres_give(self):
        for in_units, in_millimetres in PLAN_TWINS:
            with self.subTest(question=in_units):
                self.fresh()
                self.page.ask(*in_units)
                answer = self.page.plan()
                self.fresh()
                self.page.ask(*in_millimetres)
                self.assertEqual(answer, self.page.plan())
                self.assertNotIn('', answer['results'])

    def test_the_answer_brackets_each_target_as_it_is_typed(self):
        # Key by key: the smallest diameter reaches the labels typed so far, one step
        # smaller does not.
        self.page.ask('outer-for-labels')
        self.page.type_plan('PlanEditCilEtiket', '')
        typed = ''
        for key in '4108':
            self.page.keys(key)
            self.page.wait_for_plan()
            typed += key
            results = self.page.plan_results()
            self.assertGreaterEqual(int(results[1]), int(typed))
            self.assertLess(int(results[4]), int(typed))
        self.assertEqual(self.page.plan_results(),
                         ['199,99', '4108', '258,812', '199,98', '4107', '258,789'])

    def test_a_step_follows_the_unit_of_its_figure_unless_typed(self):
        page = self.page
        page.ask('outer-for-labels', units={'Vnejsi': 'in'})
        self.assertEqual(page.text('PlanEditKrokPrumeru'), '0,0001')
        self.assertEqual(page.element('PlanCaptionKrokPrumeru').text,
                         'Krok vnějšího průměru [in]')
        self.assertEqual(page.element('PlanResultCaptionNejmensiVnejsi').text,
                         'Nejmenší vnější průměr [in]')
        self.assertEqual(page.element('PlanUnitVnejsi').get_attribute('aria-label'),
                         'Jednotka: Vnější průměr role [in]')
        page.choose('PlanUnitVnejsi', 'mm')
        self.assertEqual(page.text('PlanEditKrokPrumeru'), '0,01')
        page.type_plan('PlanEditKrokPrumeru', '0,5')
        page.choose('PlanUnitVnejsi', 'in')
        self.assertEqual(page.text('PlanEditKrokPrumeru'), '0,5')
        page.ask('thickness-for-labels', units={'Tloustka': 'um'})
        self.assertEqual(page.text('PlanEditKrokTloustky'), '1')
        page.choose('PlanUnitDelka', 'ft')
        self.assertEqual(page.element('PlanResultCaptionDelkaPasu').text, 'Délka pásu [ft]')

    def test_targets_that_cannot_be_met(self):
        for command, texts, message in PLAN_UNREACHED:
            with self.subTest(command=command, texts=texts):
                self.fresh()
                self.page.ask(command, texts=texts)
                answer = self.page.plan()
                self.assertEqual(answer['unreached'], message)
                self.assertEqual(set(answer['results']), {''})

    def test_a_bad_text_is_shown_beside_its_field_and_kept(self):
        for command, figure, text, message, results, unreached in PLAN_BAD_TEXTS:
            with self.subTest(figure=figure, text=text):
                self.fresh()
                self.page.ask(command, texts={figure: text})
                answer = self.page.plan()
                self.assertEqual(self.page.text('PlanEdit' + figure), text)
                self.assertEqual(list(answer['messages']), [figure])
                if message:
                    self.assertEqual(answer['messages'][figure], message)
                self.assertEqual(answer['results'], results)
                self.assertEqual(answer['unreached'], unreached)
                self.assertEqual(
                    self.page.element('PlanEdit' + figure).get_attribute('aria-invalid'), 'true')
                # Mended, the message goes.
                self.page.type_plan('PlanEdit' + figure, '1')
                self.assertEqual(self.page.plan()['messages'], {})
                self.assertIsNone(
                    self.page.element('PlanEdit' + figure).get_attribute('aria-invalid'))

    def test_an_overflow_is_the_section_s_alert(self):
        self.page.ask('labels', texts={'Vnejsi': '1E400'})
        answer = self.page.plan()
        self.assertEqual(answer['alert'], OVERFLOW)
        self.assertEqual(answer['messages'],
                         {'Vnejsi': "'1E400' je mimo rozsah čísel"})

    def test_the_window_s_mirror_is_left_as_it_is(self):
        self.page.ask('outer-for-labels', units={'Vnitrni': 'in'}, texts={'Vnitrni': '3'})
        self.assertShows(DEFAULTS, DEFAULT_RESULTS)
        self.page.type_into('EditVnitrni', '76')
        self.assertEqual(self.page.text('PlanEditVnitrni'), '3')

    def test_controls_are_named_and_the_results_live(self):
        nodes = [node for node in self.page.driver.execute_cdp_cmd(
            'Accessibility.getFullAXTree', {})['nodes'] if not node.get('ignored')]

        def named(role):
            return [node.get('name', {}).get('value', '') for node in nodes
                    if node.get('role', {}).get('value') == role]

        self.assertEqual(named('textbox')[5:], [
            'Vnější průměr role [mm]', 'Vnitřní průměr role [mm]', 'Tloušťka etikety [mm]',
            'Rozteč etiket [mm]', 'Začátek pásu bez etiket [mm]', 'Konec pásu bez etiket [mm]',
            'Etiket vedle sebe', 'Etiket v zakázce'])
        self.assertEqual(named('combobox'), [
            'Otázka', 'Rozteč', 'Jednotka: Vnější průměr role [mm]',
            'Jednotka: Vnitřní průměr role [mm]', 'Jednotka: Tloušťka etikety [mm]',
            'Jednotka: Rozteč etiket [mm]', 'Jednotka: Začátek pásu bez etiket [mm]',
            'Jednotka: Konec pásu bez etiket [mm]'])
        self.assertEqual(self.page.element('PlanResults').get_attribute('aria-live'), 'polite')
        self.assertIn('Celých etiket celkem', named('term'))

    def test_tabs_line_feeds_and_backslashes_of_a_text_come_back_as_typed(self):
        typed = 'a\tb\nc\\t\\'
        reply = self.page.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            import('./tuvek.js').then(async (page) => {
                const roll = new page.RollCore(await page.compileCore('tuvek.wasm'));
                const texts = page.kPlanFigures.map((figure) => figure.id === 'VedleSebe' ?
                    arguments[0] : figure.defaults[figure.units[0] ?? '']);
                done(roll.plan(0, 0, texts, texts.map(() => ''), ','));
            });''', typed)
        message = f"'{typed}' is not a whole number from 1 to 999999999999999999"
        self.assertEqual(reply['figure']['id'], 'VedleSebe')
        self.assertEqual(reply['figure']['en'], message)
        self.assertEqual([(m['id'], m['en']) for m in reply['messages']],
                         [('VedleSebe', message)])

    def test_the_note_on_the_length(self):
        note = self.page.element('PlanNote').text
        self.assertTrue(note.startswith('Tuvek počítá pás po celých otáčkách od vnějšku'))
        self.assertIn('π = 3,14159', note)


class PlanningPointTest(PlanningTestCase):
    """The planning section with an English browser: a decimal point, English texts."""

    language = 'en-US'

    def test_english_answers_with_a_point(self):
        self.page.ask('outer-for-labels')
        self.assertEqual(self.page.plan_results(),
                         ['220.41', '5000', '315.023', '220.40', '4998', '314.934'])
        self.assertEqual(self.page.element('PlanResultCaptionNejmensiVnejsi').text,
                         'Smallest outer diameter [mm]')
        self.assertEqual(self.page.text('PlanEditKrokPrumeru'), '0.01')
        self.page.ask('labels', texts={'Vnejsi': '10'})
        self.assertEqual(self.page.plan()['unreached'],
                         'The roll holds no whole label, so no number of rolls fills the order.')
        self.page.type_plan('PlanEditVedleSebe', '1,5')
        self.assertEqual(self.page.plan()['messages'],
                         {'VedleSebe': "'1,5' is not a whole number from 1 to "
                                       "999999999999999999"})
        self.assertTrue(self.page.element('PlanNote').text.startswith(
            'Tuvek counts the web in whole turns from the outside in'))

    def test_the_switch_speaks_czech_and_keeps_what_was_typed(self):
        self.page.ask('labels', texts={'VedleSebe': 'x'})
        self.page.element('Language').click()
        self.assertEqual(self.page.plan()['messages']['VedleSebe'],
                         "'x' není celé číslo od 1 do 999999999999999999")
        self.assertEqual(self.page.element('PlanCaptionVedleSebe').text, 'Etiket vedle sebe')
        self.assertEqual(Select(self.page.element('PlanMode')).first_selected_option.text,
                         'Celé etikety a role na zakázku')
        self.assertEqual(self.page.text('PlanEditVedleSebe'), 'x')


class PlanningKeyboardTest(PlanningTestCase):
    """The planning section from the keyboard alone: after the about block, each field
    before its unit, in the question's order."""

    def test_tab_runs_through_the_question_s_controls_in_order(self):
        self.page.element('Language').click()
        self.page.element('Language').click()
        reached = []
        for _ in range(17):
            self.page.keys(Keys.TAB)
            reached.append(self.page.focused_id())
        fields = []
        for figure in ['Vnejsi', 'Vnitrni', 'Tloustka', 'Roztec', 'Nabeh', 'Dobeh']:
            fields += ['PlanEdit' + figure, 'PlanUnit' + figure]
        self.assertEqual(reached, ['PlanningTitle', 'PlanMode', 'PlanPitchForm', *fields,
                                   'PlanEditVedleSebe', 'PlanEditZakazka'])

    def test_the_keyboard_unfolds_and_asks(self):
        self.page.open()
        self.page.element('PlanningTitle').send_keys(Keys.ENTER)
        self.page.wait_for_plan()
        self.page.keys(Keys.TAB, Keys.ARROW_DOWN)
        self.page.wait_for_plan()
        self.assertEqual(self.page.plan_results(),
                         ['220,41', '5000', '315,023', '220,40', '4998', '314,934'])


def png_size(path):
    """The width and height of a PNG file, from its header."""
    with open(path, 'rb') as file:
        header = file.read(24)
    if header[:8] != b'\x89PNG\r\n\x1a\n' or header[12:16] != b'IHDR':
        raise ValueError(f'{path} is no PNG file')
    return struct.unpack('>II', header[16:24])


def worker_version(folder):
    """The version that the page's service worker in `folder` names its cache after."""
    with open(os.path.join(folder, 'service-worker.js'), encoding='utf-8') as file:
        return re.search(r"const kVersion = '([^']*)';", file.read()).group(1)


def write_service_worker(folder):
    """Writes the service worker of the page's files in `folder` (those that its worker
    names), as the build does."""
    with open(os.path.join(folder, 'service-worker.js'), encoding='utf-8') as file:
        files = re.search(r"const kFiles = '([^']*)'", file.read()).group(1).split(' ')
    subprocess.run([os.environ['TUVEK_CMAKE'], f'-DSITE={folder}', f'-DFILES={";".join(files)}',
                    f'-DTEMPLATE={os.environ["TUVEK_SERVICE_WORKER"]}',
                    f'-DVERSION={os.environ["TUVEK_VERSION"]}',
                    '-P', os.environ['TUVEK_SERVICE_WORKER_SCRIPT']], check=True)


class InstallTest(PageTestCase):
    """The page as an installed program: its manifest, and its service worker, which keeps
    the files of one build and gives way to the next build's."""

    def test_the_manifest_is_parsed_and_the_page_installable(self):
        driver = self.page.driver
        manifest = driver.execute_cdp_cmd('Page.getAppManifest', {})
        self.assertEqual(manifest['errors'], [])
        self.assertEqual(manifest['url'], self.site.url + 'tuvek.webmanifest')
        data = json.loads(manifest['data'])
        self.assertEqual([data[key] for key in ['name', 'short_name', 'description', 'start_url',
                                                'scope', 'display']],
                         ['Tuvek', 'Tuvek', 'Výpočet etiket na roli', './', './', 'standalone'])
        for key in ['theme_color', 'background_color']:
            self.assertRegex(data[key], '^#[0-9a-f]{6}$')
        pictures = {icon['sizes']: png_size(os.path.join(SITE, icon['src']))
                    for icon in data['icons'] if icon['type'] == 'image/png'}
        self.assertEqual(pictures, {'192x192': (192, 192), '512x512': (512, 512)})
        self.page.caches()
        self.assertEqual(
            driver.execute_cdp_cmd('Page.getInstallabilityErrors', {})['installabilityErrors'], [])

    def test_the_worker_keeps_the_page_s_files_and_serves_them(self):
        registration = self.page.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            navigator.serviceWorker.ready.then(({scope, active}) =>
                done([scope, active.state, active.scriptURL]));''')
        self.assertEqual(registration,
                         [self.site.url, 'activated', self.site.url + 'service-worker.js'])
        version = worker_version(SITE)
        self.assertRegex(version, '^' + re.escape(os.environ['TUVEK_VERSION']) + '-[0-9a-f]{16}$')
        self.assertEqual(self.page.caches(), {f'tuvek {self.site.url} {version}': page_files()})
        # Opened again, every file comes from there.
        self.page.open()
        sources = self.page.driver.execute_script('''
            return [...performance.getEntriesByType('navigation'),
                    ...performance.getEntriesByType('resource')].map(
                (entry) => [entry.name, entry.deliveryType])''')
        self.assertEqual([name for name, delivery in sources if delivery != 'cache-storage'], [])

    def test_a_new_build_takes_over(self):
        with tempfile.TemporaryDirectory(prefix='tuvek-site-') as folder:
            copy = os.path.join(folder, 'site')
            shutil.copytree(SITE, copy)
            with Site(copy) as site, Page(site, 'cs') as page:
                page.open()
                self.assertEqual(list(page.caches()), [f'tuvek {site.url} {worker_version(copy)}'])
                page.type_into('EditTloustka', '0,125')
                # A build that changes one file of the page writes a new worker.
                with open(os.path.join(copy, 'tuvek.css'), 'a', encoding='utf-8') as style:
                    style.write('\n:root {\n    --tuvek-build: 2;\n}\n')
                write_service_worker(copy)
                new_cache = f'tuvek {site.url} {worker_version(copy)}'
                self.assertNotEqual(worker_version(copy), worker_version(SITE))
                # Opened in another tab, the page finds the new worker, which takes over
                # and deletes the old cache; opened again, it is the new build.
                driver = page.driver
                first_tab = driver.current_window_handle
                driver.switch_to.new_window('tab')
                page.open()
                WebDriverWait(driver, PATIENCE_SECONDS).until(
                    lambda d: list(page.caches()) == [new_cache])
                page.open()
                self.assertEqual(driver.execute_script(
                    'return getComputedStyle(document.documentElement)'
                    '.getPropertyValue("--tuvek-build").trim()'), '2')
                self.assertEqual(page.caches()[new_cache], page_files_of(copy))
                # The page that stayed open keeps what was typed, and goes on answering.
                driver.close()
                driver.switch_to.window(first_tab)
                self.assertEqual(page.texts(), with_texts(EditTloustka='0,125'))
                self.assertEqual(page.results(), ['248,531', '3944,9', '720,0', '41,42'])
                page.type_into('EditTloustka', '0,1')
                self.assertEqual(page.results(), ['310,735', '4932,3', '900,0', '51,79'])


class OfflineTest(unittest.TestCase):
    """The page opened later with its server gone: a new browser on the profile of one that
    has visited it once."""

    def test_the_page_opens_without_its_server(self):
        profile = tempfile.mkdtemp(prefix='tuvek-chromium-')
        try:
            site = Site(SITE).__enter__()
            try:
                with Page(site, 'cs', profile=profile) as page:
                    page.open()
                    page.caches()
            finally:
                site.__exit__(None, None, None)
            with Page(site, 'cs', profile=profile) as page:
                page.open()
                self.assertEqual(page.results(), DEFAULT_RESULTS)
                page.type_into('EditTloustka', '0,125')
                self.assertEqual(page.results(), ['248,531', '3944,9', '720,0', '41,42'])
                page.click_arrow('EditVnejsi', 'up')
                self.assertEqual(page.text('EditVnejsi'), '201')
        finally:
            shutil.rmtree(profile, ignore_errors=True)


# The schemes of colours the page follows: Chromium's emulated media features.
DARK = {'name': 'prefers-color-scheme', 'value': 'dark'}
FORCED = {'name': 'forced-colors', 'value': 'active'}
SCHEMES = {'light': [], 'dark': [DARK], 'forced colours': [FORCED],
           'forced colours, dark': [FORCED, DARK]}


def rgb(colour, background=(255, 255, 255)):
    """The red, green and blue of a CSS colour as getComputedStyle gives it, blended over
    the background where it is translucent."""
    values = [float(value) for value in re.findall(r'[\d.]+', colour)]
    alpha = values[3] if len(values) == 4 else 1
    return tuple(alpha * value + (1 - alpha) * under for value, under in zip(values, background))


def contrast(first, second):
    """The contrast ratio of two colours (WCAG 2)."""
    def luminance(colour):
        channels = [value / 255 for value in colour]
        linear = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
    lighter, darker = sorted([luminance(first), luminance(second)], reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


class LookTest(PageTestCase):
    """The arrows, the focus and the texts stand out in every scheme of colours: light, dark,
    and the forced colours of the high-contrast modes."""

    @classmethod
    def tearDownClass(cls):
        cls.page.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})
        super().tearDownClass()

    def colours(self, arrow):
        """The face of the window, and the arrow's colour and its button's, as shown."""
        return self.page.driver.execute_script('''
            const arrow = arguments[0];
            return [getComputedStyle(document.querySelector('.window')).backgroundColor,
                    getComputedStyle(arrow, '::before').backgroundColor,
                    getComputedStyle(arrow).backgroundColor];''', arrow)

    def test_the_arrows_stand_out_from_their_buttons_pressed_or_not(self):
        arrow = self.page.arrow('EditVnejsi', 'up')
        for scheme, features in SCHEMES.items():
            self.page.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': features})
            face, shape, button = [rgb(colour) for colour in self.colours(arrow)]
            ActionChains(self.page.driver).click_and_hold(arrow).perform()
            try:
                _, pressed_shape, pressed_button = [rgb(c) for c in self.colours(arrow)]
            finally:
                ActionChains(self.page.driver).release().perform()
            with self.subTest(scheme=scheme):
                self.assertGreaterEqual(contrast(shape, button), 3)
                self.assertGreaterEqual(contrast(pressed_shape, pressed_button), 3)
                self.assertNotEqual(pressed_button, button)
                if not features:
                    self.assertGreater(contrast(face, (0, 0, 0)), 10)
                elif features == [DARK]:
                    self.assertGreater(contrast(face, (255, 255, 255)), 10)

    def test_the_focus_stands_out_from_the_window(self):
        for scheme, features in SCHEMES.items():
            self.page.driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': features})
            self.page.open()
            for element in FIELDS + ['LabelNuv', 'Language']:
                self.page.keys(Keys.TAB)
                outline, face = self.page.driver.execute_script('''
                    const window = document.querySelector('.window');
                    return [getComputedStyle(document.activeElement).outlineColor,
                            getComputedStyle(window).backgroundColor];''')
                with self.subTest(scheme=scheme, element=element):
                    self.assertEqual(self.page.focused_id(), element)
                    self.assertGreaterEqual(contrast(rgb(outline, rgb(face)), rgb(face)), 3)


class PhoneTest(PageTestCase):
    """A phone of 360 x 740 CSS pixels, touch: the fields and the results on one screen, the
    about block after them, the alert in view."""

    WIDTH, HEIGHT = 360, 740

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        driver = cls.page.driver
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True})
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': cls.WIDTH, 'height': cls.HEIGHT, 'deviceScaleFactor': 2, 'mobile': True})

    def boxes(self, selector):
        return self.page.driver.execute_script('''
            return [...document.querySelectorAll(arguments[0])].map((element) => {
                const box = element.getBoundingClientRect();
                return [box.left, box.top, box.right, box.bottom];
            });''', selector)

    def assertInView(self, boxes):
        for left, top, right, bottom in boxes:
            self.assertGreaterEqual(left, 0)
            self.assertGreaterEqual(top, 0)
            self.assertLessEqual(right, self.WIDTH)
            self.assertLessEqual(bottom, self.HEIGHT)

    def test_the_fields_and_the_results_fit_one_screen_above_the_about_block(self):
        self.assertEqual(self.page.driver.execute_script('return window.innerWidth'), self.WIDTH)
        self.assertInView(self.boxes('.field input, .updown button, .results dt, .results dd'))
        self.assertLessEqual(
            self.page.driver.execute_script('return document.documentElement.scrollWidth'),
            self.WIDTH)
        [group] = self.boxes('#GroupBoxRole')
        [about] = self.boxes('.about')
        self.assertGreaterEqual(about[1], group[3])
        # A finger's arrows: each at least 44 pixels square.
        for left, top, right, bottom in self.boxes('.updown button'):
            self.assertGreaterEqual(min(right - left, bottom - top), 44)

    def test_the_planning_section_comes_after_the_window_and_fits_its_width(self):
        self.page.open_planning()
        self.page.ask('thickness-from-labels', pitch_form=1)
        [group] = self.boxes('#GroupBoxRole')
        [planning] = self.boxes('#Planning')
        self.assertGreaterEqual(planning[1], group[3])
        for left, top, right, bottom in self.boxes(
                '#Planning input:not([hidden]), #Planning select, #Planning dd'):
            self.assertGreaterEqual(left, 0)
            self.assertLessEqual(right, self.WIDTH)
        self.assertLessEqual(
            self.page.driver.execute_script('return document.documentElement.scrollWidth'),
            self.WIDTH)

    def test_an_overflow_s_alert_is_in_view(self):
        self.page.type_into('EditVnejsi', '1E309')
        self.assertEqual(self.page.alert(), OVERFLOW)
        self.assertInView(self.boxes('#Alert'))


class AxeTest(PageTestCase):
    """axe-core finds nothing wrong in any state of the page: the defaults, a roll that
    never ends, an overflow, in English, on a phone, dark, and in forced colours, and with
    the planning section unfolded."""

    def violations(self):
        with open(AXE, encoding='utf-8') as source:
            self.page.driver.execute_cdp_cmd('Runtime.evaluate', {'expression': source.read()})
        return self.page.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            axe.run(document).then(
                (results) => done(results.violations.map((violation) => [violation.id,
                    violation.nodes.map((node) => node.target.join(' '))])),
                (error) => done(String(error)));''')

    def test_no_violation_in_any_state(self):
        if not os.path.isfile(AXE):
            self.fail(f'no axe-core at TUVEK_AXE={AXE!r}: ctest runs web.npm-ci first')
        driver = self.page.driver
        states = {
            'defaults': lambda: None,
            'never ends': lambda: self.page.type_into('EditTloustka', '1E-15'),
            'overflow': lambda: self.page.type_into('EditVnejsi', '1E309'),
            'English': lambda: self.page.element('Language').click(),
            'phone': lambda: (
                driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True}),
                driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
                    'width': 360, 'height': 740, 'deviceScaleFactor': 2, 'mobile': True}),
                self.page.open()),
            'dark': lambda: driver.execute_cdp_cmd('Emulation.setEmulatedMedia',
                                                   {'features': [DARK]}),
            'forced colours': lambda: driver.execute_cdp_cmd('Emulation.setEmulatedMedia',
                                                             {'features': [FORCED]}),
            'planning': lambda: self.page.open_planning(),
            'planning, a target not met': lambda: (
                self.page.open_planning(), self.page.ask('labels', texts={'Vnejsi': '10'})),
            'planning, a bad text and an overflow': lambda: (
                self.page.open_planning(),
                self.page.ask('outer-for-labels', texts={'CilEtiket': 'x', 'Vnitrni': '1E400'})),
            'planning in units, in English': lambda: (
                self.page.open_planning(), self.page.element('Language').click(),
                self.page.ask('thickness-from-labels', units={'Tloustka': 'mil'})),
            'planning, dark': lambda: (
                driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': [DARK]}),
                self.page.open_planning()),
            'planning, forced colours': lambda: (
                driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': [FORCED]}),
                self.page.open_planning()),
        }
        for state, prepare in states.items():
            with self.subTest(state=state):
                self.page.open()
                try:
                    prepare()
                    self.assertEqual(self.violations(), [])
                finally:
                    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})
                    driver.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
                    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                                           {'enabled': False})


if __name__ == '__main__':
    unittest.main(verbosity=2)
