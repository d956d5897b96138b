// Turns the bytes a terminal (or a script on standard input) sends into BIOS key codes and
// mouse reports. Plain bytes become character keys, UTF-8 characters become their code page
// 437 codes, escape sequences are looked up in a key table, and xterm mouse reports (SGR
// 1006 and the older X10 form) become left-button events. A sequence cut short at the end
// of the bytes is held for the next call; a held ESC that nothing follows within kEscapeWait
// is the ESC key. An ESC followed at once by a byte that continues no sequence and no Alt
// combination (Enter, Tab, another ESC, a digit) is the ESC key followed by that byte's key.
// An escape sequence longer than any a terminal sends (kLongestSequence), complete or not,
// is the ESC key followed by its bytes as typed, so endless parameter bytes never pile up and
// the keys do not depend on how the bytes were split. A device control string (ESC P ...
// ESC \) is a terminal's answer, never keys: the one that reports the cursor's shape is
// kept (`reportedCursorShape`), others are dropped. The decoder does no input or output of
// its own: bytes and the time go in, keys and mouse events come out.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "machine/input.h"
#include "machine/terminal/key_sequences.h"

namespace machine {

// Where decoded input is appended.
struct DecodedInput {
  std::deque<KeyCode>& keys;
  std::deque<MouseEvent>& mouse;
};

class KeyDecoder {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // How long an ESC waits for the rest of a sequence before it counts as the ESC key.
  static constexpr std::chrono::milliseconds kEscapeWait{25};
  // Longer than every key sequence and mouse report a terminal sends.
  static constexpr std::size_t kLongestSequence = 32;

  explicit KeyDecoder(KeySequenceTable sequences = XtermKeySequences());

  // Decodes `bytes`, which arrived at `now`, after whatever was held back. Call it with no
  // bytes to let time pass, so that a held ESC becomes a key once its wait is over.
  void decode(std::string_view bytes, TimePoint now, DecodedInput out);
  // Decodes what is held back as if nothing could follow (the input has ended).
  void finish(DecodedInput out);

  bool holding() const { return !held_.empty(); }
  // When the held bytes are decoded even if nothing follows them.
  TimePoint deadline() const { return lastByte_ + kEscapeWait; }
  // The DECSCUSR number of the cursor shape the terminal last reported, if it did.
  std::optional<int> reportedCursorShape() const { return reportedShape_; }

 private:
  void consume(bool final, DecodedInput out);
  std::size_t decodeEscape(std::string_view text, bool final, DecodedInput out);

  KeySequenceTable sequences_;
  std::string held_;
  TimePoint lastByte_{};
  std::optional<int> reportedShape_;
};

}  // namespace machine
