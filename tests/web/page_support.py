"""What the page's suites share: headless Chromium, and a test case that loads the page as a first
visitor sees it and works it as a person would (clicks, keys, downloads)."""
import os
import shutil
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait


def start_driver(width=1200, height=900):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--window-size={width},{height}"):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class PageCase(unittest.TestCase):
    URL = ""
    WINDOW = (1200, 900)

    @classmethod
    def setUpClass(cls):
        cls.driver = start_driver(*cls.WINDOW)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()

    def setUp(self):
        self.fresh_page()

    def load(self, url=None):
        self.driver.get(url or self.URL)
        self.wait_until_ready()

    def wait_until_ready(self):
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))

    def fresh_page(self):
        """The page as a first visitor sees it: the design the browser kept is forgotten."""
        self.load()
        self.driver.execute_script("localStorage.clear()")
        self.load()

    def element(self, name):
        return self.driver.find_element(By.ID, name)

    def type(self, name, text, then=None):
        edit = self.element(name)
        edit.click()
        edit.send_keys(Keys.CONTROL, "a")
        edit.send_keys(Keys.DELETE)
        if text:
            edit.send_keys(text)
        if then:
            edit.send_keys(then)

    def value(self, name):
        return self.element(name).get_attribute("value")

    def downloads(self):
        """A new folder the page's downloads land in."""
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        self.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": folder})
        return folder

    def wait_for_file(self, path):
        for _ in range(100):
            if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
                return path
            time.sleep(0.1)
        self.fail(f"{path} was not downloaded")

    def overlapping(self, selector):
        """The pairs of shown elements matching `selector` whose boxes overlap."""
        return self.driver.execute_script("""
            const boxes = [...document.querySelectorAll(arguments[0])]
              .filter(e => e.offsetParent !== null)
              .map(e => [e.id || e.textContent, e.getBoundingClientRect()]);
            const hits = [];
            for (let i = 0; i < boxes.length; i++)
              for (let j = i + 1; j < boxes.length; j++) {
                const [a, ra] = boxes[i], [b, rb] = boxes[j];
                if (ra.left < rb.right && rb.left < ra.right && ra.top < rb.bottom && rb.top < ra.bottom)
                  hits.push(a + '/' + b);
              }
            return hits;""", selector)

    def open_file(self, path):
        """Through the page's own file chooser, as File -> Open shows it."""
        chooser = self.element("DesignFile")
        self.driver.execute_script("arguments[0].hidden = false", chooser)
        chooser.send_keys(path)
        self.driver.execute_script("arguments[0].hidden = true", chooser)
