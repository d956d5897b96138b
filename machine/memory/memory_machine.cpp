// Scripted keys, virtual ticks and recorded notes of the memory backend.
#include "machine/memory/memory_machine.h"

#include <cstdio>

#include "machine/cp437.h"

namespace machine {

// A step due at poll 0 is delivered at the first collection, since polls_ is already 1 when the
// script is checked.
void ScriptedInput::addKey(KeyCode key, unsigned atPoll) {
  script_.push_back({atPoll, true, key, {}});
}

void ScriptedInput::addKeys(const std::vector<KeyCode>& keys) {
  for (KeyCode key : keys) addKey(key);
}

void ScriptedInput::addText(const std::string& text) {
  for (char c : text) addKey(CharKey(c));
}

void ScriptedInput::addMouse(MouseEvent event, unsigned atPoll) {
  script_.push_back({atPoll, false, 0, event});
}

// The held flag makes deliver() refuse this step until an idle() has marked the wait over.
void ScriptedInput::addHeldEscape(unsigned atPoll) {
  script_.push_back({atPoll, true, key::kEscape, {}, true});
}

void ScriptedInput::collect(std::deque<KeyCode>& keys, std::deque<MouseEvent>& mouse) {
  // The schedule is consulted before the poll is counted, so a collection that raises Interrupted
  // adds no poll and skips onPoll.
  if (signals_) signals_->pass();
  ++polls_;
  if (onPoll) onPoll();
  // Delivery stops at the first step that is not yet due or cannot be handed over, so no later
  // step ever overtakes it; a key stuck behind a full key buffer holds back the mouse steps after
  // it too.
  while (next_ < script_.size() && script_[next_].atPoll <= polls_ &&
         deliver(script_[next_], keys, mouse)) {
    ++next_;
  }
}

// Hands over one step if there is room for it and, for a held ESC, once its wait is over;
// false when it must wait.
bool ScriptedInput::deliver(const Step& step, std::deque<KeyCode>& keys,
                            std::deque<MouseEvent>& mouse) {
  // While held, Keyboard::refill sees holding(), calls idle(), which sets heldWaitOver_, and its
  // next collect delivers the ESC.
  if (step.held && !heldWaitOver_) {
    holding_ = true;
    return false;
  }
  if (step.isKey && keys.size() >= kKeyBufferCapacity) return false;
  if (!step.isKey && mouse.size() >= kKeyBufferCapacity) return false;
  if (step.isKey) {
    keys.push_back(step.key);
  } else {
    mouse.push_back(step.mouse);
  }
  // Reset after each delivery so that a later held ESC waits afresh.
  holding_ = heldWaitOver_ = false;
  return true;
}

void RecordingSpeaker::closeNote() {
  // Only sound is recorded, but the start is always moved: on at tick 3 and a divisor change at
  // tick 7 records {old divisor, 4}.
  if (on_) notes_.push_back({divisor_, clock_.now() - noteStart_});
  noteStart_ = clock_.now();
}

void RecordingSpeaker::setDivisor(std::uint16_t divisor) {
  closeNote();
  divisor_ = divisor;
}

void RecordingSpeaker::on() {
  // A second on() keeps the running note instead of restarting it.
  if (on_) return;
  on_ = true;
  noteStart_ = clock_.now();
}

void RecordingSpeaker::off() {
  closeNote();
  on_ = false;
}

std::string MemoryMachine::rowText(int row) const {
  std::string text;
  for (int column = 0; column < VideoMemory::kColumns; ++column) {
    text += Cp437ToUtf8(video.at(column, row).character);
  }
  return text;
}

std::string MemoryMachine::screenText() const {
  std::string text;
  for (int row = 0; row < VideoMemory::kRows; ++row) text += rowText(row) + "\n";
  return text;
}

std::string MemoryMachine::screenAttributes() const {
  std::string text;
  char hex[3];
  for (int row = 0; row < VideoMemory::kRows; ++row) {
    for (int column = 0; column < VideoMemory::kColumns; ++column) {
      // Two hex digits plus the terminator fit in hex; attribute 0x1F gives "1F".
      std::snprintf(hex, sizeof hex, "%02X", video.at(column, row).attribute);
      text += hex;
    }
    text += "\n";
  }
  return text;
}

void MemoryMachine::fillScreenWithPattern() {
  for (int row = 0; row < VideoMemory::kRows; ++row) {
    for (int column = 0; column < VideoMemory::kColumns; ++column) {
      // Row 2, column 3 gets 'f' with attribute 17.
      video.at(column, row) = {std::uint8_t('a' + (row + column) % 26),
                               std::uint8_t((row * 7 + column) % 256)};
    }
  }
}

}  // namespace machine
