#!/usr/bin/python3
"""The design search on the page against kevris-cli design on the same machine: the median wall
time of each over three runs, for a push-pull and a single-ended stage, and their
ratio (budget 3: the page's workers, as many as the browser offers, within three times the
command line's time).

    web_search.py FOLDER KEVRIS_CLI      (the folder is served on 127.0.0.1 for the run)
Exits 1 when a ratio is over its budget.
"""
import statistics
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

RATIO_BUDGET = 3.0
RUNS = 3
FIELDS = {"Edit3": "0,95", "Edit4": "0,25", "Edit12": "1"}
SPECS = [
    ("push-pull, 100 W from 50 Hz", {"Edit1": "100", "Edit2": "50", "Edit5": "1",
                                     "Edit10": "5000", "Edit11": "8"},
     {"choice_plate_resistance_ohm": "2000"}, False),
    ("single-ended, 8 W from 30 Hz", {"Edit1": "8", "Edit2": "30", "Edit5": "0,8",
                                      "Edit10": "3000", "Edit11": "8"},
     {"choice_plate_resistance_ohm": "700", "choice_dc_current_a": "0,08"}, True),
]
OPTION_OF = {"choice_plate_resistance_ohm": "--plate-resistance",
             "choice_dc_current_a": "--dc-current"}

folder, cli = sys.argv[1], sys.argv[2]
server = subprocess.Popen([sys.executable, "-m", "http.server", "0", "--bind", "127.0.0.1",
                           "--directory", folder], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True)
url = f"http://127.0.0.1:{server.stdout.readline().split(' port ')[1].split()[0]}/"
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--window-size=1400,1000"):
    options.add_argument(flag)


def page_seconds(driver, fields, choices, single_ended):
    driver.get(url + "?bench")
    WebDriverWait(driver, 20).until(
        lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
    driver.execute_script("localStorage.clear()")
    driver.get(url + "?bench2")
    WebDriverWait(driver, 20).until(
        lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
    for name, text in {**FIELDS, **fields}.items():
        box = driver.find_element(By.ID, name)
        box.clear()
        box.send_keys(text)
    if single_ended:
        driver.find_element(By.ID, "choice_single_ended").click()
    for name, text in choices.items():
        box = driver.find_element(By.ID, name)
        box.clear()
        box.send_keys(text, Keys.TAB)
    driver.find_element(By.CSS_SELECTOR, "#designMenu .menuTitle").click()
    driver.find_element(By.ID, "menuSearch").click()
    time.sleep(1)  # as a person reads the dialog: the workers its opening made are ready
    start = driver.find_element(By.ID, "searchStart")
    started = time.monotonic()
    start.click()
    WebDriverWait(driver, 300, poll_frequency=0.02).until(
        lambda d: not start.get_attribute("disabled"))
    seconds = time.monotonic() - started
    rows = driver.find_elements(By.CSS_SELECTOR, "#searchFront tbody tr")
    if not rows:
        raise SystemExit("the page found nothing: " + driver.find_element(By.ID, "searchStatus").text)
    return seconds


def cli_seconds(fields, choices, single_ended):
    args = [cli, "design"]
    for name, text in {**FIELDS, **fields}.items():
        args += ["--" + name.lower(), text]
    for name, text in choices.items():
        args += [OPTION_OF[name], text]
    if single_ended:
        args.append("--single-ended")
    started = time.monotonic()
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    return time.monotonic() - started


status = 0
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    for name, fields, choices, single_ended in SPECS:
        page = statistics.median(page_seconds(driver, fields, choices, single_ended)
                                 for _ in range(RUNS))
        line = statistics.median(cli_seconds(fields, choices, single_ended) for _ in range(RUNS))
        ratio = page / line
        print(f"{name}: page {page:.2f} s, kevris-cli {line:.2f} s, ratio {ratio:.2f} "
              f"(budget {RATIO_BUDGET:g})")
        status = status or (ratio > RATIO_BUDGET)
finally:
    driver.quit()
    server.kill()
sys.exit(1 if status else 0)
