"""End-to-end tests of the two programs: in tmux at 80 x 25 as a user runs them (the
screen against the golden drawing, colours, the form's keys, whole runs, ESC, signals and
the terminal given back), scripted through a pipe without a terminal, and the closing
tune recorded through ALSA's file plugin. Every target is read back whole by sox."""

import array
import os
import shlex
import shutil
import subprocess
import tempfile
import unittest
import wave

from test_speaker_tune import DIVISORS, alsa_config, notes_in
from tmux_harness import TmuxPane

DAWDLE = os.environ.get("DAWDLE", "dawdle")
REPRISE = os.environ.get("REPRISE", "reprise")
SAMPLES = os.environ.get("SAMPLES", "samples")
GOLDEN = os.environ.get("GOLDEN", "golden")

BLUE, BRIGHT_CYAN, BRIGHT_WHITE, DARK_GREY, BLACK = 4, 14, 15, 8, 0


def samples_read_by_sox(path):
    """The samples sox finds in a recording, as bytes."""
    done = subprocess.run(["sox", path, "-t", "raw", "-e", "unsigned-integer", "-b", "8", "-"],
                          capture_output=True, check=True)
    return done.stdout


def golden_rows(name):
    with open(os.path.join(GOLDEN, name), encoding="utf-8") as golden:
        return [line.rstrip() for line in golden.read().split("\n")[:25]]


class WorkingDirectory(unittest.TestCase):
    """Each test runs in a fresh directory holding the sample recording as SPEECH.VOC."""

    def setUp(self):
        self.directory = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.directory)
        shutil.copy(os.path.join(SAMPLES, "SPEECH.VOC"), self.directory)
        self.speech = samples_read_by_sox(os.path.join(self.directory, "SPEECH.VOC"))

    def path(self, name):
        return os.path.join(self.directory, name)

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

    def assert_restored(self, pane, exit_status):
        text = pane.wait_for(f"EXIT={exit_status}")
        self.assertIn("PRIOR-42", text)
        self.assertNotIn("Press [ESC] to Exit", text)
        self.assertEqual(pane.display("#{alternate_on} #{cursor_flag}"), "0 1")


class ScreenTest(WorkingDirectory):
    def check_screen(self, program, golden, label_cell, title_cell):
        pane = self.shell()
        self.start(pane, shlex.quote(program))
        pane.wait_for("Source File:")
        screen = pane.screen()
        self.assertEqual([screen.text(row).rstrip() for row in range(25)], golden_rows(golden))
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
        self.assertEqual(pane.display("#{cursor_flag} #{cursor_x},#{cursor_y}"), "1 23,10")
        pane.send_keys("Escape")
        self.assert_restored(pane, 1)

    def test_dawdle_screen_colours_and_escape(self):
        self.check_screen(DAWDLE, "dawdle_form.txt", (10, 16, "S", BRIGHT_CYAN, BLUE),
                          (5, 4, "L", BRIGHT_WHITE, BLUE))

    def test_reprise_screen_colours_and_escape(self):
        self.check_screen(REPRISE, "reprise_form.txt", (15, 17, "D", BRIGHT_CYAN, BLUE),
                          (6, 4, "R", BRIGHT_WHITE, BLUE))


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
            self.assert_restored(pane, status)


class ScriptedTest(WorkingDirectory):
    def run_tool(self, program, arguments, keys=b""):
        return subprocess.run([program, *arguments], input=keys, capture_output=True,
                              cwd=self.directory, timeout=60)

    def test_reprise_scripted_through_a_pipe(self):
        done = self.run_tool(REPRISE, ["speech.voc", "out.voc"], b"\r\r250\r30\r")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        self.assertEqual(len(samples_read_by_sox(self.path("OUT.VOC"))), len(self.speech) + 1)

    def test_dawdle_with_both_names_needs_no_key(self):
        done = self.run_tool(DAWDLE, ["speech.voc", "out.voc"])
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        self.assertGreater(len(samples_read_by_sox(self.path("OUT.VOC"))), len(self.speech))

    def test_input_that_ends_while_a_key_is_awaited(self):
        done = self.run_tool(REPRISE, ["speech.voc", "out.voc"], b"\r")
        self.assertEqual(done.returncode, 4)
        self.assertEqual(done.stderr, b"reprise: the input ended while a key was awaited\n")
        self.assertFalse(os.path.exists(self.path("OUT.VOC")))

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


class ClosingTuneTest(WorkingDirectory):
    def test_the_usage_path_plays_tune_nine(self):
        recording = self.path("tune.wav")
        config = alsa_config(self.directory, f'type file slave.pcm "null" file "{recording}" '
                                             'format "wav"')
        done = subprocess.run([DAWDLE, "?"], env=dict(os.environ, ALSA_CONFIG_PATH=config),
                              capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 0)
        with wave.open(recording) as wav:
            rate = wav.getframerate()
            samples = array.array("h", wav.readframes(wav.getnframes()))
        start = next(i for i, sample in enumerate(samples) if sample != 0)
        notes = notes_in(samples[start:], rate)
        self.assertEqual(len(notes), len(DIVISORS), notes)
        for (found, _), divisor in zip(notes, DIVISORS):
            self.assertAlmostEqual(found, 1190000 / divisor, delta=1190000 / divisor * 0.03)


if __name__ == "__main__":
    unittest.main()
