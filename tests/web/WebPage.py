"""The web page in headless Chromium, for its tests and tools.

Site serves the page's folder on 127.0.0.1 and records every request; Page opens it in a
fresh Chromium (Debian's chromium and chromium-driver, through python3-selenium) whose
preferred language sets the page's decimal separator, and reads and drives the page as a
user would: typing, pasting, pressing and holding the step buttons.

    with Site('build/web/site') as site, Page(site, 'cs') as page:
        page.open()
        page.type_into('EditTloustka', '0,125')
        page.results()      # ['248,531', '3944,9', '720,0', '41,42']
"""

import functools
import http.server
import os
import shutil
import subprocess
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select
from selenium.webdriver.support.wait import WebDriverWait

FIELDS = ['EditVnejsi', 'EditVnitrni', 'EditTloustka', 'EditRoztec', 'EditRychlost']
RESULTS = ['LabelDelka', 'LabelEtiket', 'LabelOtacek', 'LabelCas']

# The planning section's questions, by tuvek-roll's names, in the order of its choice.
PLAN_COMMANDS = ['labels', 'outer-for-labels', 'outer-for-length', 'thickness-for-labels',
                 'thickness-from-labels', 'thickness-from-length', 'ribbons']

# The browser's language for each decimal separator of the page.
LANGUAGE_OF_SEPARATOR = {',': 'cs', '.': 'en-US'}

CHROMIUM = '/usr/lib/chromium/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'

# How long the page may take for anything: a margin for slow machines, not a measure.
PATIENCE_SECONDS = 60
# How often a wait looks again: Selenium's default of half a second would cost most rows of
# a table half a second each, for results that take a few milliseconds.
POLL_SECONDS = 0.005


class Site:
    """The page's folder served on 127.0.0.1, on a free port, with every path requested. A
    path can be held: its requests wait until it is released."""

    def __init__(self, folder):
        self.folder = folder
        self.requests = []
        self.held_ = {}
        requests = self.requests
        held = self.held_

        class Handler(http.server.SimpleHTTPRequestHandler):
            def do_GET(self):
                gate = held.get(self.path)
                if gate:
                    gate.wait(PATIENCE_SECONDS)
                super().do_GET()

            def log_message(self, format, *args):
                requests.append(self.path)

        self.server_ = http.server.ThreadingHTTPServer(
            ('127.0.0.1', 0), functools.partial(Handler, directory=folder))
        self.url = f'http://127.0.0.1:{self.server_.server_port}/'

    def __enter__(self):
        threading.Thread(target=self.server_.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exception):
        self.release_all()
        self.server_.shutdown()
        self.server_.server_close()

    def hold(self, path):
        self.held_[path] = threading.Event()

    def release_all(self):
        for gate in self.held_.values():
            gate.set()
        self.held_.clear()


class Page:
    """The page in a fresh headless Chromium whose only language is `language`, or in one
    that starts from the profile (a folder) that another has left."""

    def __init__(self, site, language, width=1024, height=768, profile=None):
        self.site = site
        self.language = language
        self.keep_profile_ = profile is not None
        self.profile_ = profile or tempfile.mkdtemp(prefix='tuvek-chromium-')
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update',
                         '--disable-sync', '--disable-dev-shm-usage',
                         f'--user-data-dir={self.profile_}',
                         f'--lang={language}', f'--window-size={width},{height}']:
            options.add_argument(argument)
        # Chromium refuses to run as root with its sandbox (CI runs as root).
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')
        options.add_experimental_option('prefs', {'intl.accept_languages': language})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_script_timeout(PATIENCE_SECONDS)

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        self.driver.quit()
        if not self.keep_profile_:
            shutil.rmtree(self.profile_, ignore_errors=True)

    # Loading and waiting.

    def open(self, core=True):
        """Loads the page and waits for its first results and, unless told not to, for its
        core (the step buttons enabled)."""
        self.driver.get(self.site.url)
        self.wait_for_results()
        if core:
            self.wait_for_core()

    def wait_for_core(self):
        WebDriverWait(self.driver, PATIENCE_SECONDS, poll_frequency=POLL_SECONDS).until(
            lambda driver: driver.execute_script(
                "return document.querySelector('.updown [aria-disabled]') === null"))

    def as_first_visit(self, first):
        """Whether every request goes to the server, past the HTTP cache and the page's
        service worker, as on a first visit."""
        self.driver.execute_cdp_cmd('Network.enable', {})
        self.driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': first})
        self.driver.execute_cdp_cmd('Network.setBypassServiceWorker', {'bypass': first})

    def wait_for_results(self):
        """Waits until the results answer what the fields hold (the results region is no
        longer busy)."""
        WebDriverWait(self.driver, PATIENCE_SECONDS, poll_frequency=POLL_SECONDS).until(
            lambda driver: driver.execute_script(
                "return document.getElementById('Results').getAttribute('aria-busy')") ==
            'false')

    # Reading.

    def element(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def texts(self):
        return self.driver.execute_script(
            'return arguments[0].map((id) => document.getElementById(id).value)', FIELDS)

    def text(self, field):
        return self.element(field).get_attribute('value')

    def results(self):
        return self.driver.execute_script(
            'return arguments[0].map((id) => document.getElementById(id).textContent)', RESULTS)

    def result_titles(self):
        return self.driver.execute_script(
            'return arguments[0].map((id) => document.getElementById(id).title)', RESULTS)

    def alert(self):
        return self.element('Alert').text

    def outcome(self):
        """What the page answers for its texts: the alert's text when it shows one, the four
        results otherwise."""
        alert = self.alert()
        return alert if alert else self.results()

    def caches(self):
        """The page's caches, once its service worker is active: each cache's name and the
        files it holds, relative to the page's folder ('' for the folder itself)."""
        caches = self.driver.execute_async_script('''
            const done = arguments[arguments.length - 1];
            (async () => {
                await navigator.serviceWorker.ready;
                const caches = {};
                for (const name of await window.caches.keys()) {
                    const requests = await (await window.caches.open(name)).keys();
                    caches[name] = requests.map((request) => request.url);
                }
                return caches;
            })().then(done, (error) => done(String(error)));''')
        if isinstance(caches, str):
            raise RuntimeError(f'the caches cannot be read: {caches}')
        return {name: sorted(url[len(self.site.url):] for url in urls)
                for name, urls in caches.items()}

    def cached_files(self):
        """The files of all the page's caches (caches())."""
        return sorted(file for files in self.caches().values() for file in files)

    def focused_id(self):
        return self.driver.execute_script('return document.activeElement.id')

    def selection(self, field):
        return self.driver.execute_script(
            'return [arguments[0].selectionStart, arguments[0].selectionEnd]',
            self.element(field))

    # Driving.

    def set_texts(self, texts, wait=True):
        """Sets the five texts as a program would (any length), then raises each field's
        input event, so that every recalculation reads the five new texts, and waits for the
        results unless told not to."""
        self.driver.execute_script(
            '''const fields = arguments[0].map((id) => document.getElementById(id));
               fields.forEach((field, i) => { field.value = arguments[1][i]; });
               for (const field of fields) {
                   field.dispatchEvent(new Event('input', {bubbles: true}));
               }''', FIELDS, texts)
        if wait:
            self.wait_for_results()

    def type_into(self, field, text):
        """Clicks into the field, selects its text and types `text` over it, key by key
        (an empty text deletes it), then waits for the results."""
        self.type_over_(field, text)
        self.wait_for_results()

    def type_over_(self, field, text):
        element = self.element(field)
        element.click()
        keys = ActionChains(self.driver).key_down(Keys.CONTROL).send_keys('a').key_up(
            Keys.CONTROL)
        keys.send_keys(text if text else Keys.BACKSPACE).perform()

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def select(self, field, start, end):
        element = self.element(field)
        element.click()
        self.driver.execute_script('arguments[0].setSelectionRange(arguments[1], arguments[2])',
                                   element, start, end)

    def paste(self, field, text, start, end):
        """Pastes `text` from the clipboard (Ctrl+V) over the field's characters from
        `start` to `end`."""
        self.driver.execute_cdp_cmd('Browser.grantPermissions', {
            'origin': self.site.url.rstrip('/'),
            'permissions': ['clipboardReadWrite', 'clipboardSanitizedWrite']})
        self.select(field, start, end)
        error = self.driver.execute_async_script(
            '''const done = arguments[arguments.length - 1];
               navigator.clipboard.writeText(arguments[0]).then(() => done(''),
                   (error) => done(String(error)))''', text)
        if error:
            raise RuntimeError(f'the clipboard refused the text: {error}')
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys('v').key_up(
            Keys.CONTROL).perform()
        self.wait_for_results()

    def arrow(self, field, direction):
        """The upper ('up') or lower ('down') arrow of the field's step button."""
        return self.driver.find_element(
            By.CSS_SELECTOR, f'#{field} + .updown .{direction}')

    def click_arrow(self, field, direction, times=1):
        arrow = self.arrow(field, direction)
        for _ in range(times):
            ActionChains(self.driver).click(arrow).perform()
            self.wait_for_results()

    # The planning section.

    def open_planning(self):
        """Unfolds the planning section, as a click on its title does, and waits for its
        answer."""
        self.element('PlanningTitle').click()
        self.wait_for_plan()

    def wait_for_plan(self):
        WebDriverWait(self.driver, PATIENCE_SECONDS, poll_frequency=POLL_SECONDS).until(
            lambda driver: driver.execute_script(
                "return document.getElementById('PlanResults').getAttribute('aria-busy')") ==
            'false')

    def choose(self, select, value):
        """Chooses the option of `value` in the <select> `select`, as a user does."""
        Select(self.element(select)).select_by_value(value)
        self.wait_for_plan()

    def ask(self, command, pitch_form=0, units=None, texts=None):
        """Asks the planning section a question: tuvek-roll's name for it, the pitch at once
        (0) or as the label's length and the gap (1), units by figure ({'Vnejsi': 'in'})
        and texts by figure, typed in that order."""
        self.choose('PlanMode', str(PLAN_COMMANDS.index(command)))
        if self.element('PlanPitchForm').is_displayed():
            self.choose('PlanPitchForm', str(pitch_form))
        for figure, unit in (units or {}).items():
            self.choose('PlanUnit' + figure, unit)
        for figure, text in (texts or {}).items():
            self.type_plan('PlanEdit' + figure, text)

    def type_plan(self, field, text):
        """Types `text` over the planning field's text, key by key, as type_into does."""
        self.type_over_(field, text)
        self.wait_for_plan()

    def plan(self):
        """What the planning section shows: the texts of the question's results, the
        message in place of them, the messages beside its fields (by figure) and its
        alert."""
        return self.driver.execute_script('''
            const shown = (selector) => [...document.querySelectorAll(selector)].filter(
                (element) => !element.closest('[hidden]'));
            return {
                results: shown('#PlanResultList dd').map((dd) => dd.textContent),
                unreached: document.getElementById('PlanUnreached').textContent,
                messages: Object.fromEntries(shown('.plan-message').filter(
                    (message) => message.textContent).map((message) => [
                        message.id.replace('PlanMessage', ''), message.textContent])),
                alert: document.getElementById('PlanAlert').textContent,
            };''')

    def plan_results(self):
        return self.plan()['results']

    def record(self, script):
        """Starts `script` in the page; it keeps what it sees in window.tuvekRecord."""
        self.driver.execute_script('window.tuvekRecord = [];' + script)

    def recorded(self):
        return self.driver.execute_script('return window.tuvekRecord')


def reference_outcomes(roll, rows, separator):
    """What tuvek-roll answers for each row of five texts: the four result texts, or the
    error line (such as 'Floating point overflow.')."""
    lines = ''.join('\t'.join(row) + '\n' for row in rows)
    run = subprocess.run([roll, '--separator', separator], input=lines.encode('utf-8'),
                         capture_output=True, check=False)
    if run.returncode not in (0, 1) or run.stderr:
        raise RuntimeError(f'{roll} failed ({run.returncode}): {run.stderr.decode()}')
    answers = run.stdout.decode('utf-8').split('\n')[:-1]
    if len(answers) != len(rows):
        raise RuntimeError(f'{roll} answered {len(answers)} lines for {len(rows)}')
    return [answer.split('\t') if '\t' in answer else answer for answer in answers]


def read_table(path):
    """The rows of a table of rolls, one a line, tab-separated: the five input texts, the
    decimal separator, then the four result texts or the error message. Blank lines and
    lines that start with '#' are comments."""
    rows = []
    with open(path, encoding='utf-8', newline='\n') as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip('\r\n')
            if not line or line.startswith('#'):
                continue
            fields = line.split('\t')
            if len(fields) not in (7, 10) or len(fields[5]) != 1:
                raise ValueError(f'{path}:{number}: expected five texts, a separator and '
                                 f'four results or one error, got {len(fields)} fields')
            expected = fields[6:] if len(fields) == 10 else fields[6]
            rows.append({'line': number, 'texts': fields[:5], 'separator': fields[5],
                         'expected': expected})
    return rows
