// Keys as the PC BIOS reports them: the ASCII value in the low byte, the scan code in
// the high byte, and 0 in the low byte for extended keys (F1 is 0x3B00).
#pragma once

#include <cstdint>

namespace machine {

using KeyCode = std::uint16_t;

constexpr std::uint8_t AsciiOf(KeyCode key) { return key & 0xFF; }
constexpr std::uint8_t ScanOf(KeyCode key) { return key >> 8; }
constexpr bool IsExtended(KeyCode key) { return AsciiOf(key) == 0; }
constexpr KeyCode ExtendedKey(std::uint8_t scan) { return KeyCode(scan << 8); }

namespace key {
constexpr KeyCode kEscape = 0x011B;
constexpr KeyCode kEnter = 0x1C0D;
constexpr KeyCode kTab = 0x0F09;
constexpr KeyCode kShiftTab = 0x0F00;
constexpr KeyCode kBackspace = 0x0E08;
constexpr KeyCode kUp = 0x4800;
constexpr KeyCode kDown = 0x5000;
constexpr KeyCode kLeft = 0x4B00;
constexpr KeyCode kRight = 0x4D00;
constexpr KeyCode kHome = 0x4700;
constexpr KeyCode kEnd = 0x4F00;
constexpr KeyCode kPageUp = 0x4900;
constexpr KeyCode kPageDown = 0x5100;
constexpr KeyCode kInsert = 0x5200;
constexpr KeyCode kDelete = 0x5300;
constexpr KeyCode kCtrlLeft = 0x7300;
constexpr KeyCode kCtrlRight = 0x7400;
constexpr KeyCode kCtrlEnd = 0x7500;
// F1..F10 are consecutive scan codes 0x3B..0x44.
constexpr KeyCode Function(int n) { return ExtendedKey(std::uint8_t(0x3A + n)); }
}  // namespace key

// A plain character key as typed; the scan code is left 0 because nothing reads it.
constexpr KeyCode CharKey(char c) { return KeyCode(static_cast<std::uint8_t>(c)); }

// A key as forms and line entry hand it back, and as the runs compare it: the character
// code of a plain key, whatever its scan code, or the whole code of an extended key (its
// scan code times 256, 0x3B00 for F1).
constexpr int KeyResult(KeyCode key) { return IsExtended(key) ? int(key) : int(AsciiOf(key)); }

// The results of the keys that are compared by name.
namespace key_result {
constexpr int kEnter = KeyResult(key::kEnter);
constexpr int kEscape = KeyResult(key::kEscape);
constexpr int kTab = KeyResult(key::kTab);
constexpr int kShiftTab = KeyResult(key::kShiftTab);
}  // namespace key_result

}  // namespace machine
