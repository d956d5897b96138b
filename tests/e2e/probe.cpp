// A small program on the terminal machine for the end-to-end tests: it draws a double frame
// and cells in the tools' attributes (0x1F frame, 0x1B text, 0xB1 highlight, 0x08 shadow),
// the shades and block of code page 437 and a visible cursor, then shows the code of every
// key decoded and the last mouse report. It ends on "q" or at the end of a scripted input,
// and then, with the terminal restored, prints every key code it received. A stop signal
// ends it with 128 + the signal; with --linger it shows "LINGERING" after the first one and
// waits for ever, so that a second signal must end it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "machine/terminal/terminal_machine.h"

namespace {

using machine::Cell;
using machine::VideoMemory;

void Print(VideoMemory& video, int column, int row, std::uint8_t attribute,
           const std::string& text) {
  for (unsigned char character : text) video.at(column++, row) = {character, attribute};
}

void DrawDoubleFrame(VideoMemory& video, int left, int top, int right, int bottom) {
  constexpr std::uint8_t kFrame = 0x1F;
  for (int column = left + 1; column < right; ++column) {
    video.at(column, top) = {0xCD, kFrame};
    video.at(column, bottom) = {0xCD, kFrame};
  }
  for (int row = top + 1; row < bottom; ++row) {
    video.at(left, row) = {0xBA, kFrame};
    video.at(right, row) = {0xBA, kFrame};
    for (int column = left + 1; column < right; ++column) video.at(column, row) = {' ', 0x1B};
  }
  video.at(left, top) = {0xC9, kFrame};
  video.at(right, top) = {0xBB, kFrame};
  video.at(left, bottom) = {0xC8, kFrame};
  video.at(right, bottom) = {0xBC, kFrame};
}

void DrawScreen(machine::Machine& m) {
  VideoMemory& video = m.video;
  Print(video, 0, 0, 0x07,
        "PROBE pid " + std::to_string(getpid()) +
            (m.keyboard.mousePresent() ? " mouse yes" : " mouse no"));
  DrawDoubleFrame(video, 2, 2, 31, 8);
  Print(video, 4, 4, 0x1B, "Bright cyan on blue");
  Print(video, 4, 5, 0xB1, "Selected");
  Print(video, 3, 9, 0x08, "shadow row");
  Print(video, 2, 11, 0x07, "Shades \xB0\xB1\xB2\xDB arrows \x18\x19\x1A\x1B");
  Print(video, 2, 13, 0x07, "Keys:");
  Print(video, 2, 14, 0x07, "Mouse:");
  video.setCursor(5, 20);
  video.setCursorVisible(true);
}

std::string HexCode(machine::KeyCode key) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", key);
  return text;
}

struct Probe {
  machine::TerminalMachine terminal;
  machine::Machine& m = terminal.machine();
  std::string received;

  void showKey(machine::KeyCode key) {
    received += " " + HexCode(key);
    std::string shown = received.size() > 70 ? received.substr(received.size() - 70) : received;
    Print(m.video, 8, 13, 0x0E, shown + std::string(70 - shown.size(), ' '));
  }

  void showMouse(const machine::MouseEvent& event) {
    std::string text = std::to_string(event.column) + "," + std::to_string(event.row) +
                       (event.leftDown ? " down" : " up  ");
    Print(m.video, 9, 14, 0x0E, text + "      ");
  }

  // Runs until "q"; true when it was "q", false at the end of the input.
  bool run() {
    for (;;) {
      while (auto key = m.keyboard.takeKey()) {
        if (*key == machine::CharKey('q')) return true;
        showKey(*key);
      }
      while (auto event = m.keyboard.takeMouseEvent()) showMouse(*event);
      try {
        m.keyboard.idleForKey(std::chrono::milliseconds(200));
      } catch (const machine::InputExhausted&) {
        return false;
      }
    }
  }

  // Shows that the first stop signal was taken, then waits until a second one ends the process.
  [[noreturn]] void linger() {
    Print(m.video, 40, 0, 0x07, "LINGERING");
    for (;;) m.clock.sleepUntilNextTick();
  }

  int finish(const std::string& why) {
    terminal.restore();
    m.console.writeLine("probe: keys" + received + " (" + why + ")");
    return 0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool linger = argc > 1 && std::strcmp(argv[1], "--linger") == 0;
  Probe probe;
  DrawScreen(probe.m);
  try {
    return probe.finish(probe.run() ? "q" : "input ended");
  } catch (const machine::Interrupted& interruption) {
    if (linger) probe.linger();
    probe.terminal.restore();
    std::fprintf(stderr, "probe: interrupted by signal %d\n", interruption.signalNumber());
    return 128 + interruption.signalNumber();
  }
}
