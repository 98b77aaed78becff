#!/usr/bin/python3
"""The page in headless Chromium, as a person uses it: served from a plain
static server on 127.0.0.1, the typical dialogue typed line by line, then a
run that ends in a report; the screen's text is read from the DOM.

    /usr/bin/python3 tests/web/page_test.py build-web/page

Needs Debian's chromium, chromium-driver and python3-selenium. Saves
screenshots beside the page's folder (page-dialogue.png, page-report.png)
and prints the time from opening the page to the first prompt.
"""
import functools
import http.server
import os
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build-web/page")
SHOTS = os.path.dirname(PAGE)

FIRST_PROMPT = "何次方程式ですか [1-9] ? "
# The typical dialogue as a Linux UTF-8 terminal shows it, the typed lines echoed.
TYPICAL_SCREEN = (
    "高次方程式の実数解（二分法）\n\n"
    "何次方程式ですか [1-9] ? 3\n\n"
    "係数を入れてください\n"
    "  ａ3 ? 1\n  ａ2 ? -6\n  ａ1 ? 11\n  ａ0 ? -6\n\n"
    "1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ -6.00 ＝ 0\n\n"
    "解を探す区間 [ａ ｂ] ? 0 1.5\n"
    "ｘ＝1.00000000\n\n"
    "区間を変更して調べますか [y/n] ? n\n"
    "\n[終了コード 0]\n"
)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        handler = functools.partial(QuietHandler, directory=PAGE)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=420,900"):
            options.add_argument(flag)
        cls.profile = tempfile.TemporaryDirectory()
        options.add_argument("--user-data-dir=" + cls.profile.name)
        service = Service(executable_path="/usr/bin/chromedriver")
        cls.driver = webdriver.Chrome(options=options, service=service)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.profile.cleanup()

    def screen(self):
        return self.driver.find_element(By.ID, "screen").get_attribute("textContent")

    def wait_for(self, text, seconds=20):
        WebDriverWait(self.driver, seconds).until(lambda d: self.screen().endswith(text))

    def type_line(self, text):
        field = self.driver.find_element(By.ID, "line")
        field.send_keys(text)
        field.send_keys(Keys.ENTER)

    def open_page(self):
        started = time.monotonic()
        self.driver.get(self.url)
        self.wait_for(FIRST_PROMPT)
        return time.monotonic() - started

    def test_typical_dialogue(self):
        seconds = self.open_page()
        print("page: first prompt %.0f ms after opening it" % (seconds * 1000))
        prompts = ["  ａ3 ? ", "  ａ2 ? ", "  ａ1 ? ", "  ａ0 ? ", "[ａ ｂ] ? ", "[y/n] ? "]
        for typed, prompt in zip(["3", "1", "-6", "11", "-6", "0 1.5"], prompts):
            self.type_line(typed)
            self.wait_for(prompt)
        self.type_line("n")
        self.wait_for("[終了コード 0]\n")
        self.assertEqual(self.screen(), TYPICAL_SCREEN)
        self.assertIn("終了コード 0", self.driver.find_element(By.ID, "status").text)
        self.driver.save_screenshot(os.path.join(SHOTS, "page-dialogue.png"))
        # Everything came from the page's own server, and nothing failed to
        # load or threw.
        urls = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertTrue(urls)
        for url in urls:
            self.assertTrue(url.startswith(self.url), url)
        self.assertEqual([e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"], [])

    def test_full_width_digit_ends_in_a_report(self):
        # "１" is no digit: the same report as on Linux, with the page's
        # stand-in address, and exit status 1. The line reaches the program as
        # code page 932 bytes (0x82 0x50).
        self.open_page()
        self.type_line("１")
        self.wait_for("[終了コード 1]\n")
        self.assertTrue(
            self.screen().endswith(
                "何次方程式ですか [1-9] ? １\n"
                "EInOutErrorがモジュール polyroot の 00000000 で発生しました。\n"
                "入力値が数値ではありません.\n"
                "\n[終了コード 1]\n"), self.screen())
        self.driver.save_screenshot(os.path.join(SHOTS, "page-report.png"))

    def test_input_method_text_reaches_the_program(self):
        # Typed through an input method (composed, then committed), the degree
        # "三" is no number: the report of a malformed number, as on Linux.
        self.open_page()
        self.driver.find_element(By.ID, "line").click()
        self.driver.execute_cdp_cmd("Input.imeSetComposition",
                                    {"text": "さん", "selectionStart": 2, "selectionEnd": 2})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "三"})
        self.driver.find_element(By.ID, "line").send_keys(Keys.ENTER)
        self.wait_for("[終了コード 1]\n")
        self.assertTrue(self.screen().endswith(
            "何次方程式ですか [1-9] ? 三\n"
            "EInOutErrorがモジュール polyroot の 00000000 で発生しました。\n"
            "入力値が数値ではありません.\n\n[終了コード 1]\n"), self.screen())

    def test_forgiving_from_the_page(self):
        # The same full-width "１" with --forgiving: a note and the prompt
        # again, then the typed text read as the degree it stands for.
        self.open_page()
        self.driver.find_element(By.ID, "forgiving").click()
        self.driver.find_element(By.ID, "restart").click()
        self.wait_for(FIRST_PROMPT)
        self.type_line("1l")
        self.wait_for("までの整数で入れてください\n何次方程式ですか [1-9] ? ")
        self.type_line("１")
        self.wait_for("  ａ1 ? ")
        self.assertIn(
            "何次方程式ですか [1-9] ? 1l\n"
            "「1l」は数として読めません。次数は 1 から 9 までの整数で入れてください\n"
            "何次方程式ですか [1-9] ? １\n", self.screen())
        self.assertIn("--forgiving", self.driver.find_element(By.ID, "status").text)

    def test_options_from_the_page_and_start_again(self):
        self.open_page()
        self.driver.find_element(By.ID, "plot").click()
        decimals = self.driver.find_element(By.ID, "decimals")
        decimals.clear()
        decimals.send_keys("3")
        self.driver.find_element(By.ID, "restart").click()
        self.wait_for(FIRST_PROMPT)
        for typed in ["2", "1", "0", "-2", "-2 2"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        text = self.screen()
        self.assertIn("ｘ＝-1.414\n", text)
        self.assertIn("o", text.split("ｘ＝-1.414\n", 1)[1])  # the root on the plot's axis
        self.assertRegex(text, "[\u2800-\u28ff]")  # braille: the plot in UTF-8
        self.assertIn("--plot --decimals=3", self.driver.find_element(By.ID, "status").text)
        # Ctrl+D at the start of a line: the end of input, which at the repeat
        # question ends the run with exit status 0.
        self.driver.find_element(By.ID, "line").send_keys(Keys.CONTROL, "d")
        self.wait_for("[y/n] ? \n[終了コード 0]\n")

    def test_steps_from_the_page(self):
        # The table of the method after the answer, before the plot.
        self.open_page()
        self.driver.find_element(By.ID, "steps").click()
        self.driver.find_element(By.ID, "plot").click()
        self.driver.find_element(By.ID, "restart").click()
        self.wait_for(FIRST_PROMPT)
        for typed in ["3", "1", "-6", "11", "-6", "0 1.5"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        after = self.screen().split("ｘ＝1.00000000\n", 1)[1]
        self.assertTrue(after.startswith("  試行"), after)
        self.assertIn("\n    31  0.9999999991  1.0000000005  0.9999999998         -  1.40e-09\n", after)
        table_end = after.index("幅が許容誤差以下になり終了\n")
        self.assertRegex(after[table_end:], "[\u2800-\u28ff]")  # the plot follows the table
        self.assertIn("--steps --plot", self.driver.find_element(By.ID, "status").text)

    def test_all_roots_from_the_page(self):
        # x^2 - 1 over -2 2: the dialogue's one root, then both, marked on the plot.
        self.open_page()
        self.driver.find_element(By.ID, "all-roots").click()
        self.driver.find_element(By.ID, "plot").click()
        self.driver.find_element(By.ID, "restart").click()
        self.wait_for(FIRST_PROMPT)
        for typed in ["2", "1", "0", "-1", "-2 2"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        after = self.screen().split("ｘ＝-1.00000000\n", 1)[1]
        self.assertTrue(after.startswith(
            "区間内のすべての実数解：\n  ｘ＝-1.00000000\n  ｘ＝1.00000000\n"), after)
        graph = after.split("\n")[3:14]
        self.assertEqual(sum(row.count("o") for row in graph), 2, "\n".join(graph))
        self.assertIn("--all-roots --plot", self.driver.find_element(By.ID, "status").text)
        self.driver.save_screenshot(os.path.join(SHOTS, "page-all-roots.png"))

    def test_tolerance_from_the_page(self):
        # Twelve decimals are true only with a finer tolerance.
        self.open_page()
        decimals = self.driver.find_element(By.ID, "decimals")
        decimals.clear()
        decimals.send_keys("12")
        tolerance = self.driver.find_element(By.ID, "tolerance")
        tolerance.clear()
        tolerance.send_keys("1e-13")
        self.driver.find_element(By.ID, "restart").click()
        self.wait_for(FIRST_PROMPT)
        for typed in ["2", "1", "0", "-2", "-2 2"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        self.assertIn("ｘ＝-1.414213562373\n", self.screen())
        self.assertIn("--decimals=12 --tolerance=1e-13",
                      self.driver.find_element(By.ID, "status").text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
