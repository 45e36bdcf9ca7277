"""How fast the web page answers, measured in headless Chromium against a plain page of its
own in the same run, and what its first load transfers.

    python3 tools/web-page/PageLatency.py [--keys N] [--loads N] [--site build/web/site]

The plain page has five inputs and a script that computes the roll's closed form (the
spiral's length, no loop) on each input event; it marks its results busy and done as
the page does, so that both are measured the same way. The same script also runs in the
page's own HTML and style, in place of the page's script: what that takes beyond the plain
page is the cost of the page's look, not of its calculation.

- Key to results: types into the thickness field, a key every 50 ms, and takes from the
  Performance API the time from each key's keydown event to the results on the page (the
  results region no longer busy) and to the next frame after that. Keys that give
  ordinary rolls (the thickness 0,12 and 0,125 by turns), then keys between a roll of
  about 9e15 passes and an ordinary one (1E-14, and 1E-1 after a Backspace). Both pages
  take turns, a tenth of the keys at a time, so that the machine's load falls on both.
- Key to answer in the planning section: the same measure, typing into the number of
  labels wanted of "the smallest outer diameter for a number of labels" (5000 and 50005 by
  turns: an inverse search at each key) and into the thickness of the labels mode; the
  page alone, as the plain page has no such section.
- First results: the time from the start of a navigation to the first results shown, and
  to the next frame after them, on a first visit (no HTTP cache, no service worker) and on
  a later one (both in use), the two pages by turns.

Each line gives the median and the 95th percentile, and the page's over the plain page's.
"""

import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'web'))
from selenium.webdriver.common.keys import Keys  # noqa: E402

from selenium.webdriver.support.wait import WebDriverWait  # noqa: E402

from WebPage import PATIENCE_SECONDS, Page, Site  # noqa: E402

PLAIN_HTML = '''<!DOCTYPE html>
<html lang="cs">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Plain</title>
<script type="module" src="plain.js"></script>
</head>
<body>
<input id="EditVnejsi" value="200">
<input id="EditVnitrni" value="20">
<input id="EditTloustka" value="0,12">
<input id="EditRoztec" value="63">
<input id="EditRychlost" value="100">
<dl id="Results" aria-busy="true">
<dt>Délka</dt><dd id="LabelDelka"></dd>
<dt>Etiket</dt><dd id="LabelEtiket"></dd>
<dt>Otáček</dt><dd id="LabelOtacek"></dd>
<dt>Čas</dt><dd id="LabelCas"></dd>
</dl>
</body>
</html>
'''

PLAIN_JS = '''
const fields = ['EditVnejsi', 'EditVnitrni', 'EditTloustka', 'EditRoztec', 'EditRychlost'].map(
    (id) => document.getElementById(id));
const labels = ['LabelDelka', 'LabelEtiket', 'LabelOtacek', 'LabelCas'].map(
    (id) => document.getElementById(id));
const results = document.getElementById('Results');
const number = (field) => Number(field.value.replace(',', '.')) || 0;
const text = (value, digits) => value.toFixed(digits).replace('.', ',');

function recalculate() {
    results.setAttribute('aria-busy', 'true');
    const [outer, inner, thickness, pitch, speed] = fields.map(number);
    const metres = Math.PI * (outer * outer - inner * inner) / (4 * thickness) / 1000;
    const valid = thickness > 0 && pitch > 0 && speed > 0 && outer > inner;
    const values = valid ? [metres, metres * 1000 / pitch, (outer - inner) / (2 * thickness),
                            metres * 1000 / speed / 60] : [0, 0, 0, 0];
    [3, 1, 1, 2].forEach((digits, i) => { labels[i].textContent = text(values[i], digits); });
    results.setAttribute('aria-busy', 'false');
}

for (const field of fields) {
    field.addEventListener('input', recalculate);
}
recalculate();
'''

PAGE = 'the page'
PLAIN = 'plain'
DRESSED = "plain, in the page's HTML"

RECORD_KEYS = '''
    window.tuvekLatency = [];
    let keyTime = null;
    document.addEventListener('keydown', (event) => { keyTime = event.timeStamp; }, true);
    const results = document.getElementById(arguments[0]);
    new MutationObserver(() => {
        if (keyTime === null || results.getAttribute('aria-busy') !== 'false') {
            return;
        }
        const key = keyTime;
        keyTime = null;
        const shown = performance.now() - key;
        requestAnimationFrame(() => window.tuvekLatency.push(
            {shown, painted: performance.now() - key}));
    }).observe(results, {attributeFilter: ['aria-busy']});
'''

# Run before anything of a new document: the time of the first results after the start of
# the navigation (performance.now() counts from it), and of the next frame after them.
RECORD_FIRST_RESULTS = '''
    window.tuvekFirstResults = null;
    new MutationObserver((records, observer) => {
        const results = document.getElementById('Results');
        if (results && results.getAttribute('aria-busy') === 'false') {
            const shown = performance.now();
            observer.disconnect();
            requestAnimationFrame(() => {
                window.tuvekFirstResults = {shown, painted: performance.now()};
            });
        }
    }).observe(document, {subtree: true, attributes: true, attributeFilter: ['aria-busy']});
'''


def percentile_95(values):
    values = sorted(values)
    return values[min(len(values) - 1, round(0.95 * (len(values) - 1)))]


def summary(values):
    return (f'median {statistics.median(values):6.2f} ms, 95 % {percentile_95(values):6.2f} ms, '
            f'worst {max(values):6.2f} ms')


def ratios(values, plain):
    return (f'median {statistics.median(values) / statistics.median(plain):.2f}, '
            f'95 % {percentile_95(values) / percentile_95(plain):.2f}')


def type_keys(page, start_text, keys, count):
    page.open()
    page.set_texts(['200', '20', start_text, '63', '100'])
    page.element('EditTloustka').click()
    page.keys(Keys.END)
    return record_keys(page, 'Results', keys, count)


def record_keys(page, results, keys, count):
    page.driver.execute_script(RECORD_KEYS, results)
    for i in range(count):
        page.keys(keys[i % len(keys)])
        time.sleep(0.05)
    time.sleep(0.5)
    return page.driver.execute_script('return window.tuvekLatency')


def type_planning_keys(page, command, figure, keys, count):
    page.open()
    page.open_planning()
    page.ask(command)
    page.element('PlanEdit' + figure).click()
    page.keys(Keys.END)
    return record_keys(page, 'PlanResults', keys, count)


def first_results(page, first_visit):
    page.as_first_visit(first_visit)
    page.open()
    return WebDriverWait(page.driver, PATIENCE_SECONDS).until(
        lambda driver: driver.execute_script('return window.tuvekFirstResults'))


def print_first_load(page, site, folder):
    """The first load, in a fresh profile: nothing comes from a cache."""
    page.open()
    entries = page.driver.execute_script('''
        return [...performance.getEntriesByType('navigation'),
                ...performance.getEntriesByType('resource')].map(
            (entry) => [entry.name, entry.transferSize, entry.encodedBodySize])''')
    print('first load (a plain static server, no compression):')
    total = 0
    compressed = 0
    for name, transferred, body in entries:
        path = name[len(site.url):] or 'index.html'
        if transferred == 0:
            print(f'  {path:20} again, from the cache')
            continue
        with open(os.path.join(folder, path), 'rb') as file:
            packed = len(gzip.compress(file.read(), 9))
        total += transferred
        compressed += packed
        print(f'  {path:20} {transferred:7} bytes transferred (body {body:7}), '
              f'gzip -9 {packed:6}')
    print(f'  in all {total} bytes transferred; with gzip -9 about {compressed} bytes')


def compare(title, measured):
    """Prints the figures of each page and their ratios to the plain page's."""
    print(title)
    for what, label in [('shown', 'results shown'), ('painted', 'next frame')]:
        plain = [entry[what] for entry in measured[PLAIN]]
        print(f'  {label}:')
        for name, entries in measured.items():
            values = [entry[what] for entry in entries]
            ratio = '' if name == PLAIN else f'; {ratios(values, plain)} times the plain page'
            print(f'    {name:26} {summary(values)}{ratio}')


def write_plain_pages(site_folder, plain_folder, dressed_folder):
    """The plain page, and its script in the page's own HTML and style (the page's folder
    without its script and worker, the step buttons enabled)."""
    with open(os.path.join(plain_folder, 'index.html'), 'w', encoding='utf-8') as file:
        file.write(PLAIN_HTML)
    shutil.copytree(site_folder, dressed_folder)
    for name in ['tuvek.js', 'service-worker.js']:
        os.remove(os.path.join(dressed_folder, name))
    index = os.path.join(dressed_folder, 'index.html')
    with open(index, encoding='utf-8') as file:
        html = file.read()
    html = html.replace('src="tuvek.js"', 'src="plain.js"').replace(' aria-disabled="true"', '')
    with open(index, 'w', encoding='utf-8') as file:
        file.write(html)
    for folder in [plain_folder, dressed_folder]:
        with open(os.path.join(folder, 'plain.js'), 'w', encoding='utf-8') as file:
            file.write(PLAIN_JS)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--keys', type=int, default=200, help='keys typed into each page')
    parser.add_argument('--loads', type=int, default=40, help='navigations of each kind')
    parser.add_argument('--site', default=os.path.join('build', 'web', 'site'))
    arguments = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix='tuvek-plain-') as scratch:
        folders = {PAGE: arguments.site, PLAIN: os.path.join(scratch, 'plain'),
                   DRESSED: os.path.join(scratch, 'dressed')}
        os.mkdir(folders[PLAIN])
        write_plain_pages(arguments.site, folders[PLAIN], folders[DRESSED])
        sites = {name: Site(folder) for name, folder in folders.items()}
        for site in sites.values():
            site.__enter__()
        try:
            pages = {name: Page(site, 'cs') for name, site in sites.items()}
            try:
                print_first_load(pages[PAGE], sites[PAGE], arguments.site)
                for title, start, keys in [
                        ('ordinary rolls', '0,12', ['5', Keys.BACKSPACE]),
                        ('long runs and ordinary rolls', '1E-1', ['4', Keys.BACKSPACE])]:
                    measured = {name: [] for name in pages}
                    turns = 10
                    for _ in range(turns):
                        for name, page in pages.items():
                            measured[name] += type_keys(page, start, keys,
                                                        max(2, arguments.keys // turns))
                    compare(f'key to results, {title} ({len(measured[PAGE])} keys answered '
                            'in the page):', measured)
                for title, command, figure in [
                        ('the smallest outer diameter for 5000 or 50005 labels',
                         'outer-for-labels', 'CilEtiket'),
                        ('whole labels and rolls for an order', 'labels', 'Tloustka')]:
                    measured = type_planning_keys(pages[PAGE], command, figure,
                                                  ['5', Keys.BACKSPACE], arguments.keys)
                    print(f'key to answer in the planning section, {title} ({len(measured)} '
                          'keys answered):')
                    for what, label in [('shown', 'answer shown'), ('painted', 'next frame')]:
                        print(f'  {label}: {summary([entry[what] for entry in measured])}')
            finally:
                for page in pages.values():
                    page.close()

            # Each kind of visit in browsers of its own; a later visit after one that has
            # left the page's service worker active.
            for title, first_visit in [('a first visit', True), ('a later visit', False)]:
                pages = {name: Page(site, 'cs') for name, site in sites.items()}
                try:
                    if not first_visit:
                        pages[PAGE].open()
                        pages[PAGE].caches()
                    for page in pages.values():
                        page.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                                    {'source': RECORD_FIRST_RESULTS})
                    measured = {name: [] for name in pages}
                    for _ in range(arguments.loads):
                        for name, page in pages.items():
                            measured[name].append(first_results(page, first_visit))
                    compare(f'first results after the start of navigation, {title} '
                            f'({arguments.loads} loads of each):', measured)
                finally:
                    for page in pages.values():
                        page.close()
        finally:
            for site in sites.values():
                site.__exit__(None, None, None)


if __name__ == '__main__':
    main()
