#!/usr/bin/python3
"""The page in headless Chromium, as a person uses it: served from a plain
static server on 127.0.0.1, the typical dialogue typed line by line, then a
run that ends in a report; the screen's text is read from the DOM (without
the graphs, which are read as SVG).

    /usr/bin/python3 tests/web/page_test.py build-web/page

Needs Debian's chromium, chromium-driver and python3-selenium. Saves a
screenshot of each state in page-shots/ beside the page's folder (the test
prints where) and prints the time from opening the page to the first prompt
and the gzipped size of everything the page loads.
"""
import gzip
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
SHOTS = os.path.join(os.path.dirname(PAGE), "page-shots")
# What the page may load, gzipped, and how soon its first prompt must show.
BUDGET_BYTES = 200 * 1024
FIRST_PROMPT_SECONDS = 0.5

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

    def do_GET(self):
        # A server whose network is off: every request goes unanswered, on
        # connections opened before it went off too.
        if getattr(self.server, "unplugged", False):
            self.close_connection = True
            return
        super().do_GET()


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
                     "--disable-component-update", "--disable-sync", "--window-size=900,700",
                     "--lang=en-US"):
            options.add_argument(flag)
        cls.profile = tempfile.TemporaryDirectory()
        options.add_argument("--user-data-dir=" + cls.profile.name)
        service = Service(executable_path="/usr/bin/chromedriver")
        cls.driver = webdriver.Chrome(options=options, service=service)
        # The moment the first prompt shows, on the page's clock (from the
        # navigation's start).
        cls.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            new MutationObserver(function(changes, observer) {
              var screen = document.getElementById('screen');
              if (screen && screen.textContent.endsWith(%r)) {
                window.firstPromptAt = performance.now();
                observer.disconnect();
              }
            }).observe(document, {childList: true, subtree: true, characterData: true});
            """ % FIRST_PROMPT})
        os.makedirs(SHOTS, exist_ok=True)
        print("page: screenshots in %s" % SHOTS)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.profile.cleanup()

    def setUp(self):
        self.driver.get_log("browser")  # what earlier tests left

    def screen(self):
        # The dialogue's text; a graph is no text of the dialogue.
        return self.driver.execute_script(
            "var s = document.getElementById('screen').cloneNode(true);"
            "s.querySelectorAll('.graph').forEach(g => g.remove());"
            "return s.textContent;")

    def graphs(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#screen .graph svg")

    def status(self):
        return self.driver.find_element(By.ID, "status").text

    def shot(self, name):
        self.driver.save_screenshot(os.path.join(SHOTS, name + ".png"))

    def severe_log(self):
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def phone_width(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.clearDeviceMetricsOverride", {})

    def wait_for(self, text, seconds=20):
        WebDriverWait(self.driver, seconds).until(lambda d: self.screen().endswith(text))

    def type_line(self, text):
        field = self.driver.find_element(By.ID, "line")
        field.send_keys(text)
        field.send_keys(Keys.ENTER)

    def open_page(self, address="?original"):
        """Opens the page at `address` (the options, and the input after
        #input=); the default runs the program with no option. Returns the
        seconds from the navigation's start to the first prompt on the
        screen, as the page's own clock saw them."""
        self.driver.get("about:blank")
        self.driver.get(self.url + address)
        self.wait_for(FIRST_PROMPT)
        return self.driver.execute_script("return window.firstPromptAt") / 1000

    def test_typical_dialogue(self):
        # The machine is shared: the best of three openings counts.
        times = [self.open_page() for _ in range(3)]
        print("page: first prompt %s ms after opening it" %
              ", ".join("%.0f" % (t * 1000) for t in times))
        # A time says something only on a machine that is not busy with
        # other work (more runnable processes than cores).
        load = os.getloadavg()[0]
        if load <= os.cpu_count():
            self.assertLess(min(times), FIRST_PROMPT_SECONDS, "load average %.1f" % load)
        else:
            print("page: first prompt not checked: load average %.1f on %d cores" %
                  (load, os.cpu_count()))
        prompts = ["  ａ3 ? ", "  ａ2 ? ", "  ａ1 ? ", "  ａ0 ? ", "[ａ ｂ] ? ", "[y/n] ? "]
        for typed, prompt in zip(["3", "1", "-6", "11", "-6", "0 1.5"], prompts):
            self.type_line(typed)
            self.wait_for(prompt)
        self.type_line("n")
        self.wait_for("[終了コード 0]\n")
        self.assertEqual(self.screen(), TYPICAL_SCREEN)
        self.assertIn("終了コード 0", self.status())
        self.assertEqual(self.graphs(), [])
        self.shot("typical-dialogue")
        # Everything came from the page's own server, within the budget, and
        # nothing failed to load or threw.
        urls = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertIn(self.url + "polyroot.wasm", urls)
        for url in urls:
            self.assertTrue(url.startswith(self.url), url)
        # The budget holds for every file of the folder (what the service
        # worker keeps), a superset of what one visit loads.
        total = 0
        for name in sorted(os.listdir(PAGE)):
            with open(os.path.join(PAGE, name), "rb") as f:
                total += len(gzip.compress(f.read(), 9))
        print("page: %d bytes gzipped in %d files" % (total, len(os.listdir(PAGE))))
        self.assertLessEqual(total, BUDGET_BYTES)
        self.assertEqual(self.severe_log(), [])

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
        self.shot("report")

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
        # The same full-width "１" with --forgiving, ticked in the middle of
        # the dialogue: the program starts again with it at once and the
        # typed line comes again, now with a note and the prompt again; then
        # the typed text is read as the degree it stands for.
        self.open_page()
        self.type_line("1l")
        self.wait_for("[終了コード 1]\n")
        self.driver.find_element(By.ID, "forgiving").click()
        self.wait_for("までの整数で入れてください\n何次方程式ですか [1-9] ? ")
        self.type_line("１")
        self.wait_for("  ａ1 ? ")
        self.assertTrue(self.screen().startswith(
            "高次方程式の実数解（二分法）\n\n"
            "何次方程式ですか [1-9] ? 1l\n"
            "「1l」は数として読めません。次数は 1 から 9 までの整数で入れてください\n"
            "何次方程式ですか [1-9] ? １\n"), self.screen())
        self.assertIn("--forgiving", self.status())
        self.assertTrue(self.driver.current_url.endswith("/?forgiving"), self.driver.current_url)
        self.shot("typo-asked-again")

    def test_every_option_on_draws_the_graph(self):
        # x^2 - 1 over -2 2: the roots listed, the table, and the graph in
        # place of the plot's text, with both roots as points and their
        # digits as the dialogue writes them, and the halvings' brackets; at
        # a phone's width nothing scrolls sideways.
        self.phone_width()
        self.open_page("?plot&all-roots&steps&forgiving")
        for typed in ["2", "1", "0", "-1", "-2 2"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        text = self.screen()
        self.assertIn("ｘ＝-1.00000000\n区間内のすべての実数解：\n"
                      "  ｘ＝-1.00000000\n  ｘ＝1.00000000\n", text)
        self.assertIn("幅が許容誤差以下になり終了\n\n区間を変更して調べますか", text)
        self.assertNotRegex(text, "[\u2800-\u28ff]")
        graphs = self.graphs()
        self.assertEqual(len(graphs), 1)
        svg = graphs[0]
        self.assertEqual(len(svg.find_elements(By.CSS_SELECTOR, "circle.root")), 2)
        labels = [t.get_attribute("textContent")
                  for t in svg.find_elements(By.CSS_SELECTOR, "text.root-label")]
        self.assertEqual(labels, ["-1.00000000", "1.00000000"])
        # The text alternative names both roots.
        desc = svg.find_element(By.TAG_NAME, "desc").get_attribute("textContent")
        self.assertIn("ｘ＝-1.00000000", desc)
        self.assertIn("ｘ＝1.00000000", desc)
        self.assertEqual(svg.get_attribute("role"), "img")
        # The points sit on the axis, where the curve crosses it.
        axis = svg.find_element(By.CSS_SELECTOR, "line.axis")
        for point in svg.find_elements(By.CSS_SELECTOR, "circle.root"):
            self.assertEqual(point.get_attribute("cy"), axis.get_attribute("y1"))
        # The brackets shrink.
        widths = [abs(float(b.get_attribute("x2")) - float(b.get_attribute("x1")))
                  for b in svg.find_elements(By.CSS_SELECTOR, "line.bracket")]
        self.assertGreater(len(widths), 5)
        self.assertEqual(widths, sorted(widths, reverse=True))
        self.assertGreater(widths[0], 2 * widths[2])
        self.assertTrue(self.driver.execute_script(
            "return document.documentElement.scrollWidth <= innerWidth && innerWidth === 390"))
        self.assertLessEqual(svg.rect["x"] + svg.rect["width"], 390)
        self.driver.execute_script("arguments[0].scrollIntoView()", svg)
        self.shot("graph-every-option-390px")
        # The narrowest phone: the graph shrinks with the page.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 320, "height": 700, "deviceScaleFactor": 1, "mobile": True})
        self.assertTrue(self.driver.execute_script(
            "return document.documentElement.scrollWidth <= innerWidth && innerWidth === 320"))
        self.assertLessEqual(svg.rect["x"] + svg.rect["width"], 320)
        self.assertEqual(self.severe_log(), [])

    def test_first_visit_and_introduction(self):
        # A first visit: the introduction in the browser's language (English
        # here), Japanese at a click and remembered; the learner's options;
        # the example typed in by its button.
        self.driver.get(self.url + "?original")
        self.driver.execute_script("localStorage.clear()")
        self.open_page("")
        intro = self.driver.find_element(By.ID, "intro")
        self.assertIn("Finds a real root of a polynomial by bisection", intro.text)
        self.assertNotIn("二分法で求めます", intro.text)
        checked = {name: self.driver.find_element(By.ID, name).is_selected()
                   for name in ("original", "plot", "all-roots", "steps", "forgiving")}
        self.assertEqual(checked, {"original": False, "plot": True, "all-roots": True,
                                   "steps": False, "forgiving": True})
        self.assertIn("polyroot --all-roots --plot --forgiving", self.status())
        self.shot("introduction-english")
        self.driver.find_element(By.ID, "language").click()
        self.assertIn("多項式の実数解を二分法で求めます", intro.text)
        self.assertNotIn("Finds a real root", intro.text)
        self.driver.find_element(By.ID, "example").click()
        self.wait_for("[y/n] ? ")
        self.assertIn("何次方程式ですか [1-9] ? 2\n", self.screen())
        self.assertIn("解を探す区間 [ａ ｂ] ? -2 2\nｘ＝-1.00000000\n", self.screen())
        self.assertEqual(len(self.graphs()), 1)
        self.shot("introduction-example")
        # The choices are remembered: the original program, in Japanese.
        self.driver.find_element(By.ID, "original").click()
        self.wait_for("[y/n] ? ")
        self.assertNotIn("区間内のすべての実数解", self.screen())
        self.assertEqual(self.graphs(), [])
        self.driver.get("about:blank")
        self.open_page("")
        self.assertEqual(self.status(), "実行中: polyroot")
        self.assertIn("多項式の実数解を二分法で求めます",
                      self.driver.find_element(By.ID, "intro").text)
        self.driver.execute_script("localStorage.clear()")

    def test_decimals_changed_in_the_middle(self):
        # A new number of decimals types the dialogue again with the new digits.
        self.open_page()
        for typed in ["2", "1", "0", "-2", "-2 2"]:
            self.type_line(typed)
        self.wait_for("ｘ＝-1.41421356\n\n区間を変更して調べますか [y/n] ? ")
        # A value typed at the option leaves the original program.
        decimals = self.driver.find_element(By.ID, "decimals")
        decimals.clear()
        decimals.send_keys("3", Keys.ENTER)
        self.wait_for("ｘ＝-1.414\n\n区間を変更して調べますか [y/n] ? ")
        self.assertTrue(self.screen().startswith(
            "高次方程式の実数解（二分法）\n\n何次方程式ですか [1-9] ? 2\n"), self.screen())
        self.assertNotIn("1.41421356", self.screen())
        self.assertEqual(self.status(), "実行中: polyroot --decimals=3")
        self.assertFalse(self.driver.find_element(By.ID, "original").is_selected())
        self.assertTrue(self.driver.current_url.endswith("/?decimals=3"), self.driver.current_url)
        self.shot("decimals-changed")

    def test_invalid_values_refused_at_the_field(self):
        # A value the program would refuse is refused at the field in
        # Japanese; the run goes on untouched.
        self.open_page("?forgiving")
        self.type_line("2")
        self.wait_for("  ａ2 ? ")
        before = self.screen()
        cases = [("tolerance", "abc", "許容誤差は 0 より大きい数"),
                 ("tolerance", "0", "許容誤差は 0 より大きい数"),
                 ("tolerance", "1e99999", "許容誤差は 0 より大きい数"),
                 ("decimals", "19", "小数の桁は 0 から 18 までの整数"),
                 ("decimals", "-1", "小数の桁は 0 から 18 までの整数")]
        for field_id, value, words in cases:
            field = self.driver.find_element(By.ID, field_id)
            field.clear()
            field.send_keys(value, Keys.ENTER)
            error = self.driver.find_element(By.ID, field_id + "-error").text
            self.assertIn(words, error, value)
            self.assertEqual(field.get_attribute("aria-invalid"), "true")
            self.assertEqual(self.screen(), before)
            self.assertNotIn("Try", self.screen())
            self.shot("refused-" + field_id)
            field.clear()
            field.send_keys({"tolerance": "1e-9", "decimals": "8"}[field_id], Keys.ENTER)
            self.assertEqual(self.driver.find_element(By.ID, field_id + "-error").text, "")
        # A link's bad value: refused at its field, and the run goes without it.
        self.open_page("?forgiving&tolerance=1e-9x")
        self.assertIn("許容誤差は 0 より大きい数",
                      self.driver.find_element(By.ID, "tolerance-error").text)
        self.assertEqual(self.status(), "実行中: polyroot --forgiving")
        # Tolerances the program takes.
        tolerance = self.driver.find_element(By.ID, "tolerance")
        self.type_line("2")
        self.wait_for("  ａ2 ? ")
        for value in ["1e-13", "0.001", "+5e-320", ".5"]:
            tolerance.clear()
            tolerance.send_keys(value, Keys.ENTER)
            self.wait_for("  ａ2 ? ")
            self.assertEqual(tolerance.get_attribute("aria-invalid"), "false", value)
            self.assertIn("--tolerance=" + value, self.status())

    def test_recall_and_paste_of_several_lines(self):
        self.open_page()
        field = self.driver.find_element(By.ID, "line")
        self.type_line("3")
        self.wait_for("  ａ3 ? ")
        self.type_line("1")
        self.wait_for("  ａ2 ? ")
        # ↑ brings back the lines typed, latest first; ↓ goes forward again.
        field.send_keys(Keys.ARROW_UP)
        self.assertEqual(field.get_attribute("value"), "1")
        field.send_keys(Keys.ARROW_UP)
        self.assertEqual(field.get_attribute("value"), "3")
        field.send_keys(Keys.ARROW_DOWN)
        self.assertEqual(field.get_attribute("value"), "1")
        field.send_keys(Keys.ARROW_DOWN)
        self.assertEqual(field.get_attribute("value"), "")
        # A paste of several lines: each line as typed, the last one left
        # in the field, unsent.
        self.driver.execute_script(
            "var data = new DataTransfer();"
            "data.setData('text/plain', '-6\\r\\n11\\n-6\\n0 1.5\\nn');"
            "arguments[0].dispatchEvent(new ClipboardEvent('paste',"
            " {clipboardData: data, bubbles: true, cancelable: true}));", field)
        self.wait_for("[y/n] ? ")
        self.assertEqual(field.get_attribute("value"), "n")
        field.send_keys(Keys.ENTER)
        self.wait_for("[終了コード 0]\n")
        self.assertEqual(self.screen(), TYPICAL_SCREEN)
        self.shot("paste")

    def test_link_types_its_input(self):
        # A teacher's link: the options, and the dialogue's input typed in.
        self.driver.get("about:blank")
        self.driver.get(self.url + "?all-roots&decimals=3#input=2%0A1%0A0%0A-1%0A-2%202")
        self.wait_for("[y/n] ? ")
        self.assertIn("解を探す区間 [ａ ｂ] ? -2 2\nｘ＝-1.000\n区間内のすべての実数解：\n"
                      "  ｘ＝-1.000\n  ｘ＝1.000\n", self.screen())
        self.assertEqual(self.graphs(), [])
        self.shot("link")
        # The link of the screen is the same link, and it takes the lines
        # typed since.
        self.type_line("y")
        self.wait_for("[ａ ｂ] ? ")
        self.driver.find_element(By.ID, "copy-link").click()
        link = self.driver.find_element(By.ID, "link").get_attribute("value")
        self.assertEqual(link, self.url + "?all-roots&decimals=3#input=2%0A1%0A0%0A-1%0A-2%202%0Ay")

    def test_offline_after_one_visit(self):
        self.open_page("?forgiving")
        self.driver.set_script_timeout(20)
        self.assertTrue(self.driver.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[0](true))"))
        # Installable: the page names a manifest that reads as one, with an icon.
        manifest = self.driver.execute_async_script(
            "fetch(document.querySelector('link[rel=manifest]').href)"
            ".then(r => r.json()).then(arguments[0], e => arguments[0](String(e)))")
        self.assertEqual((manifest["start_url"], manifest["display"]), ("./", "standalone"))
        self.assertTrue(os.path.exists(os.path.join(PAGE, manifest["icons"][0]["src"])))
        # The page offline in DevTools' emulation, and the server unplugged
        # too: the emulation does not reach the service worker's own requests.
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.server.unplugged = True
        try:
            self.driver.get("about:blank")
            self.driver.get(self.url + "?plot#input=1%0A1%0A-2%0A0%203")
            self.wait_for("[y/n] ? ")
            self.assertIn("ｘ＝2.00000000\n", self.screen())
            # The network is off indeed: a file the page never kept is not there.
            self.assertEqual(self.driver.execute_async_script(
                "fetch('nothing-here.txt').then(() => arguments[0]('fetched'),"
                " () => arguments[0]('failed'))"), "failed")
            self.assertEqual(len(self.graphs()), 1)
            self.shot("offline")
        finally:
            self.server.unplugged = False
            self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            self.driver.execute_cdp_cmd("Network.disable", {})

    def test_options_from_the_page_and_start_again(self):
        self.open_page()
        self.driver.find_element(By.ID, "original").click()
        self.driver.find_element(By.ID, "plot").click()
        decimals = self.driver.find_element(By.ID, "decimals")
        decimals.clear()
        decimals.send_keys("3")
        self.driver.find_element(By.ID, "restart").click()
        self.wait_for(FIRST_PROMPT)
        for typed in ["2", "1", "0", "-2", "-2 2"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        self.assertIn("ｘ＝-1.414\n", self.screen())
        svg = self.graphs()[0]
        label = svg.find_element(By.CSS_SELECTOR, "text.root-label")
        self.assertEqual(label.get_attribute("textContent"), "-1.414")
        self.assertIn("--plot --decimals=3", self.status())
        # Ctrl+D at the start of a line: the end of input, which at the repeat
        # question ends the run with exit status 0.
        self.driver.find_element(By.ID, "line").send_keys(Keys.CONTROL, "d")
        self.wait_for("[y/n] ? \n[終了コード 0]\n")

    def test_steps_from_the_page(self):
        # The table of the method after the answer, then the graph.
        self.open_page("?steps&plot")
        for typed in ["3", "1", "-6", "11", "-6", "0 1.5"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        after = self.screen().split("ｘ＝1.00000000\n", 1)[1]
        self.assertTrue(after.startswith("  試行"), after)
        self.assertIn("\n    31  0.9999999991  1.0000000005  0.9999999998         -  1.40e-09\n", after)
        around = self.driver.execute_script(
            "var screen = document.getElementById('screen');"
            "var g = screen.querySelector('.graph');"
            "var before = document.createRange(), after = document.createRange();"
            "before.setStart(screen, 0); before.setEndBefore(g);"
            "after.setStartAfter(g); after.setEnd(screen, screen.childNodes.length);"
            "return [before.toString(), after.toString()];")
        self.assertTrue(around[0].endswith("幅が許容誤差以下になり終了\n"), around[0])
        self.assertEqual(around[1], "\n区間を変更して調べますか [y/n] ? ")
        self.assertEqual(len(self.graphs()[0].find_elements(By.CSS_SELECTOR, "line.bracket")), 16)
        self.assertIn("--steps --plot", self.status())

    def test_all_roots_from_the_page(self):
        # x^2 - 1 over -2 2, then -0.5 3: a graph for each interval, each
        # with the roots inside it.
        self.open_page("?all-roots&plot")
        for typed in ["2", "1", "0", "-1", "-2 2"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        after = self.screen().split("ｘ＝-1.00000000\n", 1)[1]
        self.assertTrue(after.startswith(
            "区間内のすべての実数解：\n  ｘ＝-1.00000000\n  ｘ＝1.00000000\n"), after)
        for typed in ["y", "-0.5 3"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        graphs = self.graphs()
        self.assertEqual([len(g.find_elements(By.CSS_SELECTOR, "circle.root")) for g in graphs],
                         [2, 1])
        self.assertIn("ｘ＝1.00000000", graphs[1].find_element(By.TAG_NAME, "desc")
                      .get_attribute("textContent"))
        self.assertIn("--all-roots --plot", self.status())
        self.shot("all-roots")

    def test_tolerance_from_the_page(self):
        # Twelve decimals are true only with a finer tolerance.
        self.open_page("?decimals=12&tolerance=1e-13")
        for typed in ["2", "1", "0", "-2", "-2 2"]:
            self.type_line(typed)
        self.wait_for("[y/n] ? ")
        self.assertIn("ｘ＝-1.414213562373\n", self.screen())
        self.assertIn("--decimals=12 --tolerance=1e-13", self.status())


if __name__ == "__main__":
    unittest.main(verbosity=2)
