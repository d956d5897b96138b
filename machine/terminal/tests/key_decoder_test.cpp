// The key decoder: a table of byte strings with the keys and mouse events they must give,
// in the forms xterm, the VTE terminals, st, rxvt-unicode, tmux and screen send with the
// keypad in transmit mode and out of it; the terminal's answer about the cursor's shape;
// then the timing of a lone ESC and of sequences split across reads.
#include "machine/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace machine {
namespace {

using namespace std::chrono_literals;

// Pairs the keys with the mouse events so that one EXPECT_EQ checks both, and its failure message
// shows both.
struct Decoded {
  std::vector<KeyCode> keys;
  std::vector<MouseEvent> mouse;
  bool operator==(const Decoded&) const = default;
};

// Feeds the decoder and collects what it gives, starting from a fixed instant.
class DecoderFixture : public ::testing::Test {
 protected:
  // Times are offsets from start_, so a test states when each piece arrives in milliseconds after
  // the first. The decoder's ESC wait is measured against these instants, and an empty feed only
  // moves the clock on.
  void feed(std::string_view bytes, std::chrono::milliseconds at) {
    decoder_.decode(bytes, start_ + at, {keys_, mouse_});
  }
  // Hands over whatever the decoder holds at once, with no waiting.
  void finish() { decoder_.finish({keys_, mouse_}); }
  // The decoder appends to the fixture's two deques. Copying them out and clearing them means each
  // call sees only what came since the previous call.
  Decoded taken() {
    Decoded result{{keys_.begin(), keys_.end()}, {mouse_.begin(), mouse_.end()}};
    keys_.clear();
    mouse_.clear();
    return result;
  }
  std::vector<KeyCode> keys() { return taken().keys; }

  KeyDecoder decoder_;
  // Every feed time is added to this instant, one hour past the clock's epoch.
  KeyDecoder::TimePoint start_ = KeyDecoder::TimePoint(1h);
  std::deque<KeyCode> keys_;
  std::deque<MouseEvent> mouse_;
};

struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<KeyCode> keys;
};

// Alt with a letter gives an extended key numbered as the table below shows: q is 0x10, a is 0x1E
// and z is 0x2C. An uppercase letter gives the same number as its lowercase one.
KeyCode Alt(std::uint8_t scan) { return ExtendedKey(scan); }

// Some cases are worth a closer look. ESC before Enter, Tab or ESC is the ESC key followed by that
// key. An unknown sequence vanishes whole, not byte by byte. ESC P on its own is Alt+P, while a
// complete device control string, ended by ESC backslash, is swallowed. UTF-8 text arrives as code
// page 437 bytes.
const std::vector<KeyCase> kKeyCases = {
    {"printable", "aZ 9~", {CharKey('a'), CharKey('Z'), CharKey(' '), CharKey('9'), CharKey('~')}},
    {"enter from CR and LF", "\r\n", {key::kEnter, key::kEnter}},
    {"tab and backspace forms", "\t\x7f\b", {key::kTab, key::kBackspace, key::kBackspace}},
    {"shift tab", "\x1b[Z", {key::kShiftTab}},
    {"arrows in cursor mode",
     "\x1b[A\x1b[B\x1b[D\x1b[C",
     {key::kUp, key::kDown, key::kLeft, key::kRight}},
    {"arrows in application mode",
     "\x1bOA\x1bOB\x1bOD\x1bOC",
     {key::kUp, key::kDown, key::kLeft, key::kRight}},
    {"home and end of xterm",
     "\x1b[H\x1b[F\x1bOH\x1bOF",
     {key::kHome, key::kEnd, key::kHome, key::kEnd}},
    {"home and end of tmux and screen", "\x1b[1~\x1b[4~", {key::kHome, key::kEnd}},
    {"home and end of rxvt", "\x1b[7~\x1b[8~", {key::kHome, key::kEnd}},
    {"editing block",
     "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {key::kInsert, key::kDelete, key::kPageUp, key::kPageDown}},
    {"F1 to F4 of xterm",
     "\x1bOP\x1bOQ\x1bOR\x1bOS",
     {key::Function(1), key::Function(2), key::Function(3), key::Function(4)}},
    {"F1 to F4 of vt220",
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
     {key::Function(1), key::Function(2), key::Function(3), key::Function(4)}},
    {"F5 to F10",
     "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {key::Function(5), key::Function(6), key::Function(7), key::Function(8), key::Function(9),
      key::Function(10)}},
    {"F1 and F5 of the Linux console", "\x1b[[A\x1b[[E", {key::Function(1), key::Function(5)}},
    {"ctrl arrows and ctrl end of xterm",
     "\x1b[1;5D\x1b[1;5C\x1b[1;5F",
     {key::kCtrlLeft, key::kCtrlRight, key::kCtrlEnd}},
    {"ctrl arrows and ctrl end of rxvt",
     "\x1bOd\x1bOc\x1b[8^",
     {key::kCtrlLeft, key::kCtrlRight, key::kCtrlEnd}},
    {"alt letters by keyboard row",
     "\x1bq\x1bP\x1b"
     "a\x1bL\x1bz\x1bM",
     {Alt(0x10), Alt(0x19), Alt(0x1E), Alt(0x26), Alt(0x2C), Alt(0x32)}},
    {"ESC before ESC", "\x1b\x1b[A", {key::kEscape, key::kUp}},
    {"ESC before a digit",
     "\x1b"
     "5",
     {key::kEscape, CharKey('5')}},
    {"ESC before Enter, Tab and ESC is the ESC key each time",
     "\x1b\r\x1b\n\x1b\t\x1b\x1b",
     {key::kEscape, key::kEnter, key::kEscape, key::kEnter, key::kEscape, key::kTab, key::kEscape,
      key::kEscape}},
    {"unknown sequences are dropped",
     "\x1b[1;3P\x1b[99~\x1bOz"
     "a",
     {CharKey('a')}},
    {"Del, Ins and ctrl end of st outside keypad mode",
     "\x1b[P\x1b[4h\x1b[J",
     {key::kDelete, key::kInsert, key::kCtrlEnd}},
    {"home, end, Ins and Del of st in keypad mode",
     "\x1b[1~\x1b[4~\x1b[2~\x1b[3~",
     {key::kHome, key::kEnd, key::kInsert, key::kDelete}},
    {"keypad digits and signs in application mode",
     "\x1bOp\x1bOq\x1bOy\x1bOn\x1bOk\x1bOm",
     {CharKey('0'), CharKey('1'), CharKey('9'), CharKey('.'), CharKey('+'), CharKey('-')}},
    {"keypad enter, star, slash and equals",
     "\x1bOM\x1bOj\x1bOo\x1bOX",
     {key::kEnter, CharKey('*'), CharKey('/'), CharKey('=')}},
    {"Alt+P is no device control string", "\x1bPx\x1bP", {Alt(0x19), CharKey('x'), Alt(0x19)}},
    {"device control strings are dropped",
     "\x1bP1$r0m\x1b\\\x1bP0$r\x1b\\"
     "a",
     {CharKey('a')}},
    {"UTF-8 characters become code page 437",
     "\xc3\xa9\xe2\x95\x94\xc2\xbd",
     {CharKey('\x82'), CharKey('\xc9'), CharKey('\xab')}},
    {"characters outside code page 437 are dropped",
     "\xe2\x82\xac"
     "b",
     {CharKey('b')}},
    {"a stray continuation byte is dropped",
     "\x80"
     "c",
     {CharKey('c')}},
    {"ctrl letters stay characters", "\x01\x1a", {CharKey('\x01'), CharKey('\x1a')}},
};

// All cases share one decoder. The finish after each case hands over any held prefix, so one case
// cannot run into the next.
TEST_F(DecoderFixture, DecodesEveryKeyOfTheTable) {
  for (const KeyCase& c : kKeyCases) {
    feed(c.bytes, 0ms);
    finish();
    EXPECT_EQ(keys(), c.keys) << c.name;
  }
}

struct MouseCase {
  const char* name;
  std::string bytes;
  std::vector<MouseEvent> events;
};

const std::vector<MouseCase> kMouseCases = {
    {"SGR press, drag and release",
     "\x1b[<0;5;3M\x1b[<32;6;3M\x1b[<0;7;4m",
     {{4, 2, true}, {5, 2, true}, {6, 3, false}}},
    {"SGR with modifier bits", "\x1b[<16;10;20M", {{9, 19, true}}},
    {"SGR right button and wheel give nothing", "\x1b[<2;5;3M\x1b[<2;5;3m\x1b[<64;5;3M", {}},
    {"SGR malformed report is dropped", "\x1b[<0;5M\x1b[<0;5;3;9M", {}},
    {"X10 press and release", "\x1b[M !!\x1b[M#%&", {{0, 0, true}, {4, 5, false}}},
};

// Report coordinates count from 1 and events count from 0: SGR "0;5;3" gives column 4, row 2. In
// SGR, M is a press and m a release, and adding 32 (a drag) still reports the left button as down.
// In the X10 form each byte is offset by 32. The "x" after each report checks that the report is
// complete and that the byte after it comes through.
TEST_F(DecoderFixture, DecodesLeftButtonMouseReports) {
  for (const MouseCase& c : kMouseCases) {
    feed(c.bytes + "x", 0ms);
    EXPECT_EQ(taken(), (Decoded{{CharKey('x')}, c.events})) << c.name;
  }
}

// The ESC is still held at 24 ms and handed over at 25 ms, which pins the wait to more than 24 ms
// and at most 25. Once it is handed over, nothing is held.
TEST_F(DecoderFixture, LoneEscapeBecomesAKeyOnlyAfterItsWait) {
  feed("\x1b", 0ms);
  feed("", 24ms);
  EXPECT_TRUE(keys().empty());
  EXPECT_EQ(decoder_.deadline(), start_ + KeyDecoder::kEscapeWait);
  feed("", 25ms);
  EXPECT_EQ(keys(), std::vector<KeyCode>{key::kEscape});
  EXPECT_FALSE(decoder_.holding());
}

// The pieces come 10, 20 and 20 ms apart, so the whole sequence spans 50 ms. It still decodes as
// one key.
TEST_F(DecoderFixture, SequenceSplitAcrossReadsWithinTheWaitIsOneKey) {
  feed("\x1b", 0ms);
  feed("[1;", 10ms);
  feed("5", 30ms);
  EXPECT_TRUE(keys().empty());
  feed("D", 50ms);
  EXPECT_EQ(keys(), std::vector<KeyCode>{key::kCtrlLeft});
}

// By 40 ms the ESC has already been handed over, so "[A" is typed text and not the Up arrow.
TEST_F(DecoderFixture, BytesAfterTheWaitFollowASeparateEscape) {
  feed("\x1b", 0ms);
  feed("[A", 40ms);
  EXPECT_EQ(keys(), (std::vector<KeyCode>{key::kEscape, CharKey('['), CharKey('A')}));
}

// An unfinished prefix is released at the end of the wait. ESC O alone is Alt+O, but an ESC [
// prefix comes out as the ESC key followed by each byte as typed, including the mouse report's
// "<".
TEST_F(DecoderFixture, HeldPrefixesResolveWhenTheWaitEnds) {
  struct Case {
    std::string bytes;
    std::vector<KeyCode> keys;
  };
  const std::vector<Case> cases = {
      {"\x1bO", {Alt(0x18)}},
      {"\x1b[", {key::kEscape, CharKey('[')}},
      {"\x1b[1;5", {key::kEscape, CharKey('['), CharKey('1'), CharKey(';'), CharKey('5')}},
      {"\x1b[<0;5",
       {key::kEscape, CharKey('['), CharKey('<'), CharKey('0'), CharKey(';'), CharKey('5')}},
  };
  for (const Case& c : cases) {
    feed(c.bytes, 0ms);
    EXPECT_TRUE(keys().empty()) << c.bytes.substr(1);
    feed("", 100ms);
    EXPECT_EQ(keys(), c.keys) << c.bytes.substr(1);
  }
}

// Enter at 5 ms and Tab at 1 ms come well inside the wait. Neither is held back: each ends the
// wait at once.
TEST_F(DecoderFixture, EnterOrTabRightAfterAHeldEscapeEndsItsWaitAtOnce) {
  feed("\x1b", 0ms);
  feed("\r", 5ms);
  EXPECT_EQ(keys(), (std::vector<KeyCode>{key::kEscape, key::kEnter}));
  feed("\x1b", 10ms);
  feed("\t", 11ms);
  EXPECT_EQ(keys(), (std::vector<KeyCode>{key::kEscape, key::kTab}));
}

// A prefix longer than any known sequence cannot become one. The decoder gives up on it without
// waiting for the clock, leads with the ESC key and holds nothing.
TEST_F(DecoderFixture, ASequenceThatNeverEndsIsDecodedOnceLongerThanAnySequence) {
  feed("\x1b[" + std::string(KeyDecoder::kLongestSequence, '1'), 0ms);
  std::vector<KeyCode> decoded = keys();
  ASSERT_FALSE(decoded.empty());
  EXPECT_EQ(decoded.front(), key::kEscape);
  EXPECT_FALSE(decoder_.holding());
}

// A complete but overlong sequence decodes as the same sequence cut short by its length:
// the ESC key and the rest typed, whether it arrives whole or in pieces.
TEST_F(DecoderFixture, AnOverlongSequenceDecodesAlikeWholeOrSplit) {
  // Each byte becomes one key, so the key count equals the byte count, with ESC first and "x"
  // last. Splitting the input at byte 34 must not change the result.
  const std::string overlong = "\x1b[" + std::string(KeyDecoder::kLongestSequence, '5') + "~x";
  feed(overlong, 0ms);
  std::vector<KeyCode> whole = keys();
  feed(overlong.substr(0, 34), 0ms);
  feed(overlong.substr(34), 0ms);
  EXPECT_EQ(keys(), whole);
  ASSERT_EQ(whole.size(), overlong.size());
  EXPECT_EQ(whole.front(), key::kEscape);
  EXPECT_EQ(whole.back(), CharKey('x'));
}

// Finish releases the trailing ESC without the clock reaching its deadline. The "a" before it was
// never held.
TEST_F(DecoderFixture, FinishDecodesWhatIsHeldAtOnce) {
  feed("a\x1b", 0ms);
  EXPECT_TRUE(decoder_.holding());
  finish();
  EXPECT_EQ(keys(), (std::vector<KeyCode>{CharKey('a'), key::kEscape}));
  EXPECT_FALSE(decoder_.holding());
}

// The first two bytes of a three-byte UTF-8 character give nothing. The character is given once
// its last byte arrives a millisecond later.
TEST_F(DecoderFixture, SplitUtf8CharacterWaitsForItsRest) {
  feed("\xe2\x95", 0ms);
  EXPECT_TRUE(keys().empty());
  feed("\x9d", 1ms);
  EXPECT_EQ(keys(), std::vector<KeyCode>{CharKey('\xbc')});
}

// Before any answer the shape is unset. An answer between typed keys is taken out and the keys
// pass through. Both the "1$r" and "0$r" forms are read, even when split across three reads, with
// one split falling between ESC and the backslash. An answer with no shape leaves the last shape
// as it was.
TEST_F(DecoderFixture, TheCursorShapeTheTerminalReportsIsKeptAndNoKey) {
  EXPECT_EQ(decoder_.reportedCursorShape(), std::nullopt);
  feed("a\x1bP1$r6 q\x1b\\b", 0ms);
  EXPECT_EQ(keys(), (std::vector<KeyCode>{CharKey('a'), CharKey('b')}));
  EXPECT_EQ(decoder_.reportedCursorShape(), 6);
  feed("\x1bP0$r", 1ms);  // older xterms answer "0$r"; split across reads
  feed("3 q\x1b", 2ms);
  feed("\\", 3ms);
  EXPECT_EQ(keys(), std::vector<KeyCode>{});
  EXPECT_EQ(decoder_.reportedCursorShape(), 3);
  feed("\x1bP0$r\x1b\\", 4ms);  // a terminal that cannot say keeps what was said before
  EXPECT_EQ(decoder_.reportedCursorShape(), 3);
}

// Forms that only the terminfo entry knows: without it, vt52's Up would be Alt+A and the
// Insert of "ansi" an unknown sequence.
TEST(KeyDecoderTable, TerminalSequencesComeFromTheEntryNamedByTerm) {
  // Each case sets TERM for the rest of the process before the table is built. The table built
  // from the entry is compared with the built-in table alone. A TERM with no entry must decode
  // exactly as the built-in table does. Time plays no part, since finish hands over everything
  // held.
  struct Case {
    const char* term;
    std::string bytes;
    std::vector<KeyCode> withEntry;
    std::vector<KeyCode> builtInOnly;
  };
  const std::vector<Case> cases = {
      {"vt52",
       "\x1b"
       "A\x1bP",
       {key::kUp, key::Function(1)},
       {ExtendedKey(0x1E), ExtendedKey(0x19)}},
      {"ansi", "\x1b[L", {key::kInsert}, {}},
      {"no-such-terminal",
       "\x1b"
       "A",
       {ExtendedKey(0x1E)},
       {ExtendedKey(0x1E)}},
  };
  for (const Case& c : cases) {
    setenv("TERM", c.term, 1);
    std::deque<KeyCode> keys;
    std::deque<MouseEvent> mouse;
    KeyDecoder withEntry(TerminalKeySequences());
    withEntry.decode(c.bytes, {}, {keys, mouse});
    withEntry.finish({keys, mouse});
    EXPECT_EQ(std::vector<KeyCode>(keys.begin(), keys.end()), c.withEntry) << c.term;
    keys.clear();
    KeyDecoder builtIn(XtermKeySequences());
    builtIn.decode(c.bytes, {}, {keys, mouse});
    builtIn.finish({keys, mouse});
    EXPECT_EQ(std::vector<KeyCode>(keys.begin(), keys.end()), c.builtInOnly) << c.term;
  }
}

// The built-in table alone decodes every key string that the terminfo entries of xterm, st,
// rxvt-unicode, the VTE terminals, tmux and screen name (their strings in keypad transmit
// mode), so the keys work whatever TERM says.
TEST(KeyDecoderTable, TheBuiltInTableCoversTheKeyStringsOfCommonTerminals) {
  // The test takes the entries past the built-in count to be those the terminfo entry adds. Each
  // one is fed alone to a decoder that has only the built-in table and must give exactly its named
  // key. The ASSERT fails when no entry was loaded, because then nothing was added.
  for (const char* term : {"xterm-256color", "st-256color", "rxvt-unicode-256color", "vte-256color",
                           "tmux-256color", "screen-256color"}) {
    setenv("TERM", term, 1);
    const KeySequenceTable builtIn = XtermKeySequences();
    const KeySequenceTable withEntry = TerminalKeySequences();
    ASSERT_GT(withEntry.size(), builtIn.size()) << term << ": no terminfo entry";
    for (std::size_t index = builtIn.size(); index < withEntry.size(); ++index) {
      const KeySequence& named = withEntry[index];
      std::deque<KeyCode> keys;
      std::deque<MouseEvent> mouse;
      KeyDecoder decoder(builtIn);
      decoder.decode(named.bytes, {}, {keys, mouse});
      decoder.finish({keys, mouse});
      EXPECT_EQ(std::vector<KeyCode>(keys.begin(), keys.end()), std::vector<KeyCode>{named.key})
          << term << " " << named.bytes.substr(1);
    }
  }
}

}  // namespace
}  // namespace machine
