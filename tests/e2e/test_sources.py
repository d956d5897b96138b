"""End-to-end tests of the sources and targets users bring, with both programs scripted
through pipes: recordings converted by ffmpeg (sound in continuation blocks), a long target
of our own processed again, sources the tools refuse, and symbolic links at the target's
name. The bundled samples keep giving the targets they gave before any of this."""

import hashlib
import os
import shutil
import subprocess
import unittest

from recording_directory import (CONTINUATION, MAX_BLOCK_LENGTH, RecordingDirectory, block_length,
                                 samples_read_by_sox)

DAWDLE = os.environ.get("DAWDLE", "dawdle")
REPRISE = os.environ.get("REPRISE", "reprise")
SAMPLES = os.environ.get("SAMPLES", "samples")

# REPRISE confirms both names, then takes a delay of 250 ms and a mixture of 30; DAWDLE
# needs no key when both names are given.
TOOLS = [(DAWDLE, b""), (REPRISE, b"\r\r250\r30\r")]


class SourceTest(RecordingDirectory):
    def run_tool(self, program, keys, source, target):
        return subprocess.run([program, source, target], input=keys, capture_output=True,
                              cwd=self.directory, timeout=120)

    def target_of(self, program, keys, source):
        done = self.run_tool(program, keys, source, "out.voc")
        self.assertEqual((done.returncode, done.stderr), (0, b""), (program, source))
        target = self.read("OUT.VOC")
        os.remove(self.path("OUT.VOC"))
        return target

    def single_block_equivalent(self, name):
        """The source's header record with the length 0 (every byte after it is sound),
        the samples sox finds in it, and a terminator."""
        header = bytearray(self.read(name)[:32])
        header[27:30] = b"\0\0\0"
        return bytes(header) + samples_read_by_sox(self.path(name)) + b"\0"

    def assert_same_targets(self, source, equivalent):
        for program, keys in TOOLS:
            self.assertTrue(self.target_of(program, keys, source) ==
                            self.target_of(program, keys, equivalent), (program, source))

    def test_ffmpeg_recordings_give_the_targets_of_their_single_block_equivalents(self):
        for rate in ("8000", "22050"):
            subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", self.path("SPEECH.VOC"),
                            "-ar", rate, "-ac", "1", "-c:a", "pcm_u8", self.path("CONV.VOC")],
                           check=True)
            converted = self.read("CONV.VOC")
            self.assertEqual(converted[30 + block_length(converted, 27)], CONTINUATION)
            self.write("ONE.VOC", self.single_block_equivalent("CONV.VOC"))
            self.assert_same_targets("conv.voc", "one.voc")

    def test_a_target_above_16_megabytes_is_processed_again(self):
        speech = self.read("SPEECH.VOC")
        count = MAX_BLOCK_LENGTH - 2 + 5000
        sound = (speech[32:] * (count // len(speech) + 1))[:count]
        header = bytearray(speech[:32])
        header[27:30] = b"\0\0\0"
        self.write("BIG.VOC", bytes(header) + sound)
        done = self.run_tool(REPRISE, TOOLS[1][1], "big.voc", "long.voc")
        self.assertEqual(done.returncode, 0, done.stderr)
        os.remove(self.path("BIG.VOC"))
        long_target = self.read("LONG.VOC")
        self.assertEqual(long_target[30 + MAX_BLOCK_LENGTH], CONTINUATION)
        self.write("ONE.VOC", self.single_block_equivalent("LONG.VOC"))
        self.assertEqual(os.path.getsize(self.path("ONE.VOC")), count + 33)
        self.assert_same_targets("long.voc", "one.voc")

    def test_unusable_sources_are_refused_and_no_file_is_touched(self):
        speech = self.read("SPEECH.VOC")

        def changed(offset, value):
            data = bytearray(speech)
            data[offset] = value
            return bytes(data)

        wav = b"RIFF\x24\x10\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0" + speech[32:]
        cases = [
            ("EMPTY.VOC", b"", "EMPTY.VOC is too short"),
            ("HEAD.VOC", speech[:31], "HEAD.VOC is too short"),
            ("WAVE.VOC", wav, "WAVE.VOC is not a VOC file"),
            ("LONGHEAD.VOC", changed(20, 28), "LONGHEAD.VOC has an unknown header"),
            ("S16.VOC", changed(26, 9), "S16.VOC is not 8-bit mono sound"),
            ("PACKED.VOC", changed(31, 1), "PACKED.VOC is a PACKED file"),
        ]
        for name, data, refusal in cases:
            self.write(name, data)
        self.write("KEEP.VOC", b"an older target")
        before = {name: self.read(name) for name in os.listdir(self.directory)}
        for program, keys in TOOLS:
            for index, (name, _, refusal) in enumerate(cases):
                # An existing target or a new name, in turn; a key ends the pause after the
                # refusal early.
                target = ("keep.voc", "new.voc")[index % 2]
                done = self.run_tool(program, keys + b" ", name.lower(), target)
                tool = os.path.basename(program)
                self.assertEqual((done.returncode, done.stderr),
                                 (2, f"{tool}: {refusal}\n".encode()), (program, target))
                after = {name: self.read(name) for name in os.listdir(self.directory)}
                self.assertTrue(after == before, (program, name, target))

    def test_a_link_at_the_targets_name_is_replaced_and_its_destination_left_alone(self):
        self.write("victim", b"somebody else's file")
        for program, keys in TOOLS:
            for destination in ("victim", "nowhere"):
                os.symlink(destination, self.path("OUT.VOC"))
                done = self.run_tool(program, keys, "speech.voc", "out.voc")
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertFalse(os.path.islink(self.path("OUT.VOC")), (program, destination))
                self.assertGreater(len(samples_read_by_sox(self.path("OUT.VOC"))), 70000)
                self.assertEqual(self.read("victim"), b"somebody else's file")
                self.assertFalse(os.path.lexists(self.path("nowhere")))
                os.remove(self.path("OUT.VOC"))

    def test_the_bundled_samples_give_the_targets_they_always_gave(self):
        # SHA-256 of the targets as the tools wrote them before sources were read as a
        # stream of blocks.
        expected = {
            (DAWDLE, "SPEECH.VOC"): "54392632bfc0e37ec971a7c8fc791ffddeb21bbfb1626e9e9ac82aa40ab5aafd",
            (DAWDLE, "SPEECH8K.VOC"): "2316c8ed2d1b81b735faaa80a2025a25d511563cb367de467ba4ae901d952336",
            (REPRISE, "SPEECH.VOC"): "e19a38875942c12fe65962cd3f11bb370b73c0de42247a727847202fdb3ae25f",
            (REPRISE, "SPEECH8K.VOC"): "0a4db2402c3013958ec0327137ad20b3c27195d1b994abf732a9eda08ae1f59d",
        }
        shutil.copy(os.path.join(SAMPLES, "SPEECH8K.VOC"), self.directory)
        for program, keys in TOOLS:
            for sample in ("SPEECH.VOC", "SPEECH8K.VOC"):
                digest = hashlib.sha256(self.target_of(program, keys, sample)).hexdigest()
                self.assertEqual(digest, expected[(program, sample)], (program, sample))


if __name__ == "__main__":
    unittest.main()
