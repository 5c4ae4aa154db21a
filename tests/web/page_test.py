#!/usr/bin/python3
"""The kevris web page in headless Chromium, driven from outside as a person would: typing,
clicking, Tab, the failure dialog, and the page at 200 % zoom.

    page_test.py URL
"""
import json
import os
import shutil
import sys
import tempfile
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

from page_support import PageCase

TAB_ORDER = ["Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Button1", "Edit6", "Edit7", "Edit8",
             "Edit9", "Edit10", "Edit11", "Edit12", "Button2", "Edit13", "Edit14", "Edit15",
             "Edit16", "Edit17"]


class Page(PageCase):
    def dialog_shown(self):
        return self.driver.execute_script(
            "return document.getElementById('failure').classList.contains('shown')")

    def test_worked_examples(self):
        for name, text in (("Edit1", "100"), ("Edit2", "50"), ("Edit3", "0,95"),
                           ("Edit4", "0,25"), ("Edit5", "1")):
            self.type(name, text)
        self.element("Button1").click()
        self.assertEqual(self.value("Edit6"), "Требуемая мощность:165,067916255101")
        self.assertEqual(self.value("Edit9"), "120")
        self.assertEqual(self.value("Edit17"), "2,54823595718813")
        self.type("Edit10", "5000")
        self.type("Edit11", "8")
        self.element("Button2").click()
        self.assertEqual(self.value("Edit13"), "Первичка: 2942,19470723657 Витков")
        self.assertEqual(self.value("Edit14"), "Вторичка: 124,053821260798 Витков")
        self.assertEqual(self.value("Edit15"), "Диаметр первички: 0,300161534590208 мм")
        self.assertEqual(self.value("Edit16"), "Диаметр вторички: 0,859172773422827 мм")
        for name, text in (("Edit1", "50"), ("Edit2", "80"), ("Edit3", "0,9"),
                           ("Edit4", "0,22"), ("Edit5", "0,8")):
            self.type(name, text)
        self.element("Button1").click()
        self.assertEqual(self.value("Edit6"), "Требуемая мощность:122,29005257281")
        self.assertEqual(self.value("Edit17"), "2,57863348488122")
        self.assertFalse(self.dialog_shown())

    def test_failure_dialog(self):
        cases = [
            ({}, "'' is not a valid floating point value.", None),
            ({"Edit1": "100", "Edit2": "50,5", "Edit3": "0,95", "Edit4": "0,25", "Edit5": "1"},
             "'50,5' is not a valid integer value.", None),
            ({"Edit1": "100", "Edit2": "50", "Edit3": "0", "Edit4": "0,25", "Edit5": "1"},
             "Floating point division by zero.", None),
            ({"Edit1": "100", "Edit2": "-50", "Edit3": "0,95", "Edit4": "0,25", "Edit5": "1"},
             "Invalid floating point operation.", None),
            ({"Edit1": "100", "Edit2": "50", "Edit3": "0,95", "Edit4": "0,25", "Edit5": "1",
              "Edit7": "1E200", "Edit8": "1E200"},
             "Floating point overflow.", "Требуемая мощность:165,067916255101"),
        ]
        for key, (fields, message, edit6) in zip((Keys.ENTER, Keys.ESCAPE) * 3, cases):
            with self.subTest(message=message):
                self.fresh_page()
                for name, text in fields.items():
                    self.type(name, text)
                self.element("Button1").click()
                self.assertTrue(self.dialog_shown())
                box = self.driver.find_element(By.CSS_SELECTOR, "[role=alertdialog]")
                self.assertEqual(box.find_element(By.ID, "failureTitle").text, "kevris")
                self.assertEqual(box.find_element(By.ID, "failureMessage").text, message)
                self.assertEqual(len(box.find_elements(By.TAG_NAME, "button")), 1)
                self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"),
                                 "failureOk")
                self.driver.switch_to.active_element.send_keys(key)
                self.assertFalse(self.dialog_shown())
                self.assertEqual(self.value("Edit6"), edit6 or "")
                self.assertEqual(self.value("Edit9"), "")

    def test_markup_in_a_message_is_plain_text(self):
        self.type("Edit1", "<b>5</b>&lt;   x")
        self.element("Button1").click()
        self.assertEqual(self.driver.execute_script(
            "return document.getElementById('failureMessage').textContent"),
            "'<b>5</b>&lt;   x' is not a valid floating point value.")

    def test_tab_order(self):
        self.element("Edit1").click()
        seen = ["Edit1"]
        for _ in TAB_ORDER[1:]:
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
            seen.append(self.driver.switch_to.active_element.get_attribute("id"))
        self.assertEqual(seen, TAB_ORDER)

    def test_design_files_open_and_save(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        fields = {f"Edit{n}": "" for n in range(1, 18)}
        fields.update({"Edit1": "100", "Edit2": "50", "Edit3": "0.95", "Edit4": "0.25",
                       "Edit5": "1", "Edit7": "12", "Edit8": "10", "Edit12": "2"})
        path = os.path.join(folder, "saved-in-english.kevris")
        with open(path, "w", encoding="utf-8") as out:
            json.dump({"format": "kevris-design", "version": 1, "decimal_separator": ".",
                       "fields": fields}, out)
        self.open_file(path)
        WebDriverWait(self.driver, 10).until(lambda d: self.value("Edit3") == "0,95")
        self.element("Button1").click()
        self.assertEqual(self.value("Edit6"), "Требуемая мощность:165,067916255101")

        downloads = self.downloads()
        self.element("SaveDesign").click()
        # Saved under the name it was opened with.
        saved = os.path.join(downloads, "saved-in-english.kevris")
        self.wait_for_file(saved)
        with open(saved, encoding="utf-8") as text:
            design = json.load(text)
        self.assertEqual(design["decimal_separator"], ",")
        self.assertEqual(design["fields"]["Edit3"], "0,95")
        self.assertEqual(design["fields"]["Edit6"], "Требуемая мощность:165,067916255101")

        broken = os.path.join(folder, "broken.kevris")
        with open(broken, "w", encoding="utf-8") as out:
            out.write("{\n  nonsense")
        self.open_file(broken)
        WebDriverWait(self.driver, 10).until(lambda d: self.dialog_shown())
        # The module says why in the page's language.
        self.assertEqual(self.element("failureMessage").text,
                         "'broken.kevris': ошибка JSON в строке 2, столбце 4")

    def test_a_desktop_design_keeps_its_choices_and_gives_a_spice_model(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        downloads = self.downloads()
        # An empty form gives no model: the box says why, as the buttons would.
        self.element("ExportSpice").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.dialog_shown())
        self.assertEqual(self.element("failureMessage").text,
                         "'' is not a valid floating point value.")
        self.element("failureOk").click()

        fields = {f"Edit{n}": "" for n in range(1, 18)}
        fields.update({"Edit1": "100", "Edit2": "50", "Edit3": "0,95", "Edit4": "0,25",
                       "Edit5": "1", "Edit7": "10,24", "Edit8": "7,68", "Edit10": "5000",
                       "Edit11": "8", "Edit12": "2"})
        choices = {"core": "EI-96", "stack_mm": 32.0, "arrangement": "P-S-P",
                   "plate_resistance_ohm": 2000.0}
        path = os.path.join(folder, "from-the-desktop.kevris")
        with open(path, "w", encoding="utf-8") as out:
            json.dump({"format": "kevris-design", "version": 2, "decimal_separator": ",",
                       "fields": fields, "choices": choices, "note": "для 6П3С"}, out,
                      ensure_ascii=False)
        self.open_file(path)
        WebDriverWait(self.driver, 10).until(lambda d: self.value("Edit7") == "10,24")
        self.type("Edit1", "90")

        self.element("SaveDesign").click()
        saved = os.path.join(downloads, "from-the-desktop.kevris")
        self.wait_for_file(saved)
        with open(saved, encoding="utf-8") as text:
            design = json.load(text)
        self.assertEqual(design["fields"]["Edit1"], "90")
        self.assertEqual(design["note"], "для 6П3С")
        for key, value in choices.items():
            self.assertEqual(design["choices"][key], value, key)

        self.element("ExportSpice").click()
        model_path = os.path.join(downloads, "from-the-desktop.cir")
        self.wait_for_file(model_path)
        with open(model_path, encoding="utf-8") as text:
            model = text.read()
        self.assertTrue(model.startswith("* kevris "), model[:200])
        self.assertIn(".subckt KEVRIS_OT A1 CT A2 S+ S- T4\n", model)
        self.assertIn("*   power            90 W\n", model)
        self.assertFalse(self.dialog_shown())

    def test_layout_and_zoom(self):
        rects = self.driver.execute_script("""
            const form = document.getElementById('Form1').getBoundingClientRect();
            const out = {form: [form.width, form.height]};
            for (const id of ['Edit1', 'Edit17', 'Button1', 'Button2', 'Label19', 'Edit13'])  {
              const r = document.getElementById(id).getBoundingClientRect();
              out[id] = [r.left - form.left, r.top - form.top, r.width, r.height];
            }
            return out;""")
        self.assertEqual(rects["form"], [890, 682])
        self.assertEqual(rects["Edit1"], [304, 56, 57, 26])
        self.assertEqual(rects["Edit17"], [216, 640, 105, 26])
        self.assertEqual(rects["Button1"], [32, 432, 289, 41])
        self.assertEqual(rects["Button2"], [584, 224, 233, 33])
        self.assertEqual(self.element("Edit1").get_attribute("aria-label") != "", True)
        # At 200 % the controls keep clear of each other.
        self.driver.execute_script("document.body.style.zoom = '200%'")
        overlaps = self.overlapping("#Form1 input, #Form1 button")
        self.assertEqual(overlaps, [])


if __name__ == "__main__":
    PageCase.URL = sys.argv.pop(1)
    unittest.main(verbosity=2)
