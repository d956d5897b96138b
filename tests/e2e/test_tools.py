"""End-to-end tests of the two programs: in tmux at 80 x 25 as a user runs them (the
screen against the golden drawing, colours, the form's keys, whole runs, ESC, signals and
the terminal given back), scripted through a pipe without a terminal, and the closing
tune recorded through ALSA's file plugin. Every target is read back whole by sox."""

import array
import os
import re
import resource
import shlex
import shutil
import signal
import subprocess
import time
import unittest

from recording_directory import RecordingDirectory, samples_read_by_sox
from test_speaker_tune import DIVISORS, alsa_config, notes_in, read_wav
from tmux_harness import TmuxPane, eventually

DAWDLE = os.environ.get("DAWDLE", "dawdle")
REPRISE = os.environ.get("REPRISE", "reprise")
GOLDEN = os.environ.get("GOLDEN", "golden")

# The PC's colours as a 256-colour terminal (tmux's own TERM) gets them.
BLUE, BRIGHT_CYAN, BRIGHT_WHITE, DARK_GREY, BLACK = 19, 87, 231, 240, 16


def golden_rows(name):
    with open(os.path.join(GOLDEN, name), encoding="utf-8") as golden:
        return [line.rstrip() for line in golden.read().split("\n")[:25]]


def wait_for_golden(pane, name):
    """Waits until the pane shows the golden screen; returns that screen."""
    rows = golden_rows(name)
    return pane.wait_screen(lambda shown: [shown.text(row).rstrip() for row in range(25)] == rows,
                            what=f"the screen of {name}")


class WorkingDirectory(RecordingDirectory):
    """Each test runs in a fresh directory holding the sample recording as SPEECH.VOC."""

    def setUp(self):
        super().setUp()
        self.speech = samples_read_by_sox(self.path("SPEECH.VOC"))

    def shell(self):
        """A shell in tmux that has printed a marker line before any tool starts."""
        pane = TmuxPane(f"cd {shlex.quote(self.directory)} && env PS1='$ ' bash --norc --noprofile")
        self.addCleanup(pane.close)
        pane.wait_for("$")
        return pane

    def start(self, pane, command):
        # The markers are printed by arithmetic, so the typed command does not contain them.
        pane.send_text(f"echo PRIOR-$((6*7)); {command}; echo EXIT=$?")
        pane.send_keys("Enter")

    def run_tool(self, program, arguments, keys=b"", user=None):
        """The program run through pipes in the directory, as another user when one is named."""
        command = [program, *arguments]
        if user is not None:
            command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", *command]
        return subprocess.run(command, input=keys, capture_output=True, cwd=self.directory,
                              timeout=60)

    def assert_restored(self, pane, exit_status):
        text = pane.wait_for(f"EXIT={exit_status}")
        self.assertIn("PRIOR-42", text)
        self.assertNotIn("Press [ESC] to Exit", text)
        self.assertEqual(pane.display("#{alternate_on} #{cursor_flag}"), "0 1")

    def assert_restored_silently(self, pane, exit_status):
        """An ending the user chose: the shell's next line is the exit status, no message."""
        self.assert_restored(pane, exit_status)
        lines = [line.rstrip() for line in pane.wait_for(f"EXIT={exit_status}").split("\n")]
        self.assertEqual(lines[lines.index("PRIOR-42") + 1], f"EXIT={exit_status}")


class ScreenTest(WorkingDirectory):
    def check_screen(self, program, golden, label_cell, title_cell):
        pane = self.shell()
        self.start(pane, shlex.quote(program))
        screen = wait_for_golden(pane, golden)
        expected = [  # column, row (0-based), character, foreground, background
            (57, 7, "╗", BRIGHT_WHITE, BLUE), (22, 10, "│", BRIGHT_CYAN, BLUE),
            label_cell, title_cell, (58, 12, " ", DARK_GREY, BLACK),
        ]
        for column, row, char, fg, bg in expected:
            cell = screen.cell(column, row)
            self.assertEqual((cell.char, cell.fg, cell.bg), (char, fg, bg), (column, row))
        # The title box's see-through shadow darkens the main window's frame cell.
        self.assertEqual((screen.cell(7, 8).char, screen.cell(7, 8).fg), ("║", DARK_GREY))
        # The text cursor waits at the start of the empty source field.
        pane.wait_display("#{cursor_flag} #{cursor_x},#{cursor_y}", "1 23,10")
        pane.send_keys("Escape")
        self.assert_restored_silently(pane, 1)

    def test_dawdle_screen_colours_and_escape(self):
        self.check_screen(DAWDLE, "dawdle_form.txt", (10, 16, "S", BRIGHT_CYAN, BLUE),
                          (5, 4, "L", BRIGHT_WHITE, BLUE))

    def test_reprise_screen_colours_and_escape(self):
        self.check_screen(REPRISE, "reprise_form.txt", (15, 17, "D", BRIGHT_CYAN, BLUE),
                          (6, 4, "R", BRIGHT_WHITE, BLUE))

    def test_24_bit_colour_draws_the_pcs_own_values(self):
        pane = self.shell()
        self.start(pane, f"env COLORTERM=truecolor {shlex.quote(DAWDLE)}")
        screen = wait_for_golden(pane, "dawdle_form.txt")
        expected = [(57, 7, "╗", "#ffffff", "#0000aa"), (10, 16, "S", "#55ffff", "#0000aa"),
                    (58, 12, " ", "#555555", "#000000")]
        for column, row, char, fg, bg in expected:
            cell = screen.cell(column, row)
            self.assertEqual((cell.char, cell.fg, cell.bg), (char, fg, bg), (column, row))
        pane.send_keys("Escape")
        self.assert_restored_silently(pane, 1)

    def test_a_drag_into_another_field_selects_what_it_covers(self):
        pane = self.shell()
        self.start(pane, f"{shlex.quote(DAWDLE)} missing.voc out.voc")
        pane.wait_for("OUT.VOC")
        pane.wait_display("#{mouse_button_flag} #{cursor_x},#{cursor_y}", "1 23,10")
        # Over the target field's cells 1 and 2 ("UT"), from the source field's editing.
        pane.send_bytes(b"\x1b[<0;25;14M\x1b[<32;26;14M\x1b[<0;27;14m")
        pane.wait_display("#{cursor_x},#{cursor_y}", "26,13")
        pane.send_keys("DC")
        pane.wait_until(lambda text: "│O.VOC " in text, what="the selection deleted")
        pane.send_keys("Escape")
        self.assert_restored_silently(pane, 1)

    def test_keys_typed_while_the_size_notice_shows_wait_for_the_form(self):
        pane = self.shell()
        pane.resize(70, 20)
        self.start(pane, shlex.quote(DAWDLE))
        pane.wait_until(lambda text: "this one has 70 x 20" in text.replace("\n", " "),
                        what="the size notice")
        pane.send_text("speech.voc")
        pane.send_keys("Enter")
        time.sleep(0.5)  # the keys wait; the form stays hidden
        self.assertIn("this one has 70 x 20", pane.capture().replace("\n", " "))
        pane.resize(80, 25)
        pane.wait_until(lambda text: "│SPEECH.VOC" in text, what="the typed name in the form")
        pane.wait_display("#{cursor_x},#{cursor_y}", "23,13")  # Enter moved to the target
        pane.send_text("slow.voc")
        pane.send_keys("Enter")
        self.assert_restored(pane, 0)
        self.assertTrue(os.path.exists(self.path("SLOW.VOC")))


class RunTest(WorkingDirectory):
    def test_dawdle_run_typed_into_the_form(self):
        pane = self.shell()
        self.start(pane, shlex.quote(DAWDLE))
        pane.wait_for("Source File:")
        # A typo mended with Backspace, Tab to the target, back with Shift+Tab (which
        # selects the whole name again), Right to keep it, Enter twice.
        pane.send_text("speech.vox")
        pane.send_keys("BSpace")
        pane.send_text("c")
        pane.send_keys("Tab")
        pane.send_text("slow.voc")
        pane.send_keys("BTab", "Right")
        pane.wait_until(lambda text: "SPEECH.VOC" in text and "SLOW.VOC" in text, what="names")
        pane.send_keys("Enter", "Enter")
        self.assert_restored(pane, 0)
        slow = samples_read_by_sox(self.path("SLOW.VOC"))
        self.assertEqual(len(slow), os.path.getsize(self.path("SLOW.VOC")) - 33)
        self.assertAlmostEqual(len(slow) / len(self.speech), 1.68, delta=0.02)
        self.assertEqual(slow[:100], self.speech[:100])

    def test_reprise_run_with_its_delay_entry(self):
        pane = self.shell()
        self.start(pane, f"{shlex.quote(REPRISE)} speech echo.voc")
        pane.wait_for("SPEECH.VOC")
        pane.send_keys("Enter", "Enter")
        pane.send_text("250")
        pane.send_keys("Enter")
        pane.send_text("30")
        pane.wait_until(lambda text: "Delay Milliseconds:  250" in text, what="the delay")
        pane.send_keys("Enter")
        self.assert_restored(pane, 0)
        echo = samples_read_by_sox(self.path("ECHO.VOC"))
        # The source's terminator byte is one more sample to the tool.
        self.assertEqual(len(echo), len(self.speech) + 1)
        delay = round(11111 * 250 / 1000)
        self.assertEqual(echo[:delay], self.speech[:delay])
        self.assertNotEqual(echo[delay:], self.speech[delay:])

    def test_a_long_name_scrolls_in_its_thirty_cells(self):
        os.mkdir(self.path("recordings"))
        shutil.copy(self.path("SPEECH.VOC"), self.path("recordings/interview-2024-part1.voc"))
        pane = self.shell()
        self.start(pane, f"{shlex.quote(REPRISE)} recordings/interview-2024-part1.voc")
        # The current field shows the end of the name, the cursor in the cell after it.
        pane.wait_for("│DINGS/INTERVIEW-2024-PART1.VOC │")
        self.assertEqual(pane.display("#{cursor_x},#{cursor_y}"), "53,10")
        pane.send_keys("Home")
        pane.wait_for("│RECORDINGS/INTERVIEW-2024-PART │")
        self.assertEqual(pane.display("#{cursor_x},#{cursor_y}"), "23,10")
        pane.send_keys("Tab")
        pane.send_text("recordings/interview-2024-part1-echo.voc")
        pane.wait_for("│/INTERVIEW-2024-PART1-ECHO.VOC │")
        pane.send_keys("Enter")
        pane.send_text("250")
        pane.send_keys("Enter")
        pane.send_text("30")
        pane.send_keys("Enter")
        self.assert_restored(pane, 0)
        echo = samples_read_by_sox(self.path("recordings/INTERVIEW-2024-PART1-ECHO.VOC"))
        self.assertEqual(len(echo), len(self.speech) + 1)

    def test_signals_end_the_tool_with_the_terminal_restored(self):
        for how, status in [("C-c", 130), ("TERM", 143), ("HUP", 129)]:
            pane = self.shell()
            # The tool takes over the shell's process, whose number lands in a file.
            self.start(pane, f"sh -c 'echo $$ > tool.pid; exec {shlex.quote(DAWDLE)}'")
            pane.wait_for("Source File:")
            if how == "C-c":
                pane.send_keys("C-c")
            else:
                with open(self.path("tool.pid")) as pid:
                    subprocess.run(["kill", f"-{how}", pid.read().strip()], check=True)
            self.assert_restored_silently(pane, status)

    def test_escape_typed_ahead_stops_the_run_before_its_first_segment(self):
        pane = self.shell()
        # The ESC reaches the terminal with the command line, long before the run's first
        # look at the keys.
        pane.send_text(f"echo PRIOR-$((6*7)); {shlex.quote(DAWDLE)} speech.voc out.voc; "
                       "echo EXIT=$?")
        pane.send_keys("Enter", "Escape")
        pane.wait_for("Keep OUT.VOC? (Y/N)")
        pane.send_text("y")
        self.assert_restored_silently(pane, 0)
        self.assertEqual(os.path.getsize(self.path("OUT.VOC")), 33)


class TerminalTest(WorkingDirectory):
    """The terminal as people meet it: Ctrl+Z and fg, terminal types that cannot draw or
    have no alternate screen, standard output into a pipe, and the cursor's shape."""

    def test_ctrl_z_gives_the_terminal_back_and_fg_takes_it_again(self):
        # dash puts no terminal modes back of its own when a job stops, so the modes seen
        # while the tool is stopped are the ones the tool left.
        pane = TmuxPane(f"cd {shlex.quote(self.directory)} && env PS1='$ ' dash -i")
        self.addCleanup(pane.close)
        pane.wait_for("$")
        pane.send_text(f"stty -g > modes.before; {shlex.quote(DAWDLE)}")
        pane.send_keys("Enter")
        pane.wait_for("Source File:")
        pane.send_keys("C-z")
        pane.wait_for("Stopped")
        pane.wait_display("#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}",
                          "0 0 0 1")
        pane.send_text("stty -g | cmp -s - modes.before && echo SAME-$((1+1))")
        pane.send_keys("Enter")
        pane.wait_for("SAME-2")
        pane.send_text("fg")
        pane.send_keys("Enter")
        wait_for_golden(pane, "dawdle_form.txt")  # drawn again
        pane.wait_display("#{alternate_on} #{mouse_button_flag} #{mouse_sgr_flag} "
                          "#{cursor_flag} #{cursor_x},#{cursor_y}", "1 1 1 1 23,10")
        pane.send_keys("Escape")
        # Typed only once the tool has ended, so that ESC and the text stay apart.
        pane.wait_display("#{alternate_on} #{mouse_button_flag}", "0 0")
        pane.send_text("echo EXIT=$?")
        pane.send_keys("Enter")
        pane.wait_for("EXIT=1")

    def test_a_stop_from_outside_is_followed_by_the_terminal_taken_again(self):
        # bash puts its own line mode back when a job stops; SIGSTOP gives the tool no
        # chance to give the terminal back first, so it must take it again when continued.
        pane = self.shell()
        self.start(pane, f"sh -c 'echo $$ > tool.pid; exec {shlex.quote(DAWDLE)}'")
        wait_for_golden(pane, "dawdle_form.txt")
        with open(self.path("tool.pid")) as pid:
            os.kill(int(pid.read()), signal.SIGSTOP)
        pane.wait_for("Stopped")
        pane.send_text("fg")
        pane.send_keys("Enter")
        wait_for_golden(pane, "dawdle_form.txt")  # drawn again
        pane.send_text("speech.voc")  # each key reaches the field at once, unechoed
        pane.wait_for("│SPEECH.VOC")
        pane.send_keys("Escape")
        # The stop ended the shell's command list; fg's status is the tool's.
        pane.wait_display("#{alternate_on} #{mouse_button_flag}", "0 0")
        pane.send_text("echo EXIT=$?")
        pane.send_keys("Enter")
        pane.wait_for("EXIT=1")

    def test_terminal_types_that_cannot_draw_are_refused_before_anything_happens(self):
        cases = [("TERM=dumb", "the terminal type TERM=dumb cannot address the cursor"),
                 ("TERM=no-such-terminal", "the terminal type TERM=no-such-terminal is not known"),
                 ("-u TERM", "the terminal type is not set")]
        for setting, reason in cases:
            pane = self.shell()
            self.start(pane, f"env {setting} {shlex.quote(DAWDLE)} speech.voc out.voc")
            text = pane.wait_for("EXIT=6").replace("\n", "")
            self.assertIn(f"dawdle: {reason}", text)
            self.assertIn("set TERM to xterm-256color", text)
            self.assertIn("PRIOR-42", text)
            self.assertFalse(os.path.exists(self.path("OUT.VOC")), setting)

    def test_without_an_alternate_screen_the_drawn_rows_are_left_blank(self):
        for term in ["vt100", "linux"]:
            pane = self.shell()
            self.start(pane, f"env TERM={term} {shlex.quote(DAWDLE)} 2>/dev/null")
            pane.wait_for("Source File:")
            pane.send_keys("Escape")
            # The tool's rows are cleared and the shell goes on at the first of them (its
            # prompt may follow the status a moment later).
            text = pane.wait_for("EXIT=1\n$")
            self.assertEqual(text.split("\n")[:2], ["EXIT=1", "$"], term)
            self.assertNotIn("PRIOR-42", text)

    def test_drawn_on_the_terminal_when_standard_output_is_a_pipe(self):
        pane = self.shell()
        self.start(pane, f"(set -o pipefail; {shlex.quote(DAWDLE)} | od -c)")
        wait_for_golden(pane, "dawdle_form.txt")
        pane.wait_display("#{mouse_button_flag} #{cursor_x},#{cursor_y}", "1 23,10")
        pane.send_text("speech.voc")
        pane.send_keys("Enter")
        pane.send_text("slow.voc")
        pane.send_keys("Enter")
        self.assert_restored(pane, 0)
        # Nothing but the empty output reached the pipe.
        self.assertIn("0000000", pane.capture())
        self.assertTrue(os.path.exists(self.path("SLOW.VOC")))

    def run_writing(self, term, keys, ending_status, setup=lambda pane: None):
        """Runs DAWDLE under TERM in a shell whose output is copied, types the keys (each
        waits until the cursor has shown what it did) and gives back what was written."""
        pane = self.shell()
        written = self.path(f"written-{term}-{len(keys)}")
        pane.pipe_output(written)
        self.start(pane, f"env TERM={term} {shlex.quote(DAWDLE)}")
        pane.wait_for("Source File:")
        for key in keys:
            pane.send_keys(key)
            setup(pane)
        pane.wait_for(f"EXIT={ending_status}")
        self.assertEqual(pane.display("#{alternate_on} #{cursor_flag}"), "0 1")

        def output():
            with open(written, "rb") as copy:
                return copy.read()

        return eventually(output, lambda data: b"EXIT=" in data, what="the copied output")

    def test_keypad_transmit_mode_is_set_at_start_and_given_back_at_every_ending(self):
        keypad = re.compile(rb"\x1b\[\?1([hl])\x1b([=>])")
        for keys, status in [(["Escape"], 1), (["C-c"], 130)]:
            written = self.run_writing("xterm-256color", keys, status)
            self.assertEqual(keypad.findall(written), [(b"h", b"="), (b"l", b">")], keys)
            # smkx comes with the screen, before any cell is drawn.
            self.assertLess(written.index(b"\x1b[?1h\x1b="), written.index(b"Source File:"))

    def test_ctrl_z_gives_keypad_mode_back_and_fg_sets_it_again(self):
        pane = self.shell()
        written = self.path("written")
        pane.pipe_output(written)
        self.start(pane, shlex.quote(DAWDLE))
        pane.wait_for("Source File:")
        pane.send_keys("C-z")
        pane.wait_for("Stopped")
        pane.send_text("fg")
        pane.send_keys("Enter")
        wait_for_golden(pane, "dawdle_form.txt")
        pane.send_keys("Escape")
        pane.wait_for("EXIT=1")
        with open(written, "rb") as copy:
            modes = re.findall(rb"\x1b\[\?1([hl])\x1b([=>])", copy.read())
        self.assertEqual(modes, [(b"h", b"="), (b"l", b">")] * 2)

    def test_the_cursor_keeps_the_users_shape_unless_insert_mode_was_on(self):
        # Only insert mode sets a shape (the steady block, 2); leaving it, and every ending
        # after it, gives the user's shape back: tmux does not answer the question for it,
        # so the reset to the configured shape (0). The Linux console has no shapes: its
        # block is the very visible cursor (?8c), its normal one ?0c, hidden ?1c (hidden when the
        # screen is taken and until the drawing shows it).
        def wait_for_shape(pane):
            time.sleep(0.3)

        cases = [("xterm-256color", rb"\x1b\[(\d) q", ["Escape"], []),
                 ("xterm-256color", rb"\x1b\[(\d) q", ["C-End", "C-End", "C-End", "Escape"],
                  [b"2", b"0", b"2", b"0", b"0"]),
                 ("linux", rb"\x1b\[\?(\d)c", ["C-End", "C-End", "Escape"],
                  [b"1", b"1", b"0", b"8", b"0", b"1", b"0"])]
        for term, pattern, keys, shapes in cases:
            written = self.run_writing(term, keys, 1, wait_for_shape)
            self.assertEqual(re.findall(pattern, written), shapes, (term, keys))
            if term == "xterm-256color":  # the terminal is asked for the user's shape
                self.assertIn(b"\x1bP$q q\x1b\\", written)

    def test_messages_fit_the_window_with_its_borders_intact(self):
        def assert_inside_window(screen, message):
            self.assertEqual(screen.text(19)[8:57].strip(), message)
            for row in range(8, 20):
                self.assertEqual((screen.cell(7, row).char, screen.cell(57, row).char),
                                 ("║", "║"), row)
            self.assertEqual(screen.text(20)[7:58], "╚" + "═" * 49 + "╝")
            self.assertEqual(screen.text(9)[22:55], "┌" + "─" * 31 + "┐")

        long_wave = "A_VERY_LONG_NAME_OF_A_WAVE_FILE_RENAMED.VOC"
        with open(self.path(long_wave), "wb") as wave_file:
            wave_file.write(b"RIFF" + bytes(60))
        open(self.path("E.VOC"), "wb").close()
        for source, message in [(long_wave, "A_VERY_LONG_N...E_RENAMED.VOC is not a VOC file."),
                                ("E.VOC", "E.VOC is too short.")]:
            pane = self.shell()
            self.start(pane, f"{shlex.quote(DAWDLE)} {source} out.voc")
            screen = pane.wait_screen(lambda shown: message in shown.text(19),
                                      what=f"the refusal of {source}")
            assert_inside_window(screen, message)
            pane.wait_for("EXIT=2")
        long_target = "THE_TARGET_OF_A_RUN_WITH_A_VERY_LONG_NAME.VOC"
        pane = self.shell()
        pane.send_text(f"echo PRIOR-$((6*7)); {shlex.quote(DAWDLE)} speech.voc {long_target}; "
                       "echo EXIT=$?")
        pane.send_keys("Enter", "Escape")
        question = "Keep THE_TARGET_OF_A...Y_LONG_NAME.VOC? (Y/N)"
        assert_inside_window(pane.wait_screen(lambda shown: question in shown.text(19),
                                              what="the keep question"), question)
        pane.send_keys("n")
        report = "THE_TARGET_OF_A_RU...VERY_LONG_NAME.VOC Deleted."
        assert_inside_window(pane.wait_screen(lambda shown: report in shown.text(19),
                                              what="the deletion report"), report)
        self.assert_restored(pane, 1)
        self.assertFalse(os.path.exists(self.path(long_target)))


class ScriptedTest(WorkingDirectory):
    def test_reprise_scripted_through_a_pipe(self):
        done = self.run_tool(REPRISE, ["speech.voc", "out.voc"], b"\r\r250\r30\r")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        self.assertEqual(len(samples_read_by_sox(self.path("OUT.VOC"))), len(self.speech) + 1)

    def test_reprise_numbers_on_the_command_line_give_the_target_of_typed_ones(self):
        done = self.run_tool(REPRISE, ["speech.voc", "typed.voc"], b"\r\r250\r30\r")
        self.assertEqual(done.returncode, 0, done.stderr)
        typed = self.read("TYPED.VOC")
        for arguments in [["--delay", "250", "--mixture", "30", "speech.voc", "out.voc"],
                          ["--delay=250", "--mixture=30", "speech.voc", "out.voc"],
                          ["speech.voc", "out.voc", "--mixture", "30", "--delay", "250"]]:
            with self.subTest(arguments=arguments):
                done = self.run_tool(REPRISE, arguments)  # no key at all
                self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
                self.assertEqual(self.read("OUT.VOC"), typed)
                os.remove(self.path("OUT.VOC"))

    def test_a_value_no_entry_field_takes_is_refused_with_its_own_status(self):
        for arguments, reason in [
                (["--delay", "abc"], "--delay needs a number of 1 to 4 digits, not abc"),
                (["--mixture="], "--mixture needs a number of 1 to 4 digits"),
                (["--mixture", "10000"], "--mixture needs a number of 1 to 4 digits, not 10000"),
                (["--delay"], "--delay needs a number of 1 to 4 digits")]:
            with self.subTest(arguments=arguments):
                done = self.run_tool(REPRISE, ["speech.voc", "out.voc", *arguments], b"\r\r")
                self.assertEqual((done.returncode, done.stdout, done.stderr),
                                 (7, b"", f"reprise: {reason}\n".encode()))
        self.assertEqual(sorted(os.listdir(self.directory)), ["SPEECH.VOC"])

    def test_dawdle_with_both_names_needs_no_key(self):
        done = self.run_tool(DAWDLE, ["speech.voc", "out.voc"])
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        self.assertGreater(len(samples_read_by_sox(self.path("OUT.VOC"))), len(self.speech))

    def test_input_that_ends_while_a_key_is_awaited(self):
        done = self.run_tool(REPRISE, ["speech.voc", "out.voc"], b"\r")
        self.assertEqual(done.returncode, 4)
        self.assertEqual(done.stderr, b"reprise: the input ended while a key was awaited\n")
        self.assertFalse(os.path.exists(self.path("OUT.VOC")))

    def test_dawdle_does_its_work_while_input_never_ends(self):
        with open("/dev/zero", "rb") as zeros:
            done = subprocess.run([DAWDLE, "speech.voc", "out.voc"], stdin=zeros,
                                  capture_output=True, cwd=self.directory, timeout=60)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertGreater(len(samples_read_by_sox(self.path("OUT.VOC"))), len(self.speech))

    def test_endings_the_user_chose_print_nothing(self):
        done = self.run_tool(REPRISE, [], b"\x1b")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (1, b"", b""))

    @unittest.skipIf(any(os.path.exists(p) for p in ["/dev/snd", "/etc/asound.conf",
                                                     os.path.expanduser("~/.asoundrc")]),
                     "a sound device may exist: the closing tune sounds in full")
    def test_a_scripted_run_waits_for_nothing_nobody_sees_or_hears(self):
        # Drawn and sounded, the opening animation and the closing tune take 0.7 s; the
        # best of three runs keeps a busy machine from failing the test.
        environment = {k: v for k, v in os.environ.items() if k != "ALSA_CONFIG_PATH"}
        fastest = None
        for _ in range(3):
            started = time.monotonic()
            done = subprocess.run([DAWDLE, "speech.voc", "out.voc"], stdin=subprocess.DEVNULL,
                                  capture_output=True, cwd=self.directory, env=environment,
                                  timeout=60)
            elapsed = time.monotonic() - started
            self.assertEqual(done.returncode, 0, done.stderr)
            fastest = elapsed if fastest is None else min(fastest, elapsed)
        self.assertLess(fastest, 0.2)

    def test_usage_text(self):
        for program, name in [(DAWDLE, "DAWDLE"), (REPRISE, "REPRISE")]:
            done = self.run_tool(program, ["?"])
            self.assertEqual(done.returncode, 0)
            self.assertEqual(done.stdout.decode(),
                             f"Usage: {name} [SourceFile.VOC ] [TargetFile.VOC]\n\n\n")

    def test_refusals_and_failures_say_why_on_standard_error(self):
        with open(self.path("SPEECH.VOC"), "rb") as source:
            packed = bytearray(source.read())
        packed[31] = 1
        with open(self.path("P.VOC"), "wb") as target:
            target.write(packed)
        cases = [
            (DAWDLE, ["p.voc", "out.voc"], 2, b"dawdle: P.VOC is a PACKED file\n"),
            (DAWDLE, ["speech.voc", "nodir/out.voc"], 3, b"dawdle: Cannot open NODIR/OUT.VOC"),
        ]
        for program, arguments, status, reason in cases:
            done = self.run_tool(program, arguments)
            self.assertEqual(done.returncode, status, done.stderr)
            self.assertTrue(done.stderr.startswith(reason), done.stderr)
            self.assertFalse(os.path.exists(self.path("OUT.VOC")))


class SignalTest(WorkingDirectory):
    """Signals in the middle of a long scripted run: every signal that ends the tool leaves
    no target behind, also when a second one ends it at once; SIGPIPE ends nothing; a write
    past the file-size limit is a write error."""

    def start_long_run(self, size, **options):
        """Starts reprise on a long recording; returns once its target is being written."""
        self.sparse_recording("LONG.VOC", size)
        process = subprocess.Popen([REPRISE, "long.voc", "out.voc"], cwd=self.directory,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, **options)
        self.addCleanup(process.kill)
        process.stdin.write(b"\r\r250\r30\r")
        process.stdin.flush()
        target = self.path("OUT.VOC")
        deadline = time.monotonic() + 60
        while not (os.path.exists(target) and os.path.getsize(target) > 0):
            self.assertIsNone(process.poll(), "the run ended before it was seen")
            self.assertLess(time.monotonic(), deadline, "the run did not start")
            time.sleep(0.001)
        return process

    def test_signals_that_end_a_run_leave_no_target(self):
        # Signals that arrive together end the tool with the status of the one taken first
        # (which one that is depends on when the stop takes hold).
        cases = [  # signals, whether they arrive together, the statuses they may end with
            ([signal.SIGINT, signal.SIGTERM], True, {130, 143}),
            ([signal.SIGUSR2, signal.SIGHUP], True, {129, 140}),
            ([signal.SIGINT, signal.SIGINT], False, {130}),
            ([signal.SIGHUP, signal.SIGHUP], False, {129}),
            ([signal.SIGUSR1], False, {138}),
            ([signal.SIGQUIT], False, {131}),
            ([signal.SIGALRM], False, {142}),
            ([signal.SIGRTMIN + 2], False, {128 + signal.SIGRTMIN + 2}),
        ]
        for signals, together, statuses in cases:
            process = self.start_long_run(1 << 30)
            if together:  # delivered back to back when the process goes on
                process.send_signal(signal.SIGSTOP)
            for number in signals:
                process.send_signal(number)
            if together:
                process.send_signal(signal.SIGCONT)
            process.communicate(timeout=60)
            self.assertIn(process.returncode, statuses, signals)
            self.assertFalse(os.path.exists(self.path("OUT.VOC")), signals)

    def test_sigpipe_does_not_end_a_run(self):
        size = 64 << 20
        process = self.start_long_run(size)
        process.send_signal(signal.SIGSTOP)
        process.send_signal(signal.SIGPIPE)
        process.send_signal(signal.SIGCONT)
        process.communicate(timeout=120)
        self.assertEqual(process.returncode, 0)
        # The source's 32-byte header and terminator byte, and one continuation block
        # header for every further 16 MB of sound data.
        self.assertGreater(os.path.getsize(self.path("OUT.VOC")), size)

    def test_a_write_past_the_file_size_limit_is_a_write_error(self):
        # DAWDLE's long segment (no rising crossing for 100000 samples) reads its second copy
        # back from the target: the limit falls among the first copy's last bytes, which are
        # still waiting to be written when it is read back.
        with open(self.path("SPEECH.VOC"), "rb") as speech:
            recording = speech.read()
        with open(self.path("QUIET.VOC"), "wb") as quiet:
            quiet.write(recording[:32] + bytes([127]) * 100000 + recording[32:])
        self.sparse_recording("LONG.VOC", 4 << 20)
        cases = [(REPRISE, "long.voc", b"\r\r250\r30\r", 1 << 20),
                 (DAWDLE, "quiet.voc", b"", 62 << 10)]
        for program, source, keys, limit in cases:
            def limit_file_size(limit=limit):
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

            done = subprocess.run([program, source, "out.voc"], input=keys,
                                  capture_output=True, cwd=self.directory, timeout=60,
                                  preexec_fn=limit_file_size)
            self.assertEqual(done.returncode, 3, done.stderr)
            self.assertTrue(done.stderr.endswith(b"Cannot write OUT.VOC: File too large\n"),
                            done.stderr)
            self.assertFalse(os.path.exists(self.path("OUT.VOC")))


class NamesTest(WorkingDirectory):
    """Names as the shell passes them, through pipes: each argument one name, kept whole."""

    def read(self, name):
        with open(self.path(name), "rb") as file:
            return file.read()

    def test_names_with_blanks_absolute_paths_switches_and_long_paths(self):
        done = self.run_tool(DAWDLE, ["SPEECH.VOC", "EXPECTED.VOC"])
        self.assertEqual(done.returncode, 0, done.stderr)
        expected = self.read("EXPECTED.VOC")
        speech = self.read("SPEECH.VOC")
        os.mkdir(self.path("recordings"))
        for name in ["my song.voc", "-dash.voc", "recordings/interview-2024-part1.voc"]:
            shutil.copy(self.path("SPEECH.VOC"), self.path(name))
        with open(self.path("keep.voc"), "wb") as keep:
            keep.write(b"old")
        with open(self.path("A" * 30), "wb") as bystander:
            bystander.write(b"not to be touched")
        cases = [  # arguments, the target as spelled on disk
            (["my song.voc", "my out.voc"], "MY OUT.VOC"),
            ([self.path("my song.voc"), os.path.join(self.directory, "abs.voc")], "ABS.VOC"),
            (["--", "-dash.voc", "-out.voc"], "-OUT.VOC"),
            (["-x", "speech.voc", "--quiet", "switched.voc"], "SWITCHED.VOC"),
            (["speech.voc", "keep.voc"], "keep.voc"),
            (["speech.voc", "A" * 30 + ".VOC"], "A" * 30 + ".VOC"),
            (["recordings/interview-2024-part1.voc", "recordings/interview-2024-part1-slow.voc"],
             "recordings/INTERVIEW-2024-PART1-SLOW.VOC"),
        ]
        for arguments, target in cases:
            with self.subTest(arguments=arguments):
                done = self.run_tool(DAWDLE, arguments)
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                self.assertEqual(self.read(target), expected)
        self.assertEqual(self.read("A" * 30), b"not to be touched")
        self.assertEqual(self.read("my song.voc"), speech)
        self.assertFalse(os.path.exists(self.path("KEEP.VOC")))

    def test_help_version_and_the_question_mark(self):
        """"?" prints the usage line alone; the help adds a line for each switch the tool has
        and one naming the manual page."""
        common = ["-q, --quiet", "--version", "-h, --help", "--"]
        for program, name, title, switches in [
                (DAWDLE, "DAWDLE", "Lentando! V. 1.0", common),
                (REPRISE, "REPRISE", "Repetita V. 1.0", ["--delay MS", "--mixture N", *common])]:
            usage = f"Usage: {name} [SourceFile.VOC ] [TargetFile.VOC]\n\n\n"
            for arguments, output in [(["?"], usage), (["speech.voc", "x?", "--quiet"], usage),
                                      (["--version"], f"{title}\n")]:
                with self.subTest(program=name, arguments=arguments):
                    done = self.run_tool(program, arguments)
                    self.assertEqual((done.returncode, done.stdout.decode(), done.stderr),
                                     (0, output, b""))
            for arguments in [["-h"], ["--help"], ["speech.voc", "out.voc", "--help"]]:
                with self.subTest(program=name, arguments=arguments):
                    done = self.run_tool(program, arguments)
                    self.assertEqual((done.returncode, done.stderr), (0, b""))
                    text = done.stdout.decode()
                    self.assertTrue(text.startswith(usage), text)
                    lines = text[len(usage):].split("\n")
                    self.assertEqual(lines[len(switches):],
                                     ["", f"The manual page: man {name.lower()}", ""])
                    for line, switch in zip(lines, switches):
                        self.assertRegex(line, rf"^  {re.escape(switch)}  +\S")
        self.assertEqual(sorted(os.listdir(self.directory)), ["SPEECH.VOC"])

    def test_a_name_beyond_ascii_typed_in_the_form_finds_the_file_the_command_line_finds(self):
        shutil.copy(self.path("SPEECH.VOC"), self.path("café.voc"))
        done = self.run_tool(DAWDLE, ["café.voc", "command line.voc"])
        self.assertEqual(done.returncode, 0, done.stderr)
        done = self.run_tool(DAWDLE, [], "café.voc\rtyped café.voc\r".encode())
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.read("TYPED CAFé.VOC"), self.read("COMMAND LINE.VOC"))

    def test_scripted_runs_say_why_the_form_came_back(self):
        ended = "the input ended while a key was awaited"
        cases = [
            (DAWDLE, ["missing.voc", "out.voc"], b"",
             f"dawdle: {ended}; the source MISSING.VOC does not exist"),
            (REPRISE, ["speech.voc"], b"\r\r", f"reprise: {ended}; no target name was given"),
            (DAWDLE, ["speech.voc", "./Speech.voc"], b"",
             f"dawdle: {ended}; the source SPEECH.VOC and the target ./SPEECH.VOC are the same file"),
            (REPRISE, ["speech.voc", "out.voc"], b"\r\r", f"reprise: {ended}"),
        ]
        for program, arguments, keys, reason in cases:
            with self.subTest(arguments=arguments):
                done = self.run_tool(program, arguments, keys)
                self.assertEqual((done.returncode, done.stderr.decode()), (4, reason + "\n"))
        self.assertEqual(sorted(os.listdir(self.directory)), ["SPEECH.VOC"])

    def test_a_target_in_a_read_only_directory_is_refused_as_permission_denied(self):
        os.mkdir(self.path("locked"), 0o555)
        os.chmod(self.directory, 0o755)
        # Root may write anywhere: the tool then runs as the user nobody.
        user = 65534 if os.geteuid() == 0 else None
        done = self.run_tool(DAWDLE, ["speech.voc", "locked/out.voc"], user=user)
        self.assertEqual(done.returncode, 3)
        self.assertEqual(done.stderr, b"dawdle: Cannot open LOCKED/OUT.VOC: Permission denied\n")
        self.assertEqual(os.listdir(self.path("locked")), [])


class ClosingTuneTest(WorkingDirectory):
    def sounded(self, command):
        """The rate and the samples the command sounded, through ALSA's file plugin; no
        samples when it opened no sound device."""
        recording = self.path("tune.wav")
        config = alsa_config(self.directory, f'type file slave.pcm "null" file "{recording}" '
                                             'format "wav"')
        done = subprocess.run(command, env=dict(os.environ, ALSA_CONFIG_PATH=config),
                              stdin=subprocess.DEVNULL, capture_output=True, cwd=self.directory,
                              timeout=30)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        if not os.path.exists(recording):
            return 0, array.array("h")
        _, rate, samples = read_wav(recording)
        os.remove(recording)
        return rate, samples

    def test_the_quiet_switch_leaves_the_tune_out(self):
        for command in [[DAWDLE, "speech.voc", "out.voc"],
                        [REPRISE, "--delay", "250", "--mixture", "30", "speech.voc", "out.voc"],
                        [DAWDLE, "--help"]]:
            with self.subTest(command=command):
                _, samples = self.sounded([*command, "--quiet"])
                self.assertFalse(any(samples), "the quiet run sounded")
                _, samples = self.sounded(command)
                self.assertTrue(any(samples), "the run without the switch sounded nothing")

    @unittest.skipIf(any(os.path.exists(p) for p in ["/dev/snd", "/etc/asound.conf"]),
                     "a sound device may exist here")
    def test_alsa_is_loaded_only_when_a_tune_may_sound(self):
        """The dynamic loader's report (LD_DEBUG=libs) names libasound only for a run whose
        tune may be heard."""
        config = alsa_config(self.directory, 'type file slave.pcm "null" file "/dev/null"')
        quiet_home = {k: v for k, v in os.environ.items() if k != "ALSA_CONFIG_PATH"}
        quiet_home.update(HOME=self.directory, LD_DEBUG="libs")
        for command, settings, loaded in [
                ([DAWDLE, "speech.voc", "out.voc"], {}, False),
                ([DAWDLE, "speech.voc", "out.voc"], {"ALSA_CONFIG_PATH": config}, True),
                ([DAWDLE, "-q", "speech.voc", "out.voc"], {"ALSA_CONFIG_PATH": config}, False),
                ([REPRISE, "?"], {"ALSA_CONFIG_PATH": config}, True)]:
            with self.subTest(command=command, settings=settings):
                done = subprocess.run(command, env=dict(quiet_home, **settings),
                                      stdin=subprocess.DEVNULL, capture_output=True,
                                      cwd=self.directory, timeout=30)
                self.assertEqual(done.returncode, 0)
                self.assertEqual(b"libasound.so" in done.stderr, loaded)

    def test_the_usage_path_plays_tune_nine(self):
        rate, samples = self.sounded([DAWDLE, "?"])
        start = next(i for i, sample in enumerate(samples) if sample != 0)
        notes = notes_in(samples[start:], rate)
        self.assertEqual(len(notes), len(DIVISORS), notes)
        for (found, _), divisor in zip(notes, DIVISORS):
            self.assertAlmostEqual(found, 1190000 / divisor, delta=1190000 / divisor * 0.03)


if __name__ == "__main__":
    unittest.main()
