#!/usr/bin/python3
"""The whole design on the web page, driven from outside in headless Chromium: the sheet against
kevris-cli, the plot's -3 dB marks, taking a core, design files through kevris-cli and back,
English, the design kept over a reload, printing, offline use and a 390 px screen.

    design_page_test.py URL FOLDER KEVRIS_CLI
"""
import base64
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.select import Select
from selenium.webdriver.support.ui import WebDriverWait

from page_support import PageCase

FOLDER = CLI = ""
WORKED_EXAMPLE = {"Edit1": "100", "Edit2": "50", "Edit3": "0,95", "Edit4": "0,25", "Edit5": "1",
                  "Edit10": "5000", "Edit11": "8"}
OPTIONS = ["--edit1", "100", "--edit2", "50", "--edit3", "0,95", "--edit4", "0,25", "--edit5", "1",
           "--edit10", "5000", "--edit11", "8"]


def cli(*args):
    return subprocess.run([CLI, *args], check=True, capture_output=True, text=True).stdout


class DesignPage(PageCase):
    WINDOW = (1400, 1000)

    def type_worked_example(self):
        for name, text in WORKED_EXAMPLE.items():
            self.type(name, text)
        self.element("Button1").click()
        self.element("Button2").click()

    def choose(self, name, visible_text):
        Select(self.element(name)).select_by_visible_text(visible_text)

    def menu(self, menu_id, item_id):
        self.driver.find_element(By.CSS_SELECTOR, f"#{menu_id} .menuTitle").click()
        self.element(item_id).click()

    def figures(self):
        """{data-key: number} of every figure row the sheet shows."""
        return self.driver.execute_script("""
            const out = {};
            for (const row of document.querySelectorAll('#sheetBody [data-key][data-value]'))
              out[row.dataset.key] = Number(row.dataset.value);
            return out;""")

    def texts(self):
        return self.driver.execute_script("""
            const out = {};
            for (const row of document.querySelectorAll('#sheetBody tr[data-key^="fields."]'))
              out[row.dataset.key.slice(7)] = row.querySelector('td').textContent;
            return out;""")

    def test_the_sheet_is_kevris_cli_sheet(self):
        self.type_worked_example()
        self.choose("choice_core", "EI-96, набор 32,00 мм")
        # The core chosen on the sheet is the form's too.
        self.assertEqual((self.value("Edit7"), self.value("Edit8")), ("10,24", "7,68"))
        self.type("choice_plate_resistance_ohm", "2000", Keys.TAB)
        expected = json.loads(cli("sheet", *OPTIONS, "--core", "EI-96", "--stack", "32",
                                  "--plate-resistance", "2000", "--json"))
        self.assertEqual(self.texts(), {name: expected["fields"][name] for name in
                                        ("Edit6", "Edit9", "Edit17", "Edit13", "Edit14", "Edit15",
                                         "Edit16")})
        shown = self.figures()
        checked = ["primary_wire.required_mm", "primary_wire.iec", "secondary_wire.awg",
                   "build.needed_mm", "r1_ohm", "copper_loss_w", "insertion_loss_db",
                   "leakage_h", "capacitance_f", "f_low_hz", "magnetics.l1_1w_h",
                   "magnetics.b_peak_full_power_t", "magnetics.core_loss_w",
                   "magnetics.thd_full_power_pct", "magnetics.unbalance_tolerance_a"]
        for key in checked:
            value = expected
            for part in key.split("."):
                value = value[part]
            if isinstance(value, dict):
                value = value["nominal_mm"]
            with self.subTest(key=key):
                self.assertTrue(math.isclose(shown[key], value, rel_tol=1e-9), (shown[key], value))
        self.assertEqual([row.get_attribute("data-core") for row in
                          self.driver.find_elements(By.CSS_SELECTOR, "#candidates tbody tr")],
                         [core["name"] for core in expected["candidate_cores"]])
        # No field name is shown to the user.
        self.assertNotRegex(self.element("sheet").text, r"Edit\d")

        # The plot's -3 dB marks stand at the sheet's edges, on the logarithmic axis, which
        # reaches a decade beyond each as in the window.
        marks = self.driver.execute_script("""
            const over = document.querySelector('#plot .u-over');
            return [...document.querySelectorAll('#plot .edge')].map(e => [Number(e.dataset.hz),
                parseFloat(e.style.left) - over.offsetLeft, over.clientWidth, e.textContent]);""")
        low, high = self.driver.execute_script(
            "const chart = document.querySelector('#plot .plotArea').chart;"
            "return [chart.scales.x.min, chart.scales.x.max]")
        decade = lambda f, rounding: 10 ** rounding(math.log10(f))  # noqa: E731
        self.assertEqual((low, high),
                         (max(1, decade(min(10, expected["f_low_hz"] / 10), math.floor)),
                          min(1e6, decade(max(1e5, expected["f_high_hz"] * 10), math.ceil))))
        self.assertEqual(len(marks), 2)
        for (hz, x, width, label), edge in zip(marks, ("f_low_hz", "f_high_hz")):
            self.assertTrue(math.isclose(hz, expected[edge], rel_tol=1e-12))
            position = (math.log10(hz) - math.log10(low)) / (math.log10(high) - math.log10(low))
            self.assertAlmostEqual(x, position * width, delta=1.5)
            self.assertTrue(label.startswith("−3 дБ: "), label)
        # The -1 dB points too, each labelled with its frequency.
        marks1 = self.driver.execute_script(
            "return [...document.querySelectorAll('#plot .edge1db')].map(e => Number(e.dataset.hz))")
        self.assertEqual(len(marks1), 2)
        for hz, edge in zip(marks1, ("f_low_1db_hz", "f_high_1db_hz")):
            self.assertTrue(math.isclose(hz, expected[edge], rel_tol=1e-12))
        # The phase on its own axis, when asked for.
        self.element("showPhase").click()
        labels = self.driver.execute_script(
            "return document.querySelector('#plot .plotArea').chart.series.map(s => s.label ?? '')")
        # The linear model, then the bass at three levels with L1 following the flux.
        self.assertEqual(labels, ["Частота, Гц", "линейная модель", "1 мВт", "1 Вт",
                                  "полная мощность", "Фаза, °"])
        lengths = self.driver.execute_script(
            "return document.querySelector('#plot .plotArea').chart.data.map(d => d.length)")
        self.assertEqual(len(set(lengths)), 1, lengths)

    def test_design_for_me_runs_in_a_worker_and_takes_a_design(self):
        self.type_worked_example()
        self.type("choice_plate_resistance_ohm", "2000", Keys.TAB)
        self.type("choice_band", "40 25000 1", Keys.TAB)
        self.menu("designMenu", "menuSearch")
        self.element("searchStart").click()
        WebDriverWait(self.driver, 120).until(
            lambda d: not self.element("searchStart").get_attribute("disabled"))
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#searchFront tbody tr")
        self.assertTrue(rows, self.element("searchStatus").text)
        self.assertTrue(self.element("searchStatus").text.startswith("Найдено проектов: "))
        # The front kevris-cli design gives for the same design (the module's arithmetic is the
        # same; its mathematical library may differ in the last digit).
        designs = json.loads(cli("design", *OPTIONS, "--plate-resistance", "2000", "--band",
                                 "40 25000 1", "--json"))
        lightest = float(rows[0].find_elements(By.TAG_NAME, "td")[0].text.replace(",", "."))
        self.assertTrue(math.isclose(lightest, designs[0]["figures"]["mass_kg"], rel_tol=5e-3))
        # The front drawn, a point for each design: mass against insertion loss.
        plotted = self.driver.execute_script(
            "const area = document.querySelector('#searchPlot .plotArea');"
            "return [area.chart.data[0].length, area.points.map(p => p.design.figures.mass_kg)]")
        self.assertEqual(plotted[0], len(rows))
        self.assertEqual(sorted(plotted[1]), plotted[1])
        # Sorted by the heaviest first, the button of the first row takes that design.
        for _ in range(2):
            self.driver.find_elements(By.CSS_SELECTOR, "#searchFront th")[0].click()
        first = self.driver.find_elements(By.CSS_SELECTOR, "#searchFront tbody tr")[0]
        cells = [td.text for td in first.find_elements(By.TAG_NAME, "td")]
        self.assertGreaterEqual(float(cells[0].replace(",", ".")), lightest)
        first.find_element(By.CSS_SELECTOR, "button.take").click()
        self.assertFalse(self.element("search").get_attribute("open"))
        self.check_taken(cells)
        # The pointer on the plot's heaviest point says its design; a click takes it.
        self.menu("designMenu", "menuSearch")
        spot = self.driver.execute_script("""
            const area = document.querySelector('#searchPlot .plotArea'), u = area.chart;
            const last = u.data[0].length - 1, box = u.over.getBoundingClientRect();
            return [u.valToPos(u.data[0][last], 'x') - box.width / 2,
                    u.valToPos(u.data[1][last], 'y') - box.height / 2,
                    area.points[last].design.figures];""")
        over = self.driver.find_element(By.CSS_SELECTOR, "#searchPlot .u-over")
        self.driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", over)
        ActionChains(self.driver).move_to_element_with_offset(over, spot[0], spot[1]).perform()
        caption = self.driver.find_element(By.CSS_SELECTOR, "#searchPlot .caption").text
        self.assertTrue(caption.startswith(f"{spot[2]['mass_kg']:.3f}".replace(".", ",") + " кг: "),
                        caption)
        ActionChains(self.driver).click().perform()
        self.assertFalse(self.element("search").get_attribute("open"))
        self.assertEqual(self.value("choice_primary_turns"), str(spot[2]["primary_turns"]))
        self.assertEqual(self.value("choice_plan"), spot[2]["plan"])
        self.stale_results_ask_first()

    def check_taken(self, cells):
        core = next(c for c in json.loads(cli("cores", "--json")) if c["name"] == cells[1] and
                    f"{c['stack_mm']:.4g}".replace(".", ",") == cells[2])
        self.assertEqual((self.value("Edit7"), self.value("Edit8")),
                         (core["sc_text"], core["so_text"]))
        self.assertEqual(self.value("choice_primary_turns"), cells[4].split(" : ")[0])
        # Both buttons pressed on that core.
        self.assertTrue(self.value("Edit13").startswith("Первичка: "))

    def stale_results_ask_first(self):
        # A new design: the results found for the old one say so, and taking one asks first;
        # No keeps the new design.
        self.menu("fileMenu", "menuNew")
        self.element("askDiscard").click()
        self.type("Edit1", "8")
        self.menu("designMenu", "menuSearch")
        self.assertTrue(self.element("searchStale").is_displayed())
        self.driver.find_elements(By.CSS_SELECTOR, "#searchFront button.take")[0].click()
        alert = self.driver.switch_to.alert
        self.assertTrue(alert.text.startswith("Эти результаты найдены для прежнего проекта"))
        alert.dismiss()
        self.assertEqual((self.value("Edit1"), self.value("Edit7")), ("8", "12"))

    def test_the_winding_table_fits_the_sheet_at_1400_px(self):
        self.type_worked_example()
        self.choose("choice_core", "EI-96, набор 32,00 мм")
        sizes = self.driver.execute_script("""
            const body = document.getElementById('sheetBody');
            document.getElementById('windingTable').scrollIntoView();
            return [body.scrollWidth, body.clientWidth];""")
        self.assertLessEqual(sizes[0], sizes[1])

    def test_search_limits_are_refused_as_kevris_cli_refuses_them(self):
        self.type_worked_example()
        self.type("choice_plate_resistance_ohm", "2000", Keys.TAB)
        self.menu("designMenu", "menuSearch")
        self.assertEqual((self.value("search_temperature_rise_c"),
                          self.value("search_current_density_a_mm2")), ("40", "3"))
        self.type("search_current_density_a_mm2", "1e308")
        self.element("searchStart").click()
        WebDriverWait(self.driver, 30).until(
            lambda d: not self.element("searchStart").get_attribute("disabled"))
        self.assertEqual(self.element("searchStatus").text,
                         "Подбор не выполнен: Наибольшая плотность тока, А/мм²: «1e308» вне "
                         "пределов: от 0,1 до 20")
        self.assertFalse(self.driver.find_elements(By.CSS_SELECTOR, "#searchFront tbody tr"))

    def test_taking_a_candidate_core_fills_edit7_and_edit8(self):
        self.type_worked_example()
        # No core yet: the sheet says so in the window's words, and previews the circuit on the
        # smallest candidate without touching the form.
        self.assertEqual(
            self.driver.find_element(By.CSS_SELECTOR, "[data-key=circuit_missing]").text,
            "Схема замещения не рассчитана: сердечник не выбран (из каталога или свой: ширина "
            "керна и набор)")
        candidates = json.loads(cli("sheet", *OPTIONS, "--json"))["candidate_cores"]
        smallest = candidates[0]
        preview = json.loads(cli("sheet", *OPTIONS, "--core", smallest["name"], "--stack",
                                 str(smallest["stack_mm"]), "--json"))
        self.assertIn(f"Предварительно: {smallest['name']}, набор", self.element("sheet").text)
        self.assertTrue(math.isclose(self.figures()["preview.magnetics.l1_1w_h"],
                                     preview["magnetics"]["l1_1w_h"], rel_tol=1e-9))
        self.assertEqual((self.value("Edit7"), self.value("Edit8")), ("12", "10"))
        expected = candidates[1]
        self.driver.find_elements(By.CSS_SELECTOR, "#candidates button.take")[1].click()
        self.assertEqual((self.value("Edit7"), self.value("Edit8")),
                         (expected["sc_text"], expected["so_text"]))
        self.assertEqual(Select(self.element("choice_core")).first_selected_option.text,
                         f"{expected['name']}, набор {expected['stack_mm']:.2f} мм".replace(".", ","))
        # So does a row of the core table (Design menu).
        self.menu("designMenu", "menuCores")
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#cores tbody tr")
        self.assertEqual(len(rows), len(json.loads(cli("cores", "--json"))))
        rows[0].find_element(By.CSS_SELECTOR, "button.take").click()
        self.assertFalse(self.element("cores").get_attribute("open"))
        first = json.loads(cli("cores", "--json"))[0]
        self.assertEqual((self.value("Edit7"), self.value("Edit8")),
                         (first["sc_text"], first["so_text"]))

    def test_design_files_go_through_kevris_cli_and_back(self):
        downloads = self.downloads()
        self.type_worked_example()
        self.choose("choice_core", "EI-105, набор 35,00 мм")
        self.choose("choice_arrangement", "P-S-P")
        self.type("choice_plate_resistance_ohm", "1700", Keys.TAB)
        self.type("choice_gap_mm", "0,1", Keys.TAB)
        self.type("choice_unbalance_current_a", "0,004", Keys.TAB)
        self.type("choice_taps_ohm", "4 8 16", Keys.TAB)
        self.type("choice_ultralinear_percent", "43", Keys.TAB)
        self.type("choice_band", "30 30000 1", Keys.TAB)
        self.choose("choice_material", "M6")
        # A text the design library's reader refuses: its words beside the inputs, the last
        # value kept.
        self.type("choice_bobbin_wall_mm", "300", Keys.TAB)
        self.assertEqual(self.element("choiceProblems").text,
                         "Стенка каркаса, мм: «300» вне пределов: от 0 до 100")
        # A search limit typed is the design's: saved in its file.
        self.menu("designMenu", "menuSearch")
        self.type("search_thd_pct", "1,5")
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.type("note", "для 6П3С\nвторой ряд")
        self.driver.switch_to.active_element.send_keys(Keys.CONTROL, "s")  # as File -> Save
        saved = self.wait_for_file(os.path.join(downloads, "design.kevris"))
        # kevris-cli reads it and saves it again with the same choices and note.
        again = os.path.join(downloads, "again.kevris")
        cli("sheet", "--design", saved, "--save", again)
        with open(again, encoding="utf-8") as text:
            design = json.load(text)
        self.assertEqual(design["note"], "для 6П3С\nвторой ряд")
        self.assertEqual(design["search_limits"], {"thd_pct": 1.5})
        for key, value in (("core", "EI-105"), ("stack_mm", 35), ("arrangement", "P-S-P"),
                           ("plate_resistance_ohm", 1700), ("gap_mm", 0.1),
                           ("unbalance_current_a", 0.004),
                           ("taps_ohm", [4, 8, 16]), ("ultralinear_percent", 43),
                           ("band", {"from_hz": 30, "to_hz": 30000, "db": 1}),
                           ("material", "M6"), ("bobbin_wall_mm", 1.5)):
            self.assertEqual(design["choices"][key], value, key)

        # The other way: a design kevris-cli made opens on the page with everything in it.
        elsewhere = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, elsewhere, True)
        made = os.path.join(elsewhere, "made-by-cli.kevris")
        cli("sheet", *OPTIONS, "--core", "EI-120", "--stack", "40", "--plan", "P S P:2 S P",
            "--single-ended", "--dc-current", "0,08", "--gap", "0,2", "--plate-resistance", "900",
            "--note", "однотактный", "--save", made)
        self.open_file(made)
        WebDriverWait(self.driver, 10).until(lambda d: self.value("choice_plan") == "P S P:2 S P")
        self.assertTrue(self.element("choice_single_ended").is_selected())
        self.assertEqual(self.value("choice_dc_current_a"), "0,08")
        self.assertEqual(self.value("note"), "однотактный")
        self.assertEqual(self.element("status").text, "made-by-cli.kevris")
        # A single-ended core's L1 against its gap, drawn beside the response.
        self.assertTrue(self.element("gapPlot").is_displayed())
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('#gapPlot .plotArea').chart.series.length"), 3)
        self.element("SaveDesign").click()
        with open(self.wait_for_file(os.path.join(downloads, "made-by-cli.kevris")),
                  encoding="utf-8") as text:
            resaved = json.load(text)
        with open(made, encoding="utf-8") as text:
            original = json.load(text)
        self.assertEqual(resaved["choices"], original["choices"])
        self.assertEqual(resaved["note"], original["note"])
        self.assertEqual(resaved["fields"], original["fields"])

    def sheet_rows(self):
        """[(key, heading, value)] of the sheet's rows, the preview's left out."""
        return [tuple(row) for row in self.driver.execute_script("""
            return [...document.querySelectorAll('#sheetBody tr[data-key]')]
              .filter(r => !r.dataset.key.startsWith('preview.'))
              .map(r => [r.dataset.key, r.querySelector('th').textContent,
                         r.querySelector('td').textContent]);""")]

    def test_the_sheet_shows_the_rows_of_kevris_cli_sheet_json(self):
        """The table of designs every front end draws alike, opened in the English page: every row
        kevris-cli's JSON gives, but for its text's detail rows, with the same name and value."""
        self.driver.find_element(By.CSS_SELECTOR, "#language .menuTitle").click()
        self.element("languageEn").click()
        data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        with open(os.path.join(data, "sheet_designs.tsv"), encoding="utf-8") as table:
            designs = [line.rstrip("\n").split("\t") for line in table if not line.startswith("#")]
        for name, *options in designs:
            options = [option.replace("@DATA@", data) for option in options]
            path = os.path.join(folder, "design.kevris")
            cli("sheet", *options, "--save", path)
            parts = json.loads(cli("sheet", "--design", path, "--json"))["parts"]
            expected = [(row["key"], row["label"],
                         row["value"] + (f" — {row['note']}" if row["note"] else ""))
                        for part in parts for row in part["rows"] if not row["detail"]]
            with open(path, encoding="utf-8") as file:
                self.drop(f"{name}.kevris", file.read())
            with self.subTest(design=name):
                try:
                    WebDriverWait(self.driver, 10).until(lambda d: self.sheet_rows() == expected)
                except Exception:  # the comparison below says how they differ
                    pass
                self.assertEqual(self.sheet_rows(), expected)

    def test_a_dropped_design_file_opens(self):
        fields = {f"Edit{n}": "" for n in range(1, 18)}
        fields.update({"Edit1": "75", "Edit3": "0,93", "Edit7": "12", "Edit8": "10", "Edit12": "2"})
        text = json.dumps({"format": "kevris-design", "version": 2, "decimal_separator": ",",
                           "fields": fields,
                           "choices": {"core": "EI-96", "stack_mm": 36}, "note": "брошен"},
                          ensure_ascii=False)
        self.driver.execute_script("""
            const data = new DataTransfer();
            data.items.add(new File([arguments[0]], 'dropped.kevris', {type: 'application/json'}));
            const target = document.getElementById('sheet');
            for (const type of ['dragenter', 'dragover', 'drop'])
              target.dispatchEvent(new DragEvent(type, {bubbles: true, cancelable: true,
                                                        dataTransfer: data}));""", text)
        WebDriverWait(self.driver, 10).until(lambda d: self.value("Edit1") == "75")
        self.assertEqual(self.value("Edit3"), "0,93")
        self.assertEqual(self.value("note"), "брошен")
        # A stack the catalogue does not list is shown as it is.
        self.assertEqual(Select(self.element("choice_core")).first_selected_option.text,
                         "EI-96, набор 36,00 мм")
        self.assertEqual(self.value("choice_stack_mm"), "36")
        self.assertEqual(self.element("status").text, "dropped.kevris")

    def drop(self, name, text):
        self.driver.execute_script("""
            const data = new DataTransfer();
            data.items.add(new File([arguments[1]], arguments[0], {type: 'application/json'}));
            const target = document.getElementById('sheet');
            for (const type of ['dragenter', 'dragover', 'drop'])
              target.dispatchEvent(new DragEvent(type, {bubbles: true, cancelable: true,
                                                        dataTransfer: data}));""", name, text)

    def test_open_and_a_drop_ask_before_a_modified_design_goes(self):
        fields = {f"Edit{n}": "" for n in range(1, 18)}
        fields["Edit1"] = "75"
        text = json.dumps({"format": "kevris-design", "version": 2, "decimal_separator": ",",
                           "fields": fields, "choices": {}, "note": ""})
        self.type("Edit1", "33")
        # A drop: Cancel keeps the design typed, "Don't save" opens the dropped one.
        self.drop("dropped.kevris", text)
        self.assertTrue(self.element("askSave").get_attribute("open"))
        self.element("askCancel").click()
        self.assertEqual(self.value("Edit1"), "33")
        self.drop("dropped.kevris", text)
        self.element("askDiscard").click()
        WebDriverWait(self.driver, 10).until(lambda d: self.value("Edit1") == "75")
        # Open asks before the file is chosen.
        self.type("Edit1", "34")
        self.menu("fileMenu", "menuOpen")
        self.assertTrue(self.element("askSave").get_attribute("open"))
        self.element("askCancel").click()
        self.assertEqual(self.value("Edit1"), "34")

    def test_a_full_storage_is_said_at_once_and_offers_the_file(self):
        self.assertFalse(self.element("storageWarning").is_displayed())
        # The browser's storage filled to the last byte it takes.
        self.driver.execute_script("""
            let chunk = 'x'.repeat(1 << 20), i = 0;
            while (chunk.length > 0) {
              try { localStorage.setItem('fill' + i++, chunk); }
              catch { chunk = chunk.slice(0, chunk.length >> 1); }
            }""")
        self.type("note", "n" * 4500)
        self.assertTrue(self.element("storageWarning").is_displayed())
        folder = self.downloads()
        self.element("storageSave").click()
        self.wait_for_file(os.path.join(folder, "design.kevris"))
        with open(os.path.join(folder, "design.kevris"), encoding="utf-8") as saved:
            self.assertEqual(json.load(saved)["note"], "n" * 4500)
        # Room again: kept, and the warning goes.
        self.driver.execute_script("""
            for (const key of Object.keys(localStorage))
              if (key.startsWith('fill')) localStorage.removeItem(key);""")
        self.type("Edit1", "5")
        self.assertFalse(self.element("storageWarning").is_displayed())

    def test_a_material_file_past_the_limit_is_refused_unread(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "huge.json")
        with open(path, "wb") as huge:
            huge.truncate(2500 << 20)  # sparse: 2.5 GB the disk does not hold
        chooser = self.element("MaterialFile")
        self.driver.execute_script("arguments[0].hidden = false", chooser)
        chooser.send_keys(path)
        self.driver.execute_script("arguments[0].hidden = true", chooser)
        WebDriverWait(self.driver, 10).until(lambda d: self.element("failure").is_displayed())
        self.assertEqual(self.element("failureMessage").text,
                         "'huge.json': больше 1 МиБ, это не материал.")

    def test_hostile_design_files_are_refused_as_kevris_cli_refuses_them(self):
        """Deep, wide, NUL-carrying and not-UTF-8 files: the failure box with kevris-cli's own
        message for the same bytes in the English page, the same message in Russian words in the
        Russian page, and the design left as it was."""
        self.type_worked_example()
        self.menu("language", "languageEn")
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        saved = os.path.join(folder, "good.kevris")
        cli("sheet", *OPTIONS, "--core", "EI-96", "--save", saved)
        with open(saved, "rb") as text:
            good = text.read()
        hostile = {
            "deep.kevris": b'{"format": ' + b"[" * 5000 + b"]" * 5000 + b', "version": 2}',
            "wide.kevris": b"{" + b",".join(b'"k%d":1' % i for i in range(5000)) + b"}",
            "nul.kevris": good + b"\0junk{{",
            "latin1.kevris": good.replace(b'"Edit1": "100"', b'"Edit1": "1\xe900"'),
        }
        for name, data in hostile.items():
            path = os.path.join(folder, name)
            with open(path, "wb") as out:
                out.write(data)
            refused = subprocess.run([CLI, "sheet", "--design", path], capture_output=True,
                                     text=True)
            self.assertEqual(refused.returncode, 2, name)
            message = refused.stderr.removeprefix("kevris-cli: ").strip().replace(path, name)
            self.open_file(path)
            WebDriverWait(self.driver, 10).until(
                lambda d: "shown" in self.element("failure").get_attribute("class"))
            shown = self.element("failureMessage").text
            self.element("failureOk").click()
            self.assertEqual(shown, message, name)
            self.assertEqual(self.value("Edit1"), "100", name)
        self.menu("language", "languageRu")
        russian = {"deep.kevris": "'deep.kevris': вложенность глубже 32 уровней",
                   "wide.kevris": "'wide.kevris': в объекте больше 256 ключей"}
        for name, words in russian.items():
            self.open_file(os.path.join(folder, name))
            WebDriverWait(self.driver, 10).until(
                lambda d: "shown" in self.element("failure").get_attribute("class"))
            shown = self.element("failureMessage").text
            self.element("failureOk").click()
            self.assertEqual(shown, words, name)

    def test_taking_a_core_presses_both_buttons_and_edits_mark_the_form(self):
        self.type_worked_example()
        self.assertTrue(self.element("outOfDate").get_attribute("hidden"))
        self.driver.find_elements(By.CSS_SELECTOR, "#candidates button.take")[0].click()
        expected = dict(line.split("\t") for line in cli(
            "both", *OPTIONS, "--edit7", self.value("Edit7"), "--edit8", self.value("Edit8"))
            .splitlines())
        for name, text in expected.items():
            self.assertEqual(self.value(name), text, name)
        self.assertTrue(self.element("outOfDate").get_attribute("hidden"))
        # A field changed after the buttons: the form keeps its results and says so; the sheet
        # follows the field.
        self.type("Edit1", "50")
        WebDriverWait(self.driver, 5).until(
            lambda d: not self.element("outOfDate").get_attribute("hidden"))
        self.assertEqual(self.value("Edit6"), expected["Edit6"])
        self.element("Button1").click()
        self.element("Button2").click()
        self.assertTrue(self.element("outOfDate").get_attribute("hidden"))

    def test_english_changes_every_text_and_the_separator(self):
        self.type_worked_example()
        self.choose("choice_core", "EI-96, набор 32,00 мм")
        self.type("choice_plate_resistance_ohm", "2000", Keys.TAB)
        # The language menu from the keyboard: its title, then down to English.
        title = self.driver.find_element(By.CSS_SELECTOR, "#language .menuTitle")
        title.send_keys(Keys.ENTER)
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
        self.assertEqual(self.driver.switch_to.active_element.text, "English")
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(self.value("Edit3"), "0.95")
        self.assertEqual(self.value("Edit6"), "Required power:165.067916255101")
        self.assertEqual(self.value("Edit13"), "Primary: 2942.19470723657 turns")
        # Every text but the Russian menu item's own name is English now.
        body = self.driver.execute_script("""
            return [...document.querySelectorAll('body *')]
              .filter(e => e.offsetParent !== null && e.id !== 'languageRu')
              .flatMap(e => [...e.childNodes].filter(n => n.nodeType === 3).map(n => n.data))
              .concat([...document.querySelectorAll('input:not([type=file]), textarea')].map(e => e.value + e.placeholder))
              .join('\\n');""")
        self.assertNotRegex(body, "[А-Яа-яЁё]")
        self.assertEqual(self.driver.title, "Kevris")
        self.assertIn("R1 135.7 Ω", self.element("sheet").text)
        # Remembered: a reload comes back in English.
        self.load()
        self.assertEqual(self.element("Button1").text, "Required core power")
        self.assertEqual(self.value("Edit3"), "0.95")
        self.menu("language", "languageRu")
        self.assertEqual(self.value("Edit3"), "0,95")
        self.assertEqual(self.value("Edit6"), "Требуемая мощность:165,067916255101")

    def test_a_reload_restores_an_unsaved_design_and_new_asks_first(self):
        self.type_worked_example()
        self.choose("choice_core", "EI-96, набор 32,00 мм")
        self.type("note", "не сохранён")
        self.driver.refresh()
        self.wait_until_ready()
        self.assertEqual(self.value("Edit1"), "100")
        self.assertEqual(self.value("Edit13"), "Первичка: 2942,19470723657 Витков")
        self.assertEqual(Select(self.element("choice_core")).first_selected_option.text,
                         "EI-96, набор 32,00 мм")
        self.assertEqual(self.value("note"), "не сохранён")
        # New asks before the design goes; Cancel keeps it, "Don't save" starts afresh.
        self.menu("fileMenu", "menuNew")
        self.assertTrue(self.element("askSave").get_attribute("open"))
        self.assertIn("Без имени", self.element("askText").text)
        self.element("askCancel").click()
        self.assertEqual(self.value("Edit1"), "100")
        self.menu("fileMenu", "menuNew")
        self.element("askDiscard").click()
        # The new design is laid out once the dialog has closed.
        WebDriverWait(self.driver, 10).until(lambda d: self.value("Edit1") == "")
        self.assertEqual((self.value("Edit1"), self.value("Edit7"), self.value("note")),
                         ("", "12", ""))
        self.driver.refresh()
        self.wait_until_ready()
        self.assertEqual(self.value("Edit1"), "")
        # Whatever the storage holds, the page starts: unknown fields and numbers are left out,
        # choices the rules refuse are dropped, text that is no JSON starts afresh.
        for kept, edit1 in (('{"fields": {"nonsense": 1, "Edit1": 5, "Edit2": "50"}, '
                             '"choices": {"core": "EI-0"}, "note": 7}', ""),
                            ('{"fields": {"Edit1": "80"}, "choices": [], "language": "xx"}', "80"),
                            ("{{{", "")):
            with self.subTest(kept=kept):
                self.driver.execute_script("localStorage.setItem('kevris.design', arguments[0])",
                                           kept)
                self.driver.refresh()
                self.wait_until_ready()
                self.assertEqual(self.value("Edit1"), edit1)
                self.assertEqual(self.value("Edit7"), "12" if kept == "{{{" else "")
                self.assertEqual(Select(self.element("choice_core")).first_selected_option.text,
                                 "не выбран")

    def test_the_menus_from_the_keyboard(self):
        # After the form's last field, Tab goes on to the menu bar.
        self.element("Edit17").click()
        self.driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(self.driver.switch_to.active_element.text, "Файл")
        # Design, down to the wire table.
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_RIGHT)
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
        self.assertEqual(self.driver.switch_to.active_element.text, "Лист проекта")
        self.driver.switch_to.active_element.send_keys(Keys.ARROW_DOWN)
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertTrue(self.element("wires").get_attribute("open"))
        wires = json.loads(cli("wires", "--json"))
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#wires tbody tr")
        self.assertEqual(len(rows), len(wires["iec"]) + len(wires["awg"]))
        self.assertEqual(rows[0].find_elements(By.TAG_NAME, "td")[0].text, "0,050")
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertFalse(self.element("wires").get_attribute("open"))
        # Help, About: the version, and Escape closes it.
        title = self.driver.find_element(By.CSS_SELECTOR, "#helpMenu .menuTitle")
        title.send_keys(Keys.ENTER)
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertTrue(self.element("about").get_attribute("open"))
        self.assertRegex(self.element("aboutText").text, r"^Кеврис \d+\.\d+\.\d+\n")
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertFalse(self.element("about").get_attribute("open"))
        # A menu closes with Escape and gives the focus back to its title.
        title.send_keys(Keys.ARROW_DOWN)
        self.assertFalse(self.driver.find_element(By.CSS_SELECTOR, "#helpMenu [role=menu]")
                         .get_attribute("hidden"))
        self.driver.switch_to.active_element.send_keys(Keys.ESCAPE)
        self.assertTrue(self.driver.find_element(By.CSS_SELECTOR, "#helpMenu [role=menu]")
                        .get_attribute("hidden"))
        self.assertEqual(self.driver.switch_to.active_element, title)

    def test_printing_gives_the_report_with_the_winding_table(self):
        self.type_worked_example()
        self.choose("choice_core", "EI-96, набор 32,00 мм")
        self.type("choice_plate_resistance_ohm", "2000", Keys.TAB)
        # As a person prints it: the page laid out for paper, the plot at the paper's width.
        self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"media": ""})
        self.driver.execute_script("window.dispatchEvent(new Event('beforeprint'))")
        # The edges' labels whole inside the plot and above its curves; the bass's curves each
        # drawn in a colour of its own, which the legend shows.
        plot = self.driver.execute_script("""
            const area = document.querySelector('#plot .plotArea'), box = area.getBoundingClientRect();
            const over = area.querySelector('.u-over').getBoundingClientRect();
            return {labels: [...area.querySelectorAll('.edge, .edge1db')].map(e => {
                      const r = e.getBoundingClientRect();
                      return [e.textContent, r.left >= box.left && r.right <= box.right && r.top >= box.top,
                              r.bottom <= over.top + 1];}),
                    strokes: area.chart.series.slice(1).map(s => s.stroke())};""")
        self.assertEqual(len(plot["labels"]), 4)
        for text, inside, above in plot["labels"]:
            self.assertTrue(inside, text)
            self.assertTrue(above, text)
        self.assertEqual(len(set(plot["strokes"])), len(plot["strokes"]), plot["strokes"])
        pdf = self.driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True})
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, "report.pdf")
        with open(path, "wb") as out:
            out.write(base64.b64decode(pdf["data"]))
        info = subprocess.run(["pdfinfo", path], check=True, capture_output=True, text=True).stdout
        pages = int(next(line.split()[-1] for line in info.splitlines() if line.startswith("Pages")))
        self.assertIn(pages, (1, 2))
        text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True,
                              capture_output=True, text=True).stdout
        for words in ("Кеврис — лист проекта", "Исходные данные", "Намоточная таблица",
                      "первичная", "вторичная", "3448", "Частотная характеристика",
                      "Требуемая мощность:165,067916255101", *[label for label, _, _ in plot["labels"]]):
            self.assertIn(words, text)
        for left_out in ("Открыть", "Выбираем сердечник", "Взять этот сердечник"):
            self.assertNotIn(left_out, text)

    def test_the_page_works_offline_after_one_visit(self):
        server = subprocess.Popen([sys.executable, "-m", "http.server", "0", "--bind",
                                   "127.0.0.1", "--directory", FOLDER],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            port = server.stdout.readline().split(" port ")[1].split()[0]
            url = f"http://127.0.0.1:{port}/"
            self.load(url)
            self.driver.execute_async_script("""
                const done = arguments[arguments.length - 1];
                navigator.serviceWorker.ready.then(() => done(true));""")
            self.type("Edit1", "42")
        finally:
            server.kill()
            server.wait()
            server.stdout.close()
        self.driver.refresh()
        self.wait_until_ready()
        self.assertEqual(self.value("Edit1"), "42")
        self.type_worked_example()
        self.assertEqual(self.value("Edit6"), "Требуемая мощность:165,067916255101")
        self.assertTrue(self.driver.execute_script(
            "return document.querySelector('link[rel=manifest]') !== null"))

    def worked_example_on_a_phone(self):
        """The page on a 390 px wide phone screen, the worked example typed."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": 390, "height": 844, "deviceScaleFactor": 1,
                                     "mobile": True})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})
        self.load()
        self.type_worked_example()

    def test_at_390_px_the_form_is_one_column_of_readable_fields(self):
        self.worked_example_on_a_phone()
        page = self.driver.execute_script("""
            const small = [];
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
              const element = node.parentElement;
              if (!node.textContent.trim() || element.offsetParent === null) continue;
              const size = parseFloat(getComputedStyle(element).fontSize);
              if (size < 14) small.push(`${element.id || element.tagName}: ${size}px`);
            }
            for (const field of document.querySelectorAll('#Form1 input'))
              if (parseFloat(getComputedStyle(field).fontSize) < 14) small.push(field.id);
            const top = id => document.getElementById(id).getBoundingClientRect().top;
            const fields = ['Edit1', 'Edit2', 'Edit3', 'Edit4', 'Edit5', 'Button1', 'Edit6',
                            'Edit7', 'Edit8', 'Edit9', 'Edit10', 'Edit11', 'Edit12', 'Button2',
                            'Edit13', 'Edit14', 'Edit15', 'Edit16', 'Edit17'];
            const label = document.getElementById('Label1').getBoundingClientRect();
            const edit1 = document.getElementById('Edit1').getBoundingClientRect();
            return {small, scroll: document.documentElement.scrollWidth,
                    tops: fields.map(top), labelAbove: label.bottom <= edit1.top + 1,
                    sheetBelow: top('sheet') >= top('Edit17'),
                    plotBelow: top('plot') >= top('Edit17')};""")
        self.assertEqual(page["small"], [])
        self.assertLessEqual(page["scroll"], 390)
        self.assertEqual(page["tops"], sorted(page["tops"]))  # in the window's tab order
        self.assertTrue(page["labelAbove"])
        self.assertTrue(page["sheetBelow"])
        self.assertTrue(page["plotBelow"])

    def test_at_390_px_nothing_overlaps_and_every_control_is_reached(self):
        self.worked_example_on_a_phone()
        controls = "input:not([type=file]), button, select, textarea"
        layout = self.driver.execute_script("""
            const form = document.getElementById('Form1').getBoundingClientRect();
            const controls = [...document.querySelectorAll(arguments[0])]
              .filter(e => e.offsetParent !== null);
            const outside = controls.filter(e => {
              const r = e.getBoundingClientRect();
              return r.left < 0 || r.right > 390;
            }).map(e => e.id || e.textContent);
            return {outside, width: document.documentElement.scrollWidth,
                    form: [form.width, form.height], count: controls.length};""", controls)
        self.assertEqual(self.overlapping(controls), [])
        self.assertEqual(layout["outside"], [])
        self.assertLessEqual(layout["width"], 390)
        # Tab reaches every control, the form's first and in its own order.
        self.element("Edit1").click()
        reached = set()
        for _ in range(layout["count"] + 5):
            active = self.driver.switch_to.active_element
            reached.add(active.get_attribute("id") or active.text)
            active.send_keys(Keys.TAB)
        for name in ["Edit1", "Button1", "Edit17", "choice_core", "choice_core_loss_resistance_ohm",
                     "note"]:
            self.assertIn(name, reached)


if __name__ == "__main__":
    PageCase.URL, FOLDER, CLI = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main(verbosity=2)
