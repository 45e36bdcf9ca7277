"""The web page's screenshots in the README, from headless Chromium: docs/web-desktop.png at a
desktop width, docs/web-phone.png on one screen of a phone and docs/web-planning.png at a
wide desktop's width with the planning section unfolded on a question of the outer
diameter, in Czech.

    python3 tools/web-page/PageScreenshots.py [--site build/web/site] [--out docs]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'web'))
from WebPage import Page, Site  # noqa: E402

# Each view: its width, its height (None: as tall as the page), whether it is a phone's
# (touch, a coarse pointer) and whether the planning section is unfolded. The phone's is one
# screen of 360 x 740: the fields and the results fit it, the about block follows below.
VIEWS = {'web-desktop.png': (800, None, False, False), 'web-phone.png': (360, 740, True, False),
         'web-planning.png': (1024, None, False, True)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--site', default=os.path.join('build', 'web', 'site'))
    parser.add_argument('--out', default='docs')
    arguments = parser.parse_args()

    with Site(arguments.site) as site:
        for name, (width, height, phone, planning) in VIEWS.items():
            with Page(site, 'cs') as page:
                driver = page.driver
                driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': phone})
                metrics = {'width': width, 'height': height or 600, 'deviceScaleFactor': 1,
                           'mobile': phone}
                driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', metrics)
                page.open()
                if planning:
                    page.open_planning()
                    page.ask('outer-for-labels', units={'Vnitrni': 'in'},
                             texts={'Vnitrni': '3', 'CilEtiket': '2000'})
                    page.driver.execute_script('document.activeElement.blur()')
                if height is None:
                    metrics['height'] = driver.execute_script(
                        'return document.documentElement.scrollHeight')
                    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', metrics)
                driver.save_screenshot(os.path.join(arguments.out, name))
                print(os.path.join(arguments.out, name), f'{width} x {metrics["height"]}')


if __name__ == '__main__':
    main()
