"""End-to-end tests of the terminal machine through the probe program in tmux: colours and
box characters on the screen, key and mouse decoding under three TERM values, the terminal
given back after every way out, the small-terminal message, and scripted standard input."""

import os
import re
import shlex
import subprocess
import unittest

from tmux_harness import TmuxPane

PROBE = os.environ.get("PROBE", "e2e_probe")

# PC colours as a 256-colour terminal gets them: the palette's entries nearest to the PC's.
BLUE, BRIGHT_CYAN, BRIGHT_WHITE, DARK_GREY, BLACK, LIGHT_GREY = 19, 87, 231, 240, 16, 248


def probe_in_pane(term="xterm-256color", lang="C.UTF-8", width=80, height=25, env=None):
    command = f"env TERM={term} LANG={lang} {shlex.quote(PROBE)}; sleep 60"
    return TmuxPane(command, width, height, env)


def keys_printed(text):
    """The key codes the probe printed when it ended."""
    line = next(line for line in text.splitlines() if line.startswith("probe: keys"))
    return line[len("probe: keys"):].split("(")[0].split()


def cells_match(screen, expected):
    """Whether every (column, row, character, foreground, background) is on the screen."""
    return all((screen.cell(column, row).char, screen.cell(column, row).fg,
                screen.cell(column, row).bg) == (char, fg, bg)
               for column, row, char, fg, bg in expected)


class ScreenTest(unittest.TestCase):
    def test_colours_box_characters_and_cursor(self):
        with probe_in_pane() as pane:
            expected = [  # column, row, character, foreground, background
                (2, 2, "╔", BRIGHT_WHITE, BLUE), (31, 8, "╝", BRIGHT_WHITE, BLUE),
                (2, 5, "║", BRIGHT_WHITE, BLUE), (10, 2, "═", BRIGHT_WHITE, BLUE),
                (4, 4, "B", BRIGHT_CYAN, BLUE), (4, 5, "S", BLUE, BRIGHT_CYAN),
                (3, 9, "s", DARK_GREY, BLACK), (0, 0, "P", LIGHT_GREY, BLACK),
            ]
            screen = pane.wait_screen(lambda shown: cells_match(shown, expected) and
                                      "Shades" in shown.text(11), what="the probe's cells")
            self.assertIn("Shades ░▒▓█ arrows ↑↓→←", screen.text(11))
            pane.wait_display("#{alternate_on} #{cursor_flag} #{cursor_x},#{cursor_y}", "1 1 5,20")

    def test_frames_through_the_line_drawing_set_outside_a_utf8_locale(self):
        with probe_in_pane(lang="C") as pane:
            text = pane.wait_until(lambda shown: "Shades" in shown, what="the probe's cells")
            rows = text.split("\n")
            # tmux shows the line-drawing set's characters by their VT100 names.
            self.assertEqual(rows[2][2:32], "l" + "q" * 28 + "k")
            self.assertEqual((rows[5][2], rows[8][2:4]), ("x", "mq"))
            escaped = pane.capture(escapes=True).split("\n")
            self.assertIn("\x0el" + "q" * 28 + "k", escaped[2])  # shifted into the set
            self.assertIn("Shades #### arrows ????", rows[11])

    def test_colours_as_the_terminal_can_show_them(self):
        cases = [  # TERM, environment, bright cyan and blue as drawn
            ("xterm-256color", {}, 87, 19),
            ("xterm-256color", {"COLORTERM": "truecolor"}, "#55ffff", "#0000aa"),
            ("xterm-16color", {"COLORTERM": "24bit"}, "#55ffff", "#0000aa"),
            ("xterm-16color", {}, 14, 4),
            ("xterm-256color", {"COLORTERM": "truecolor", "VOCTOOLS_THEME_COLOURS": "1"}, 14, 4),
        ]
        for term, env, bright_cyan, blue in cases:
            with probe_in_pane(term=term, env=env) as pane:
                expected = [(4, 4, "B", bright_cyan, blue), (4, 5, "S", blue, bright_cyan)]
                pane.wait_screen(lambda shown: cells_match(shown, expected),
                                 what=f"the probe's colours under {term} {env}")


# Every key of the list, by tmux name, with the BIOS code it must give.
TMUX_KEYS = [
    ("a", "0061"), ("Enter", "1C0D"), ("Tab", "0F09"), ("BTab", "0F00"), ("BSpace", "0E08"),
    ("Up", "4800"), ("Down", "5000"), ("Left", "4B00"), ("Right", "4D00"),
    ("Home", "4700"), ("End", "4F00"), ("IC", "5200"), ("DC", "5300"),
    ("PPage", "4900"), ("NPage", "5100"),
    ("F1", "3B00"), ("F2", "3C00"), ("F3", "3D00"), ("F4", "3E00"), ("F5", "3F00"),
    ("F6", "4000"), ("F7", "4100"), ("F8", "4200"), ("F9", "4300"), ("F10", "4400"),
    ("C-Left", "7300"), ("C-Right", "7400"), ("C-End", "7500"), ("M-a", "1E00"), ("M-z", "2C00"),
]

# The forms xterm, st and rxvt-unicode send where tmux sends others, with the keypad in
# transmit mode and out of it: Home, End, Up, Ctrl+End; st's Del, Ins and Ctrl+End outside
# keypad mode; rxvt's Home, End, Ctrl+Left and Ctrl+End; the keypad's 0, 5 and Enter.
XTERM_FORMS = [(b"\x1bOH", "4700"), (b"\x1bOF", "4F00"), (b"\x1b[H", "4700"),
               (b"\x1b[F", "4F00"), (b"\x1bOA", "4800"), (b"\x1b[1;5F", "7500"),
               (b"\x1b[P", "5300"), (b"\x1b[4h", "5200"), (b"\x1b[J", "7500"),
               (b"\x1b[7~", "4700"), (b"\x1b[8~", "4F00"), (b"\x1bOd", "7300"),
               (b"\x1b[8^", "7500"), (b"\x1bOp", "0030"), (b"\x1bOu", "0035"),
               (b"\x1bOM", "1C0D")]


class KeyTest(unittest.TestCase):
    def check_keys_under(self, term):
        with probe_in_pane(term=term) as pane:
            pane.wait_for("Mouse:")
            pane.send_keys(*[name for name, _ in TMUX_KEYS])
            pane.wait_for(TMUX_KEYS[-1][1])
            pane.send_keys("Escape")
            pane.wait_for("011B")
            pane.send_bytes(b"".join(raw for raw, _ in XTERM_FORMS))
            # The probe shows the last codes only; the end of the list is enough to wait for.
            pane.wait_for(" ".join(code for _, code in XTERM_FORMS[-5:]))
            pane.send_keys("q")
            text = pane.wait_until(lambda shown: "(q)" in shown.replace("\n", ""),
                                   what="the keys printed at the end")
            text = pane.capture(join=True)
            expected = [code for _, code in TMUX_KEYS] + ["011B"] + [c for _, c in XTERM_FORMS]
            self.assertEqual(keys_printed(text), expected)

    def test_keys_under_xterm_256color(self):
        self.check_keys_under("xterm-256color")

    def test_keys_under_tmux_256color(self):
        self.check_keys_under("tmux-256color")

    def test_keys_under_screen_256color(self):
        self.check_keys_under("screen-256color")

    def test_keys_under_st_rxvt_unicode_and_vte(self):
        for term in ["st-256color", "rxvt-unicode-256color", "vte-256color"]:
            self.check_keys_under(term)

    def test_mouse_press_drag_and_release(self):
        with probe_in_pane() as pane:
            pane.wait_for("mouse yes")
            pane.wait_display("#{mouse_button_flag} #{mouse_sgr_flag}", "1 1")
            for report, shown in [(b"\x1b[<0;5;3M", "Mouse: 4,2 down"),
                                  (b"\x1b[<32;9;4M", "Mouse: 8,3 down"),
                                  (b"\x1b[<0;9;4m", "Mouse: 8,3 up")]:
                pane.send_bytes(report)
                pane.wait_for(shown)


class RestoreTest(unittest.TestCase):
    """The probe runs from a shell that showed a marker line first; whatever ends it, the
    shell's screen must be back: the marker, no alternate screen, the same terminal modes,
    a visible cursor and no mouse reporting."""

    def run_in_shell(self, arguments=""):
        pane = TmuxPane("env PS1='$ ' bash --norc --noprofile")
        self.addCleanup(pane.close)
        pane.wait_for("$")
        # The markers are printed by arithmetic, so the typed command does not contain them.
        pane.send_text(f"echo PRIOR-$((6*7)); stty -g > modes.before; {shlex.quote(PROBE)} "
                       f"{arguments}; echo EXIT=$?; stty -g | cmp -s - modes.before && echo SAME-$((1+1))")
        pane.send_keys("Enter")
        # The whole line, so that the number is not read while it is still being drawn.
        text = pane.wait_until(lambda shown: re.search(r"PROBE pid \d+ mouse", shown),
                               what="the probe's process number")
        pid = int(re.search(r"PROBE pid (\d+) mouse", text).group(1))
        return pane, pid

    def assert_restored(self, pane, exit_status):
        text = pane.wait_for(f"EXIT={exit_status}\nSAME-2")
        self.assertIn("PRIOR-42", text)
        self.assertNotIn("PROBE pid", text)
        self.assertEqual(pane.display("#{alternate_on} #{cursor_flag} #{mouse_button_flag} "
                                      "#{mouse_sgr_flag}"), "0 1 0 0")

    def test_restored_after_q(self):
        pane, _ = self.run_in_shell()
        pane.send_keys("x", "q")
        self.assert_restored(pane, 0)
        self.assertIn("probe: keys 0078 (q)", pane.capture())

    def test_restored_after_ctrl_c(self):
        pane, _ = self.run_in_shell()
        pane.send_keys("C-c")
        self.assert_restored(pane, 130)
        self.assertIn("probe: interrupted by signal 2", pane.capture())

    def test_restored_after_sigterm_and_sighup(self):
        for signal_name, status in [("TERM", 143), ("HUP", 129)]:
            pane, pid = self.run_in_shell()
            subprocess.run(["kill", f"-{signal_name}", str(pid)], check=True)
            self.assert_restored(pane, status)

    def test_second_signal_restores_and_exits_at_once(self):
        pane, pid = self.run_in_shell("--linger")
        subprocess.run(["kill", "-TERM", str(pid)], check=True)
        pane.wait_for("LINGERING")  # the first signal was taken; only a second ends it now
        subprocess.run(["kill", "-TERM", str(pid)], check=True)
        self.assert_restored(pane, 143)


class SmallTerminalTest(unittest.TestCase):
    def test_message_until_large_enough_then_normal_drawing(self):
        def flat(text):
            return text.replace("\n", " ")

        with probe_in_pane(width=70, height=20) as pane:
            pane.wait_until(lambda text: "this one has 70 x 20" in flat(text),
                            what="the message for 70 x 20")
            self.assertIn("needs a terminal of at least 80 x 25", flat(pane.capture()))
            pane.resize(80, 25)
            pane.wait_screen(lambda screen: "Mouse:" in str(screen) and
                             "needs a terminal" not in str(screen) and
                             screen.cell(2, 2).char == "╔", what="the probe drawn at 80 x 25")
            pane.resize(60, 24)
            pane.wait_until(lambda text: "this one has 60 x 24" in flat(text),
                            what="the message for 60 x 24")
            pane.resize(100, 30)
            screen = pane.wait_screen(lambda shown: "Mouse:" in str(shown) and
                                      "needs a terminal" not in str(shown),
                                      what="the probe drawn at 100 x 30")
            self.assertEqual(screen.text(2)[:33].rstrip(), "  ╔" + "═" * 28 + "╗")


class ScriptedInputTest(unittest.TestCase):
    SCRIPT = b"ab\r\x1b[A\x1b[1;5D\xc3\xa9\x1b"
    KEYS = ["0061", "0062", "1C0D", "4800", "7300", "0082", "011B"]

    def test_script_without_a_terminal_draws_nothing(self):
        done = subprocess.run([PROBE], input=self.SCRIPT, capture_output=True, check=True)
        self.assertEqual(done.stdout.decode(),
                         "probe: keys " + " ".join(self.KEYS) + " (input ended)\n")
        self.assertEqual(done.stderr, b"")

    def test_empty_script_ends_at_once(self):
        done = subprocess.run([PROBE], stdin=subprocess.DEVNULL, capture_output=True, check=True)
        self.assertEqual(done.stdout, b"probe: keys (input ended)\n")

    def test_script_with_the_screen_on_a_terminal(self):
        with TmuxPane(f"printf 'ab\\r\\033[A' | {shlex.quote(PROBE)}; echo EXIT=$?; sleep 60") as pane:
            text = pane.wait_for("EXIT=0")
            self.assertEqual(keys_printed(text), ["0061", "0062", "1C0D", "4800"])
            self.assertEqual(pane.display("#{alternate_on}"), "0")


if __name__ == "__main__":
    unittest.main()
