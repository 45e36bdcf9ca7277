"""How fast the web page answers keys, measured in headless Chromium, and what its first
load transfers.

    python3 tools/web-page/PageLatency.py [--keys N] [--site build/web/site]

Types into the thickness field, a key every 50 ms, and takes from the Performance API the
time from each key's keydown event to the results on the page (the results region no
longer busy) and to the next frame after that. First the bytes of the first load, as a
plain static server transfers them and as gzip -9 would; then two runs of keys: keys that
give ordinary rolls (the thickness 0,12 and 0,125 by turns), and keys that supersede a
run of about 9e15 passes (the thickness 1E-14, and 1E-1 after a Backspace, which is what
is measured).
"""

import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'web'))
from selenium.webdriver.common.keys import Keys  # noqa: E402

from WebPage import Page, Site  # noqa: E402

RECORD = '''
    window.tuvekLatency = [];
    let keyTime = null;
    document.addEventListener('keydown', (event) => { keyTime = event.timeStamp; }, true);
    const results = document.getElementById('Results');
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


def summary(values):
    values = sorted(values)
    p95 = values[min(len(values) - 1, round(0.95 * (len(values) - 1)))]
    return (f'median {statistics.median(values):.2f} ms, 95 % {p95:.2f} ms, '
            f'worst {values[-1]:.2f} ms')


def measure(page, start_text, keys, count):
    page.open()
    page.set_texts(['200', '20', start_text, '63', '100'])
    page.element('EditTloustka').click()
    page.keys(Keys.END)
    page.driver.execute_script(RECORD)
    for i in range(count):
        page.keys(keys[i % len(keys)])
        time.sleep(0.05)
    time.sleep(0.5)
    return page.driver.execute_script('return window.tuvekLatency')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--keys', type=int, default=200)
    parser.add_argument('--site', default=os.path.join('build', 'web', 'site'))
    arguments = parser.parse_args()

    with Site(arguments.site) as site, Page(site, 'cs') as page:
        # The first load, in a fresh profile: nothing comes from a cache.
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
                print(f'  {path:16} again, from the cache')
                continue
            with open(os.path.join(arguments.site, path), 'rb') as file:
                packed = len(gzip.compress(file.read(), 9))
            total += transferred
            compressed += packed
            print(f'  {path:16} {transferred:7} bytes transferred (body {body:7}), '
                  f'gzip -9 {packed:6}')
        print(f'  in all {total} bytes transferred; with gzip -9 about {compressed} bytes')

        for title, start, keys in [('ordinary rolls', '0,12', ['5', Keys.BACKSPACE]),
                                   ('superseding a long run', '1E-1', ['4', Keys.BACKSPACE])]:
            latencies = measure(page, start, keys, arguments.keys)
            print(f'keystroke to results, {title} ({len(latencies)} keys answered):')
            print('  results shown:  ' + summary([entry['shown'] for entry in latencies]))
            print('  next frame:     ' + summary([entry['painted'] for entry in latencies]))


if __name__ == '__main__':
    main()
