#!/usr/bin/python3
"""What only the WebAssembly program does, under Node.js: a trap ends the run
with the report of its fault class, exit status 1 and nothing on standard
error (never a JavaScript stack trace); and the program is named by its
script. The rest of its behaviour is the Linux program's: the end-to-end
tables and bench/compare/compare_node.sh hold it to that.

    /usr/bin/python3 tests/web/node_test.py build-web
"""
import fcntl
import json
import os
import select
import signal
import struct
import subprocess
import sys
import termios
import time
import unittest

BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build-web")

PROMPT = "高次方程式の実数解（二分法）\r\n\r\n何次方程式ですか [1-9] ? ".encode("cp932")


def run(script, stdin=b"3\n", env=None, args=()):
    return subprocess.run(["node", os.path.join(BUILD, script), *args], input=stdin,
                          capture_output=True, env={**os.environ, **(env or {})}, timeout=60)


class TrapTest(unittest.TestCase):
    # The trap comes at the first read, after the first prompt; the report's
    # addresses are the stand-in 0.
    CASES = [
        ("oob", "EAccessViolationがモジュール polyroot_testhooks の 00000000 で発生しました。\n"
                "モジュール 'polyroot_testhooks' のアドレス 00000000 でアドレス 00000000 に対する"
                "読み込み違反がおきました。.\r\n"),
        ("unreachable", "EExternalExceptionがモジュール polyroot_testhooks の 00000000 で発生しました。"
                        "\n外部例外 C000001D.\r\n"),
        ("stack", "EStackOverflowがモジュール polyroot_testhooks の 00000000 で発生しました。\n"
                  "スタック オーバーフロー.\r\n"),
        ("intdiv", "EDivByZeroがモジュール polyroot_testhooks の 00000000 で発生しました。\n"
                   "ゼロによる除算.\r\n"),
    ]

    def test_trap_ends_in_the_report_of_its_class(self):
        for kind, report in self.CASES:
            with self.subTest(kind=kind):
                r = run("polyroot_testhooks.js", env={"POLYROOT_TEST_FAULT": kind})
                self.assertEqual(r.stdout, PROMPT + report.encode("cp932"))
                self.assertEqual(r.stderr, b"")
                self.assertEqual(r.returncode, 1)

    def test_trap_with_quiet_output_reports_on_standard_error(self):
        r = run("polyroot_testhooks.js", env={"POLYROOT_TEST_FAULT": "unreachable", "LC_ALL": "C"},
                args=["-q"])
        self.assertEqual(r.stdout, b"")
        self.assertEqual(r.stderr, ("EExternalExceptionがモジュール polyroot_testhooks の 00000000 で"
                                    "発生しました。\n外部例外 C000001D.\r\n").encode("cp932"))
        self.assertEqual(r.returncode, 1)


class TrapWordsTest(unittest.TestCase):
    # Each engine words its traps its own way; the page runs in all of them,
    # so each one's words must give the same kind (web/fault_report.h: 1 an
    # access out of bounds, 2 unreachable, 3 stack, 4 division, 5 overflow).
    # The messages are the engines' own, "(evaluating ...)" as Safari adds it.
    CASES = [
        # (engine, error class, message, kind)
        ("V8", "RuntimeError", "unreachable", 2),
        ("V8", "RuntimeError", "memory access out of bounds", 1),
        ("V8", "RuntimeError", "divide by zero", 4),
        ("V8", "RuntimeError", "remainder by zero", 4),
        ("V8", "RuntimeError", "divide result unrepresentable", 5),
        ("V8", "RuntimeError", "float unrepresentable in integer range", 5),
        ("V8", "RuntimeError", "null function or function signature mismatch", 1),
        ("V8", "RangeError", "Maximum call stack size exceeded", 3),
        ("Firefox", "RuntimeError", "unreachable executed", 2),
        ("Firefox", "RuntimeError", "index out of bounds", 1),
        ("Firefox", "RuntimeError", "integer divide by zero", 4),
        ("Firefox", "RuntimeError", "integer overflow", 5),
        ("Firefox", "RuntimeError", "invalid conversion to integer", 5),
        ("Firefox", "InternalError", "too much recursion", 3),
        ("Safari", "RuntimeError", "Unreachable code should not be executed (evaluating 'f()')", 2),
        ("Safari", "RuntimeError", "Out of bounds memory access (evaluating 'f()')", 1),
        ("Safari", "RuntimeError", "Division by zero (evaluating 'f()')", 4),
        ("Safari", "RuntimeError", "Integer overflow (evaluating 'f()')", 5),
        ("Safari", "RuntimeError", "Out of bounds Trunc operation (evaluating 'f()')", 5),
        ("Safari", "RangeError", "Maximum call stack size exceeded.", 3),
        ("emscripten", "RuntimeError", "Aborted(native code called abort())", 0),
    ]

    def test_each_engines_words_give_the_same_kind(self):
        script = """
            const vm = require('vm');
            vm.runInThisContext(require('fs').readFileSync(process.argv[1], 'utf8'));
            const cases = JSON.parse(require('fs').readFileSync(0, 'utf8'));
            console.log(JSON.stringify(cases.map(([engine, kind, message]) => {
              const error = kind === 'RangeError' ? new RangeError(message)
                          : kind === 'RuntimeError' ? new WebAssembly.RuntimeError(message)
                          : Object.assign(new Error(message), {name: kind});
              return polyrootTrapKind(error);
            })));
        """
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web",
                              "run_program.js")
        r = subprocess.run(["node", "-e", script, source], capture_output=True, timeout=60,
                           input=json.dumps([c[:3] for c in self.CASES]).encode())
        self.assertEqual(r.returncode, 0, r.stderr)
        for case, kind in zip(self.CASES, json.loads(r.stdout)):
            with self.subTest(engine=case[0], message=case[2]):
                self.assertEqual(kind, case[3])


class StreamTest(unittest.TestCase):
    def test_input_not_ready_is_an_io_error_as_on_linux(self):
        # A non-blocking pipe with nothing in it: read() fails with EAGAIN (11),
        # which the Linux program reports; the host must not wait instead.
        r, w = os.pipe()
        fcntl.fcntl(r, fcntl.F_SETFL, fcntl.fcntl(r, fcntl.F_GETFL) | os.O_NONBLOCK)
        try:
            p = subprocess.run(["node", os.path.join(BUILD, "polyroot.js")], stdin=r,
                               capture_output=True, timeout=60)
        finally:
            os.close(r)
            os.close(w)
        self.assertEqual(p.stdout, PROMPT + ("EInOutErrorがモジュール polyroot の 00000000 で"
                                             "発生しました。\nI/O エラー (11).\r\n").encode("cp932"))
        self.assertEqual(p.returncode, 1)


class NameTest(unittest.TestCase):
    def test_report_and_usage_error_name_the_script_without_js(self):
        r = run("polyroot.js", stdin=b"abc\n")
        self.assertTrue(r.stdout.endswith("モジュール polyroot の 00000000 で".encode("cp932")
                                          + "発生しました。\n入力値が数値ではありません.\r\n"
                                          .encode("cp932")), r.stdout)
        self.assertEqual(r.returncode, 1)
        r = run("polyroot.js", args=["--frobnicate"])
        program = os.path.join(BUILD, "polyroot")
        self.assertEqual(r.stderr.decode(), "%s: unrecognized option '--frobnicate'\n"
                         "Try '%s --help' for more information.\n" % (program, program))
        self.assertEqual(r.returncode, 2)


class ArgumentTest(unittest.TestCase):
    # Node.js keeps its command line only decoded from UTF-8; the program
    # must see the bytes as they were given (the end-to-end table compares
    # them with the Linux program's), after any options of Node.js's own.
    CASES = [
        # (the program's arguments, what it says of them)
        ([b"\xff"], b"extra operand '\xff'"),
        ([b"--decimals=\x82\xa0"], b"invalid argument '\x82\xa0' for '--decimals'\n"
                                    b"Valid arguments are 0 to 18."),
        ([b"", b"\xed\xa0\x80"], b"extra operand ''"),
        ([b"--no-warnings", b"\xff"], b"unrecognized option '--no-warnings'"),
    ]

    def test_bytes_reach_the_program_whatever_nodes_own_options(self):
        program = os.path.join(BUILD, "polyroot").encode()
        for node_options in ([], ["--no-warnings"], ["--stack-size=900", "--no-deprecation"]):
            for args, message in self.CASES:
                with self.subTest(node=node_options, args=args):
                    r = subprocess.run(["node", *node_options, os.path.join(BUILD, "polyroot.js"),
                                        *args], capture_output=True, timeout=60)
                    self.assertEqual(r.stderr, b"%s: %s\nTry '%s --help' for more information.\n"
                                     % (program, message, program))
                    self.assertEqual(r.returncode, 2)

    def test_name_started_by_keeps_its_bytes(self):
        r = subprocess.run(["bash", "-c", 'exec -a "$0" node "$1" --bogus',
                            b"poly\xffroot", os.path.join(BUILD, "polyroot.js")],
                           capture_output=True, timeout=60)
        self.assertEqual(r.stderr, b"poly\xffroot: unrecognized option '--bogus'\n"
                         b"Try 'poly\xffroot --help' for more information.\n")


class Terminal:
    """The program on a pseudo-terminal set up as a person has one (echo,
    canonical mode, 80 columns, TERM=xterm, a UTF-8 locale), in a session of
    its own, as the Linux line-editing tests run theirs."""

    PERSON = {"TERM": "xterm", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}

    def __init__(self, script="polyroot.js", env=None, args=(), columns=80, echo=True):
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
        if not echo:
            settings = termios.tcgetattr(self.slave)
            settings[3] &= ~termios.ECHO
            termios.tcsetattr(self.slave, termios.TCSANOW, settings)
        self.before = termios.tcgetattr(self.slave)
        self.screen = b""
        self.process = subprocess.Popen(
            ["node", os.path.join(BUILD, script), *args], stdin=self.slave, stdout=self.slave,
            stderr=subprocess.PIPE, start_new_session=True,
            env={**os.environ, **self.PERSON, **(env or {})})

    def wait_for(self, text):
        deadline = time.monotonic() + 60
        while text.encode() not in self.screen:
            ready, _, _ = select.select([self.master], [], [], max(0, deadline - time.monotonic()))
            if not ready:
                raise AssertionError("no %r on the screen: %r" % (text, self.screen))
            self.screen += os.read(self.master, 4096)

    def type(self, keys):
        os.write(self.master, keys.encode())

    def lflag(self):
        return termios.tcgetattr(self.slave)[3]

    def finish(self):
        try:
            _, err = self.process.communicate(timeout=60)
        finally:
            after = termios.tcgetattr(self.slave)
            os.close(self.slave)
            while True:
                try:
                    chunk = os.read(self.master, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                self.screen += chunk
            os.close(self.master)
        return self.process.returncode, err, after


class LineEditingTest(unittest.TestCase):
    # The prompts, and the keys typed at each.
    PROMPTS = ["[1-9] ? ", "ａ3 ? ", "ａ2 ? ", "ａ1 ? ", "ａ0 ? ", "[ａ ｂ] ? ", "[y/n] ? "]
    EQUATION = "1.00ｘ^3 ＋ -6.00ｘ^2 ＋ 11.00ｘ ＋ -6.00 ＝ 0"

    def type_lines(self, t, lines):
        for prompt, keys in zip(self.PROMPTS, lines):
            t.wait_for(prompt)
            t.type(keys)

    def test_keys_edit_the_line_as_on_linux(self):
        # Home (both of its sequences), Left and Up each change what is read:
        # without the editor each line here would be no number.
        cases = [
            ("Home as ESC [ H, Left", ["3\r", "1\r", "6\x1b[H-\r", "11\r", "-6\r", "0 15\x1b[D.\r", "n\r"]),
            ("Home as ESC [ 1 ~, Backspace", ["3\r", "1\r", "6\x1b[1~-\r", "11\r", "-6\r", "0 1.55\x7f\r",
                                             "n\r"]),
            ("Up, Up: the line two back", ["3\r", "1\r", "-6\r", "11\r", "\x1b[A\x1b[A\r", "0 1.5\r", "n\r"]),
        ]
        for what, lines in cases:
            with self.subTest(what):
                t = Terminal()
                self.type_lines(t, lines)
                code, err, after = t.finish()
                self.assertIn(self.EQUATION.encode(), t.screen)
                self.assertIn("ｘ＝1.00000000".encode(), t.screen)
                self.assertEqual((code, err), (0, b""))
                self.assertEqual(after, t.before)

    def test_the_terminal_gets_its_settings_back_on_every_way_out(self):
        # Each case types the degree and a coefficient, then at the next
        # coefficient these keys, or this signal from another process.
        cases = [
            # (what, program, environment, keys, signal, exit status, shown at the end)
            ("the end of input (Ctrl-D)", "polyroot.js", {}, "\x04", None, 0, "ｘ＝0.00000000"),
            ("an error report", "polyroot.js", {}, "x\r", None, 1, "入力値が数値ではありません"),
            ("a trap's report", "polyroot_testhooks.js", {"POLYROOT_TEST_FAULT": "oob_fourth_read"},
             "-6\r", None, 1, "EAccessViolation"),
            ("Ctrl-C", "polyroot.js", {}, "-\x03", None, -signal.SIGINT, "ａ2 ? -"),
            ("Ctrl-\\", "polyroot.js", {}, "-\x1c", None, -signal.SIGQUIT, "ａ2 ? -"),
            ("SIGTERM", "polyroot.js", {}, "-", signal.SIGTERM, -signal.SIGTERM, "ａ2 ? -"),
            # In a session of its own no shell could continue the program, so
            # the system does not stop it: the editor takes the line up again.
            ("Ctrl-Z, then the rest", "polyroot.js", {}, "-\x1a6\r11\r-6\r0 1.5\rn\r", None, 0,
             self.EQUATION),
        ]
        for what, script, env, keys, sent, status, shown in cases:
            with self.subTest(what):
                t = Terminal(script, env)
                self.type_lines(t, ["3\r", "1\r"])
                t.wait_for("ａ2 ? ")
                self.assertEqual(t.lflag() & (termios.ICANON | termios.ECHO), 0,
                                 "the editor reads the keys")
                t.type(keys)
                if sent is not None:
                    t.wait_for("ａ2 ? -")
                    t.process.send_signal(sent)
                code, err, after = t.finish()
                self.assertEqual(code, status, t.screen)
                self.assertIn(shown.encode(), t.screen)
                self.assertEqual(after, t.before)

    def test_a_new_width_draws_the_line_again(self):
        # No signal reaches the program while it waits for a key: the width
        # must be asked of the terminal, not taken from what Node.js noted
        # at the start, or the line stays wrapped for the old width.
        number = "0." + "0" * 45 + "1"
        t = Terminal(columns=40)
        self.type_lines(t, ["3\r", "1\r", number])
        t.wait_for("0001")
        resized = len(t.screen)
        fcntl.ioctl(t.slave, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        t.type("\r")
        t.wait_for("ａ1 ? ")
        t.type("\x04")
        code, _, after = t.finish()
        self.assertIn(("ａ2 ? " + number).encode(), t.screen[resized:], "drawn again in one row")
        self.assertEqual(code, 0)
        self.assertEqual(after, t.before)

    def test_is_off_with_the_option_the_variable_a_dumb_terminal_or_no_width(self):
        cases = [
            ("--no-edit", {}, ["--no-edit"], 80, True),
            ("POLYROOT_NO_EDIT=1", {"POLYROOT_NO_EDIT": "1"}, [], 80, True),
            ("TERM=dumb", {"TERM": "dumb"}, [], 80, True),
            ("no width", {}, [], 0, True),
            # A terminal that does not echo is driven by a program, not typed at.
            ("stty -echo", {}, [], 80, False),
        ]
        for what, env, args, columns, echo in cases:
            with self.subTest(what):
                t = Terminal(env=env, args=args, columns=columns, echo=echo)
                t.wait_for("[1-9] ? ")
                lflag = t.lflag()
                t.type("\x1b[D3\r")
                code, _, after = t.finish()
                self.assertNotEqual(lflag & termios.ICANON, 0, "the terminal reads the line itself")
                if echo:
                    self.assertIn(b"? ^[[D3", t.screen)
                self.assertEqual(code, 1, "the degree is not a number")
                self.assertEqual(after, t.before)


if __name__ == "__main__":
    unittest.main(verbosity=2)
