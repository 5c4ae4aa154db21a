#!/usr/bin/python3
"""Start-up of the web page in headless Chromium: milliseconds from navigation until the
calculations are loaded and the buttons work, median of several loads.

    web_startup.py URL [RUNS]
"""
import statistics
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

url = sys.argv[1]
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
options = webdriver.ChromeOptions()
options.binary_location = "/usr/bin/chromium"
for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync"):
    options.add_argument(flag)
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
times = []
try:
    for _ in range(runs):
        driver.get(url + "?" + str(len(times)))
        WebDriverWait(driver, 20).until(
            lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))
        times.append(float(driver.execute_script("return document.body.dataset.readyMs")))
finally:
    driver.quit()
print(f"page usable after: {statistics.median(times):.0f} ms (median of {runs})")
