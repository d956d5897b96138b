"""Runs a program in a private tmux server and reads its screen back, for end-to-end tests.

Each TmuxPane starts its own tmux server on a socket name of its own (tmux -L NAME -f
/dev/null), with one 80 x 25 window (or another size) and LANG=C.UTF-8, without the
variables that choose the tools' colours (COLORTERM, VOCTOOLS_THEME_COLOURS) unless a test
gives them, and kills that server when closed. Keys go in with send-keys (tmux key names, literal text or raw bytes);
the screen comes back with capture-pane -p -e and is parsed into cells with their
characters and colours, so tests can check both.

A program draws in pieces and a busy machine makes it slow, so tests never look at the
screen once: they wait, with generous limits, until it shows what they expect.
"""

import itertools
import os
import re
import shlex
import subprocess
import time

_counter = itertools.count()

# How long a wait for the screen may take: far more than any step needs, so that only a
# fault fails a test, not a busy machine.
TIMEOUT = 60.0


def eventually(read, done, timeout=TIMEOUT, what="the condition"):
    """Calls read() until done(value) holds and returns that value; fails with the last
    value read when the time is up."""
    deadline = time.monotonic() + timeout
    while True:
        value = read()
        if done(value):
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}; last seen:\n{value}")
        time.sleep(0.05)

# SGR colour codes as tmux writes them: 30-37 / 40-47 the eight colours, 90-97 / 100-107
# the bright eight (colours 8 to 15), 38;5;n / 48;5;n any colour of 256, 38;2;r;g;b /
# 48;2;r;g;b a 24-bit colour (kept as "#rrggbb"), 39 / 49 the default.
DEFAULT = "default"
_SGR = re.compile(r"\x1b\[([0-9;:]*)m")


class Cell:
    def __init__(self, char, fg, bg, bold):
        self.char, self.fg, self.bg, self.bold = char, fg, bg, bold

    def __repr__(self):
        return f"Cell({self.char!r}, fg={self.fg}, bg={self.bg}, bold={self.bold})"


class Screen:
    """A captured pane: rows of cells, plus the plain text of each row."""

    def __init__(self, escaped_text, width):
        # tmux states the colours only where they change, also from one row to the next.
        state = {"fg": DEFAULT, "bg": DEFAULT, "bold": False}
        self.rows = [_parse_row(line, width, state) for line in escaped_text.split("\n")]

    def cell(self, column, row):
        return self.rows[row][column]

    def text(self, row):
        return "".join(cell.char for cell in self.rows[row])

    def __str__(self):
        return "\n".join(self.text(row) for row in range(len(self.rows)))


def _apply_sgr(parameters, state):
    codes = [int(code) if code else 0 for code in re.split(r"[;:]", parameters)]
    index = 0
    while index < len(codes):
        code = codes[index]
        if code == 0:
            state.update(fg=DEFAULT, bg=DEFAULT, bold=False)
        elif code == 1:
            state["bold"] = True
        elif code == 22:
            state["bold"] = False
        elif 30 <= code <= 37 or 90 <= code <= 97:
            state["fg"] = code - 30 if code < 90 else code - 90 + 8
        elif 40 <= code <= 47 or 100 <= code <= 107:
            state["bg"] = code - 40 if code < 100 else code - 100 + 8
        elif code in (38, 48) and index + 2 < len(codes) and codes[index + 1] == 5:
            state["fg" if code == 38 else "bg"] = codes[index + 2]
            index += 2
        elif code in (38, 48) and index + 4 < len(codes) and codes[index + 1] == 2:
            red, green, blue = codes[index + 2:index + 5]
            state["fg" if code == 38 else "bg"] = f"#{red:02x}{green:02x}{blue:02x}"
            index += 4
        elif code == 39:
            state["fg"] = DEFAULT
        elif code == 49:
            state["bg"] = DEFAULT
        index += 1


def _parse_row(line, width, state):
    cells = []
    position = 0
    for match in _SGR.finditer(line):
        cells += [Cell(char, **state) for char in line[position:match.start()]]
        _apply_sgr(match.group(1), state)
        position = match.end()
    cells += [Cell(char, **state) for char in line[position:]]
    cells += [Cell(" ", DEFAULT, DEFAULT, False) for _ in range(width - len(cells))]
    return cells


class TmuxPane:
    def __init__(self, command, width=80, height=25, env=None):
        self.socket = f"e2e-{os.getpid()}-{next(_counter)}"
        self.width, self.height = width, height
        self.env = dict(os.environ, LANG="C.UTF-8")
        for name in ("TMUX", "COLORTERM", "VOCTOOLS_THEME_COLOURS"):
            self.env.pop(name, None)
        self.env.update(env or {})
        self._tmux("new-session", "-d", "-s", "main", "-x", str(width), "-y", str(height),
                   command)

    def __enter__(self):
        return self

    def __exit__(self, *unused):
        self.close()

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)

    def _tmux(self, *arguments):
        done = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *arguments],
                              env=self.env, capture_output=True, text=True, check=True)
        return done.stdout

    def send_keys(self, *keys):
        """Keys by tmux name: "a", "Enter", "C-Left", "F5", "M-x", ..."""
        self._tmux("send-keys", "-t", "main", *keys)

    def send_text(self, text):
        self._tmux("send-keys", "-t", "main", "-l", text)

    def send_bytes(self, data):
        self._tmux("send-keys", "-t", "main", "-H", *[f"{byte:02x}" for byte in data])

    def pipe_output(self, path):
        """Copies every byte the program writes to the terminal into a file from now on."""
        self._tmux("pipe-pane", "-O", "-t", "main", f"cat > {shlex.quote(path)}")

    def display(self, format_text):
        """The value of a tmux format for the pane, e.g. "#{alternate_on}"."""
        return self._tmux("display-message", "-p", "-t", "main", format_text).strip()

    def capture(self, escapes=False, join=False):
        """The pane's text; with join, lines the terminal wrapped are joined again."""
        arguments = ["capture-pane", "-p", "-t", "main"]
        arguments += (["-e"] if escapes else []) + (["-J"] if join else [])
        return self._tmux(*arguments)

    def screen(self):
        return Screen(self.capture(escapes=True), self.width)

    def resize(self, width, height):
        self._tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    def wait_until(self, predicate, timeout=TIMEOUT, what="the condition"):
        """Polls the plain pane text until predicate(text) holds; returns that text."""
        return eventually(self.capture, predicate, timeout, what)

    def wait_for(self, text, timeout=TIMEOUT):
        return self.wait_until(lambda shown: text in shown, timeout, repr(text))

    def wait_display(self, format_text, expected, timeout=TIMEOUT):
        """Waits until a tmux format of the pane has the expected value."""
        return eventually(lambda: self.display(format_text), lambda value: value == expected,
                          timeout, f"{format_text} to be {expected!r}")

    def wait_screen(self, done, timeout=TIMEOUT, what="the screen"):
        """Waits until done(screen) holds for the parsed screen; returns that screen."""
        return eventually(self.screen, done, timeout, what)
