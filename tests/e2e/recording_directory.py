"""What the end-to-end tests of whole runs share: a fresh directory for each test holding the
sample recording as SPEECH.VOC, files read and written there, silent recordings of any size
that take no disk, the samples sox reads, and the layout of a Creative Voice file's blocks."""

import os
import shutil
import subprocess
import tempfile
import unittest

SAMPLES = os.environ.get("SAMPLES", "samples")

CONTINUATION = 2
MAX_BLOCK_LENGTH = 0xFFFFFF


def samples_read_by_sox(path):
    """The samples sox finds in a recording, as bytes."""
    done = subprocess.run(["sox", path, "-t", "raw", "-e", "unsigned-integer", "-b", "8", "-"],
                          capture_output=True, check=True)
    return done.stdout


def block_length(data, offset=27):
    """The 24-bit length field at `offset`, least significant byte first."""
    return data[offset] | data[offset + 1] << 8 | data[offset + 2] << 16


class RecordingDirectory(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.directory, ignore_errors=True)
        shutil.copy(os.path.join(SAMPLES, "SPEECH.VOC"), self.directory)

    def path(self, name):
        return os.path.join(self.directory, name)

    def read(self, name):
        with open(self.path(name), "rb") as file:
            return file.read()

    def write(self, name, data):
        with open(self.path(name), "wb") as file:
            file.write(data)

    def sparse_recording(self, name, size):
        """A recording of `size` bytes, silent (all 0) after the header, that takes no disk."""
        with open(self.path(name), "wb") as recording:
            recording.write(self.read("SPEECH.VOC")[:32])
            recording.truncate(size)
