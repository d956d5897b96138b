"""Tune 9 through the real speaker, recorded by pointing ALSA's default device at its file
plugin (a WAV file on the "null" device): six notes of one tick each at about 200, 400, 800,
1600, 3200 and 6400 Hz, each found as a stretch of equal half periods and measured by
counting its sign changes. Where no
device can be opened, the tune is silent, says nothing, and still takes its time."""

import array
import os
import subprocess
import tempfile
import time
import unittest
import wave

PLAY_TUNE = os.environ.get("PLAY_TUNE", "e2e_play_tune")
TICK_SECONDS = 65536 / 1193182
DIVISORS = [5950, 2975, 1487, 743, 371, 185]


def alsa_config(directory, default_pcm):
    path = os.path.join(directory, "asound.conf")
    with open(path, "w") as config:
        config.write("</usr/share/alsa/alsa.conf>\n" f"pcm.!default {{ {default_pcm} }}\n")
    return path


def play(config):
    environment = dict(os.environ, ALSA_CONFIG_PATH=config)
    return subprocess.run([PLAY_TUNE], env=environment, capture_output=True, timeout=30)


def read_wav(path):
    """The (channels, sample width) of a WAV file, its rate and its 16-bit samples."""
    with wave.open(path) as wav:
        return ((wav.getnchannels(), wav.getsampwidth()), wav.getframerate(),
                array.array("h", wav.readframes(wav.getnframes())))


def half_periods(samples):
    """The lengths of the runs of samples of one sign, in samples."""
    lengths, length = [], 1
    for previous, sample in zip(samples, samples[1:]):
        if (previous > 0) == (sample > 0):
            length += 1
        else:
            lengths.append(length)
            length = 1
    return lengths + [length]


def notes_in(samples, rate):
    """The notes as (frequency, seconds): stretches of half periods of about one length,
    each measured by its sign changes. Stretches under 5 ms (the half periods where one
    note turns into the next) are left out."""
    stretches = []
    for length in half_periods(samples):
        if stretches and abs(length - stretches[-1][0] / stretches[-1][1]) <= 1.5 + 0.1 * length:
            stretches[-1][0] += length
            stretches[-1][1] += 1
        else:
            stretches.append([length, 1])
    return [(count / 2 / (total / rate), total / rate) for total, count in stretches
            if total / rate >= 0.005]


class TuneTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp()

    def test_six_notes_of_one_tick(self):
        recording = os.path.join(self.directory, "tune.wav")
        config = alsa_config(self.directory, f'type file slave.pcm "null" file "{recording}" '
                                             'format "wav"')
        done = play(config)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        wav_format, rate, samples = read_wav(recording)
        self.assertEqual(wav_format, (1, 2))
        start = next(i for i, sample in enumerate(samples) if sample != 0)
        notes = notes_in(samples[start:], rate)
        shown = ", ".join(f"{hz:.0f} Hz for {seconds / TICK_SECONDS:.2f} ticks" for hz, seconds in notes)
        self.assertEqual(len(notes), len(DIVISORS), shown)
        for (found, _), divisor in zip(notes, DIVISORS):
            expected = 1190000 / divisor
            self.assertAlmostEqual(found, expected, delta=expected * 0.03, msg=shown)
        # Each note lasts one tick of the clock; a busy machine may wake the tune late.
        total_ticks = (len(samples) - start) / rate / TICK_SECONDS
        self.assertTrue(5 <= total_ticks <= 7.5, shown)

    def test_without_a_device_the_tune_is_silent_but_takes_its_time(self):
        config = alsa_config(self.directory, 'type plug slave.pcm "nowhere"')
        started = time.monotonic()
        done = play(config)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        self.assertGreaterEqual(time.monotonic() - started, 6 * TICK_SECONDS)


if __name__ == "__main__":
    unittest.main()
