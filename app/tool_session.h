// The long-lived values of one start of a tool (its machine, window kit, windows, names
// and files) and the keyboard check its run makes after every segment or sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/tool_profile.h"
#include "frame/owned_handle.h"
#include "frame/target_file.h"
#include "machine/machine.h"
#include "screen/kit/window_kit.h"
#include "screen/tool_screen.h"

namespace app {

// The keyboard check of a run: takes a waiting key, if any, and tells whether it was ESC.
// It also tells how many of its next calls will certainly find no key, so that a run
// calling it after every sample can take those calls as made.
struct EscapeCheck {
  machine::Keyboard& keyboard;

  bool operator()() const {
    if (!keyboard.keyWaiting()) return false;
    auto key = keyboard.takeKey();
    return key && machine::KeyResult(*key) == machine::key_result::kEscape;
  }
  std::size_t quietCalls() const { return keyboard.quietPolls(); }
  void skipCalls(std::size_t calls) const { keyboard.skipQuietPolls(unsigned(calls)); }
};

// The two files of a run, given back when the session ends, whatever ended it.
struct RunFiles {
  frame::OwnedHandle source;
  frame::TargetFile target;
};

// The long-lived values of one start of a tool.
struct ToolSession {
  ToolSession(machine::Machine& m, const ToolProfile& p) : machine(m), profile(p), kit(m) {}
  machine::Machine& machine;
  const ToolProfile& profile;
  screen::WindowKit kit;
  screen::ToolWindows windows;
  std::string sourceName;
  std::string targetName;
  // The numbers of the tool's value switches, as the command line gave them.
  frame::SwitchValues switchValues;
  // The names and numbers from the command line were taken without editing.
  bool takenAsGiven = false;
  bool quiet = false;  // no closing tune
  RunFiles files;

  // What the screen's steps draw with.
  screen::ToolScreen screen() { return {machine, kit, windows, profile.look}; }
  // PrintAt into the main window in the text attribute.
  void print(screen::Place place, const std::string& text) { screen().print(place, text); }
  // The check for a run about to start: its first call looks at the input afresh, so that
  // an ESC typed ahead stops the run before it writes anything.
  EscapeCheck beginEscapeChecks() {
    machine.keyboard.lookAtNextPoll();
    return EscapeCheck{machine.keyboard};
  }
};

}  // namespace app
