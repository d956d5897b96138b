// The key decoder on arbitrary bytes: decoding them in one piece or in pieces split anywhere,
// all arriving at the same moment, gives the same keys and mouse events; bytes arriving at
// arbitrary times are all consumed, and nothing is left held once the ESC wait is over.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>

#include "fuzz/fuzz_support.h"
#include "machine/terminal/key_decoder.h"

namespace {

using machine::KeyDecoder;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Decoded {
  std::deque<machine::KeyCode> keys;
  std::deque<machine::MouseEvent> mouse;
  machine::DecodedInput sink() { return {keys, mouse}; }
  bool operator==(const Decoded&) const = default;
};

const machine::KeySequenceTable& Sequences() {
  static const machine::KeySequenceTable table = machine::XtermKeySequences();
  return table;
}

// Feeds the pieces, each after its gap, then lets the ESC wait pass.
Decoded DecodePieces(const std::vector<std::string>& pieces,
                     const std::vector<milliseconds>& gaps) {
  KeyDecoder decoder(Sequences());
  Decoded out;
  Clock::time_point now{};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    now += gaps[i];
    decoder.decode(pieces[i], now, out.sink());
  }
  decoder.decode("", now + KeyDecoder::kEscapeWait, out.sink());
  fuzz::Require(!decoder.holding(), "nothing is held once the ESC wait is over");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  std::vector<std::string> pieces;
  std::vector<milliseconds> sameMoment, ownMoments;
  std::string whole;
  while (in.remaining_bytes() > 0) {
    ownMoments.push_back(milliseconds(in.ConsumeIntegralInRange<int>(0, 40)));
    pieces.push_back(in.ConsumeRandomLengthString(24));
    sameMoment.push_back(milliseconds(0));
    whole += pieces.back();
  }
  Decoded inOnePiece = DecodePieces({whole}, {milliseconds(0)});
  Decoded split = DecodePieces(pieces, sameMoment);
  fuzz::Require(inOnePiece == split, "a split anywhere decodes as the whole");
  DecodePieces(pieces, ownMoments);
  return 0;
}
