"""End-to-end tests of what the tools do to files that are not theirs, scripted through
pipes: a file put at the target's name during a run, two runs on one target, special files
and targets the user may not replace, sources above 2 GiB, closed or broken standard
streams, names with control bytes, and memory that runs out."""

import os
import resource
import shutil
import signal
import socket
import subprocess
import time
import unittest

from recording_directory import (CONTINUATION, MAX_BLOCK_LENGTH, RecordingDirectory,
                                 block_length)

DAWDLE = os.environ.get("DAWDLE", "dawdle")
REPRISE = os.environ.get("REPRISE", "reprise")

REPRISE_KEYS = b"\r\r250\r30\r"
# A key that ends the pause after a message early.
PAUSE_KEY = b" "
FIRST_BLOCK_SAMPLES = 0xFFFFFD
NOBODY = 65534


class Directory(RecordingDirectory):
    def run_tool(self, arguments, program=DAWDLE, keys=b"", **options):
        return subprocess.run([program, *arguments], input=keys, capture_output=True,
                              cwd=self.directory, timeout=300, **options)

    def start_held_run(self, target="out.voc"):
        """Starts dawdle with an ESC waiting in its input, which stops the run before its
        first segment; returns once its target is at its name. The run then waits at the
        keep question for the answer given to communicate()."""
        keys, typing = os.pipe()
        os.write(typing, b"\x1b")
        process = subprocess.Popen([DAWDLE, "speech.voc", target], cwd=self.directory,
                                   stdin=keys, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(keys)
        process.stdin = os.fdopen(typing, "wb")
        self.addCleanup(process.kill)
        deadline = time.monotonic() + 60
        while not os.path.exists(self.path(target.upper())):
            self.assertIsNone(process.poll(), "the run ended before it was seen")
            self.assertLess(time.monotonic(), deadline, "the run did not start")
            time.sleep(0.001)
        return process


class TargetTest(Directory):
    def test_a_file_put_at_the_targets_name_during_a_run_is_left_alone_and_reported(self):
        def link_notes():
            os.remove(self.path("OUT.VOC"))
            os.link(self.path("NOTES.TXT"), self.path("OUT.VOC"))

        def move_other():
            self.write("OTHER.VOC", b"another recording")
            os.replace(self.path("OTHER.VOC"), self.path("OUT.VOC"))

        cases = [
            (link_notes, "replaced", b"the user's notes"),
            (move_other, "replaced", b"another recording"),
            (lambda: os.remove(self.path("OUT.VOC")), "removed", None),
        ]
        for change, fate, left in cases:
            for answer in (b"y" + PAUSE_KEY, b"n" + PAUSE_KEY):
                self.write("NOTES.TXT", b"the user's notes")
                process = self.start_held_run()
                change()
                _, stderr = process.communicate(answer, timeout=60)
                self.assertEqual(process.returncode, 3, stderr)
                self.assertEqual(stderr, f"dawdle: OUT.VOC was {fate} during the run; "
                                         "nothing was kept\n".encode())
                self.assertEqual(self.read("NOTES.TXT"), b"the user's notes")
                if left is None:
                    self.assertFalse(os.path.exists(self.path("OUT.VOC")))
                else:
                    self.assertEqual(self.read("OUT.VOC"), left)
                    os.remove(self.path("OUT.VOC"))
                self.assertEqual(sorted(os.listdir(self.directory)), ["NOTES.TXT", "SPEECH.VOC"])

    def test_a_stopped_run_never_deletes_the_finished_target_of_a_later_run(self):
        for ending in (signal.SIGTERM, b"n" + PAUSE_KEY):
            first = self.start_held_run("same.voc")
            second = self.run_tool(["speech.voc", "same.voc"])
            self.assertEqual(second.returncode, 0, second.stderr)
            finished = self.read("SAME.VOC")
            if ending != signal.SIGTERM:
                first.communicate(ending, timeout=60)
                self.assertEqual(first.returncode, 3)
            else:
                first.send_signal(ending)
                first.communicate(timeout=60)
                self.assertEqual(first.returncode, 128 + ending)
            self.assertEqual(self.read("SAME.VOC"), finished)
            self.assertEqual(sorted(os.listdir(self.directory)), ["SAME.VOC", "SPEECH.VOC"])
            os.remove(self.path("SAME.VOC"))

    def test_special_files_at_the_targets_name_are_refused_and_left_in_place(self):
        os.mkfifo(self.path("FIFO.VOC"))
        os.mkdir(self.path("DIR.VOC"))
        listening = socket.socket(socket.AF_UNIX)
        listening.bind(self.path("SOCKET.VOC"))
        self.addCleanup(listening.close)
        os.symlink("/dev/null", self.path("NULL.VOC"))
        os.symlink("FIFO.VOC", self.path("FIFOLINK.VOC"))
        before = sorted(os.listdir(self.directory))
        # /dev/null itself: as root it could be removed, as anybody it must not be touched.
        for name in ["fifo.voc", "dir.voc", "socket.voc", "null.voc", "fifolink.voc",
                     "/dev/null", "/dev/stdout"]:
            for program, keys in [(DAWDLE, PAUSE_KEY), (REPRISE, REPRISE_KEYS + PAUSE_KEY)]:
                done = self.run_tool(["speech.voc", name], program, keys)
                self.assertEqual(done.returncode, 3, (program, name, done.stderr))
                self.assertTrue(done.stderr.endswith(b": not a regular file\n"), done.stderr)
        self.assertEqual(sorted(os.listdir(self.directory)), before)
        self.assertTrue(os.path.islink(self.path("NULL.VOC")))
        self.assertTrue(os.path.exists("/dev/null") and not os.path.isfile("/dev/null"))
        self.assertTrue(os.path.islink("/dev/stdout"))

    def test_a_target_the_user_may_not_replace_is_refused_with_its_bytes_intact(self):
        # Root may replace anything: the tools then run as the user nobody. Without root
        # there is no other user's file for the sticky case.
        as_root = os.geteuid() == 0
        os.chmod(self.directory, 0o755)
        for folder, mode in [("locked", 0o755), ("sticky", 0o1777)]:
            os.mkdir(self.path(folder))
            self.write(f"{folder}/OUT.VOC", b"the bytes to keep")
            os.chmod(self.path(f"{folder}/OUT.VOC"), 0o666)
            os.chmod(self.path(folder), mode)
        os.chmod(self.path("locked"), 0o555)
        self.addCleanup(os.chmod, self.path("locked"), 0o755)
        targets = ["locked/out.voc"] + (["sticky/out.voc"] if as_root else [])
        user = {"user": NOBODY, "group": NOBODY, "extra_groups": []} if as_root else {}
        for target in targets:
            for program, keys in [(DAWDLE, PAUSE_KEY), (REPRISE, REPRISE_KEYS + PAUSE_KEY)]:
                done = self.run_tool(["speech.voc", target], program, keys, **user)
                self.assertEqual(done.returncode, 3, (program, target, done.stderr))
                self.assertIn(target.upper().encode(), done.stderr)
                folder = target.split("/")[0]
                self.assertEqual(self.read(f"{folder}/OUT.VOC"), b"the bytes to keep")
                self.assertEqual(os.listdir(self.path(folder)), ["OUT.VOC"])
        if not as_root:
            self.skipTest("the sticky directory needs another user's file: run as root")


class SizeTest(Directory):
    def test_a_source_above_2_gib_is_processed_whole_into_a_well_formed_target(self):
        size = (2 << 30) + 1000
        free = shutil.disk_usage(self.directory).free
        if free < 2 * size:
            self.skipTest(f"needs {2 * size >> 20} MiB free in {self.directory}, has {free >> 20}")
        self.sparse_recording("HUGE.VOC", size)
        done = self.run_tool(["huge.voc", "out.voc"], REPRISE, REPRISE_KEYS)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        samples = size - 32  # every byte after the header, as the source holds it
        blocks = -(-(samples - FIRST_BLOCK_SAMPLES) // MAX_BLOCK_LENGTH)
        self.assertEqual(os.path.getsize(self.path("OUT.VOC")), 33 + samples + 4 * blocks)
        with open(self.path("OUT.VOC"), "rb") as target:
            self.assertEqual(block_length(target.read(32)), MAX_BLOCK_LENGTH)
            offset = 30 + MAX_BLOCK_LENGTH
            for block in range(blocks):
                target.seek(offset)
                header = target.read(4)
                last = samples - FIRST_BLOCK_SAMPLES - block * MAX_BLOCK_LENGTH
                self.assertEqual(header[0], CONTINUATION, block)
                self.assertEqual(block_length(header, 1), min(last, MAX_BLOCK_LENGTH), block)
                offset += 4 + MAX_BLOCK_LENGTH
            target.seek(30 + MAX_BLOCK_LENGTH + 4 + MAX_BLOCK_LENGTH // 2)
            self.assertEqual(target.read(4), b"\x02" * 4)  # silence mixed and clamped
            target.seek(-1, os.SEEK_END)
            self.assertEqual(target.read(), b"\x00")


class StreamsTest(Directory):
    def test_closed_standard_streams_are_never_taken_for_files(self):
        # Bytes that would be ESC, Enter and Y if the source were read as keys.
        sound = bytes([27, 13, ord("y")]) * 20000
        self.write("KEYS.VOC", self.read("SPEECH.VOC")[:32] + sound)
        expected = self.run_tool(["keys.voc", "expected.voc"])
        self.assertEqual(expected.returncode, 0, expected.stderr)
        for stream in (0, 1, 2):
            done = subprocess.run([DAWDLE, "keys.voc", "out.voc"], cwd=self.directory,
                                  stdin=subprocess.DEVNULL, timeout=60,
                                  preexec_fn=lambda: os.close(stream))
            self.assertEqual(done.returncode, 0, stream)
            self.assertEqual(self.read("OUT.VOC"), self.read("EXPECTED.VOC"), stream)
            os.remove(self.path("OUT.VOC"))
        missing = subprocess.run([DAWDLE, "missing.voc", "out.voc"], cwd=self.directory,
                                 stdin=subprocess.DEVNULL, timeout=60,
                                 preexec_fn=lambda: os.close(2))
        self.assertEqual(missing.returncode, 4)

    def test_a_message_to_a_closed_pipe_keeps_the_status(self):
        reading, writing = os.pipe()
        os.close(reading)
        self.addCleanup(os.close, writing)
        for arguments, status in [(["missing.voc", "out.voc"], 4), (["speech.voc", "x/y.voc"], 3)]:
            done = subprocess.run([DAWDLE, *arguments], cwd=self.directory, input=PAUSE_KEY,
                                  stderr=writing, timeout=60)
            self.assertEqual(done.returncode, status, arguments)

    def test_a_message_past_the_file_size_limit_keeps_the_status(self):
        # Standard error appends to a file already longer than the limit: the message's
        # write fails, and its SIGXFSZ must not end the tool by its default.
        self.write("errors.log", b"x" * 4096)

        def limit():
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))

        with open(self.path("errors.log"), "ab") as errors:
            done = subprocess.run([DAWDLE, "missing.voc", "out.voc"], cwd=self.directory,
                                  stdin=subprocess.DEVNULL, stderr=errors, timeout=60,
                                  preexec_fn=limit)
        self.assertEqual(done.returncode, 4)
        self.assertEqual(os.path.getsize(self.path("errors.log")), 4096)

    def test_control_bytes_in_names_are_shown_escaped_on_one_line(self):
        name = b"\x1b]2;PWNED\x07\x1b[5m\nrec\x9b.voc"
        self.write(name.decode("utf-8", "surrogateescape"), b"short")
        done = subprocess.run([DAWDLE, name, b"out.voc"], cwd=self.directory,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                              env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"))
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stderr,
                         b"dawdle: \\e]2;PWNED\\x07\\e[5M\\nREC\\x9B.VOC is too short\n")


class MemoryTest(Directory):
    def test_running_out_of_memory_anywhere_ends_with_status_5(self):
        """Under every address-space limit from too small to load the program to enough,
        each run ends with its target (0) or as an internal error (5), never with an abort;
        below some limit the program cannot even be loaded, which no code of its can mend."""
        if os.environ.get("SANITIZED") == "1":
            self.skipTest("AddressSanitizer reserves more address space than any limit tried")
        statuses = set()
        for kilobytes in range(6000, 12001, 100):
            def limit(kilobytes=kilobytes):
                resource.setrlimit(resource.RLIMIT_AS, (kilobytes << 10, kilobytes << 10))
            for program, keys in [(DAWDLE, b""), (REPRISE, REPRISE_KEYS)]:
                done = self.run_tool(["speech.voc", "out.voc"], program, keys, preexec_fn=limit)
                # The dynamic loader's own failures, before any code of the program runs.
                loader_failures = [b"error while loading shared libraries",
                                   b"cannot allocate TLS data structures for initial thread"]
                not_loaded = any(failure in done.stderr for failure in loader_failures) or (
                    done.returncode == -signal.SIGSEGV and not done.stderr)
                if not not_loaded:
                    self.assertIn(done.returncode, (0, 5), (program, kilobytes, done.stderr))
                statuses.add(done.returncode)
                if os.path.exists(self.path("OUT.VOC")):
                    self.assertEqual(done.returncode, 0, (program, kilobytes))
                    os.remove(self.path("OUT.VOC"))
        self.assertTrue({0, 5} <= statuses, statuses)


if __name__ == "__main__":
    unittest.main()
