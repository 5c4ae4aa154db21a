#!/usr/bin/python3
"""The web page's budgets in headless Chromium, medians of several runs:
- first visit: milliseconds from navigation until the calculations are loaded and the buttons
  work, each run in a fresh browser profile (nothing cached; budget 300 ms);
- reload: the same with the page cached (budget 150 ms);
- the sheet: milliseconds from a changed input until the sheet and its plot show it and the next
  frame is painted (budget 50 ms), on the worked example with a core and the valves' Ri, so the
  circuit and the response are computed each time.

    web_startup.py URL|FOLDER [RUNS]      (a folder is served on 127.0.0.1 for the run)
Exits 1 when a median is over its budget.
"""
import os
import statistics
import subprocess
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

FIRST_VISIT_BUDGET_MS = 300
STARTUP_BUDGET_MS = 150
SHEET_BUDGET_MS = 50

server = None
url = sys.argv[1]
if os.path.isdir(url):
    server = subprocess.Popen([sys.executable, "-m", "http.server", "0", "--bind", "127.0.0.1",
                               "--directory", url], stdout=subprocess.PIPE, text=True)
    url = f"http://127.0.0.1:{server.stdout.readline().split(' port ')[1].split()[0]}/"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--window-size=1400,1000"):
    options.add_argument(flag)


def browser():
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def load(query, on=None):
    on = on or driver
    on.get(url + "?" + query)
    WebDriverWait(on, 20).until(
        lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
    return float(on.execute_script("return document.body.dataset.readyMs"))


first = []
for run in range(runs):
    fresh = browser()  # a profile of its own: nothing cached, no service worker yet
    try:
        first.append(load(f"first{run}", fresh))
    finally:
        fresh.quit()
driver = browser()
startup = []
updates = []
try:
    load("clear")
    driver.execute_script("localStorage.clear()")
    for run in range(runs):
        startup.append(load(str(run)))
    driver.execute_script("""
        const set = (id, value, kind) => {
          const e = document.getElementById(id);
          e.value = value;
          e.dispatchEvent(new Event(kind));
        };
        for (const [id, value] of [['Edit1', '100'], ['Edit2', '50'], ['Edit3', '0,95'],
                                   ['Edit4', '0,25'], ['Edit5', '1'], ['Edit10', '5000'],
                                   ['Edit11', '8']]) set(id, value, 'input');
        set('choice_core', 'EI-96|32', 'change');
        set('choice_plate_resistance_ohm', '2000', 'change');""")
    for run in range(max(runs, 15)):
        updates.append(driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const edit = document.getElementById('Edit1');
            const started = performance.now();
            edit.value = String(80 + arguments[0]);
            edit.dispatchEvent(new Event('input'));
            requestAnimationFrame(() => setTimeout(() => done(performance.now() - started)));""",
                                                   run))
finally:
    driver.quit()
    if server:
        server.kill()
first_ms = statistics.median(first)
startup_ms = statistics.median(startup)
sheet_ms = statistics.median(updates)
print(f"page usable after a first visit: {first_ms:.0f} ms (median of {len(first)}; budget "
      f"{FIRST_VISIT_BUDGET_MS} ms)")
print(f"page usable after a reload: {startup_ms:.0f} ms (median of {len(startup)}; budget "
      f"{STARTUP_BUDGET_MS} ms)")
print(f"sheet and plot updated after: {sheet_ms:.1f} ms (median of {len(updates)}, worst "
      f"{max(updates):.1f}; budget {SHEET_BUDGET_MS} ms)")
sys.exit(0 if first_ms < FIRST_VISIT_BUDGET_MS and startup_ms < STARTUP_BUDGET_MS and
         sheet_ms < SHEET_BUDGET_MS else 1)
