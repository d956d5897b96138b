// The memory backend and the shared pieces of the machine layer.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "machine/cp437.h"
#include "machine/memory/memory_machine.h"
#include "machine/unfinished_file.h"

namespace machine {
namespace {

// Each case is checked in both directions, so every listed code must map to its character and
// back.
TEST(Cp437, MapsFramesShadesAndTheEndsOfTheTable) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
  };
  // 0xFF maps to the no-break space, written as its code point.
  for (Case c : {Case{0xC9, U'╔'}, {0xCD, U'═'}, {0xBB, U'╗'}, {0xBA, U'║'}, {0xC8, U'╚'},
                 {0xBC, U'╝'},     {0xDA, U'┌'}, {0xC4, U'─'}, {0xBF, U'┐'}, {0xB3, U'│'},
                 {0xC0, U'└'},     {0xD9, U'┘'}, {0xB1, U'▒'}, {0x80, U'Ç'}, {0xFF, 0xA0},
                 {0xFE, U'■'},     {0x01, U'☺'}, {0x7F, U'⌂'}, {'A', U'A'},  {' ', U' '}}) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << int(c.code);
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.code) << int(c.code);
  }
  EXPECT_EQ(Cp437ToUtf8(0xCD), "═");
  // A character with no code in the table maps to 0.
  EXPECT_EQ(UnicodeToCp437(U'€'), 0);
}

// The second argument of addKey is the poll the key arrives at; with none the key arrives at the
// first poll.
TEST(Keyboard, ScriptedKeysArriveAtTheirPollAndKeepTheirOrder) {
  ScriptedInput input;
  input.addKey(CharKey('a'));
  input.addKey(key::kEscape, 3);
  Keyboard keyboard(input);
  // takeKey counts as a poll, so this is poll 1; ESC must not show before poll 3.
  EXPECT_EQ(keyboard.takeKey(), CharKey('a'));  // poll 1
  EXPECT_FALSE(keyboard.keyWaiting());          // poll 2
  EXPECT_TRUE(keyboard.keyWaiting());           // poll 3 delivers ESC
  EXPECT_EQ(keyboard.takeKey(), key::kEscape);
  EXPECT_EQ(keyboard.takeKey(), std::nullopt);
}

// Collections and ticks share one count; the signal comes at the scheduled one, once.
TEST(SignalSchedule, RaisesTheSignalOnceAtTheScheduledPollOrWait) {
  // Polls and waits share one count, so the third call of either kind throws, and the signal is
  // raised only at that call.
  MemoryMachine m;
  m.signals.raiseAt(3, 15);
  m.machine.keyboard.keyWaiting();       // 1
  m.machine.clock.sleepUntilNextTick();  // 2
  try {
    m.machine.keyboard.keyWaiting();  // 3
    FAIL() << "no signal at the third poll or wait";
  } catch (const Interrupted& interruption) {
    EXPECT_EQ(interruption.signalNumber(), 15);
  }
  m.machine.clock.sleepUntilNextTick();
  m.machine.keyboard.keyWaiting();
  // passed() counts all five calls: two before, the interrupted one and two after, none of which
  // throws again.
  EXPECT_EQ(m.signals.passed(), 5u);
}

// A wait nobody perceives takes no time but is still a wait: a signal ends it.
TEST(SignalSchedule, AWaitThatTakesNoTimeWhereNobodyPerceivesItStillRaisesTheSignal) {
  MemoryMachine m;
  // With neither screen nor speaker perceivable, waits are skipped, yet they still count toward
  // the schedule.
  m.screenSeen = false;
  m.speakerHeard = false;
  m.signals.raiseAt(2, 15);
  const std::uint32_t before = m.machine.clock.ticks();
  m.machine.clock.sleepUntilNextTick();
  EXPECT_EQ(m.machine.clock.ticks(), before + 1);
  // The tick count advanced by one while the virtual clock stayed where it was.
  EXPECT_EQ(m.clock.now(), before);  // no time passed
  EXPECT_THROW(m.machine.clock.sleepUntilNextTick(), Interrupted);
}

TEST(WaitTicks, CountsChangesOfTheTickCounterAndNothingForACountBelowOne) {
  struct Case {
    std::int16_t count;
    std::uint32_t ticks;
  };
  // A count below one waits no ticks; otherwise the clock advances by exactly the count.
  for (Case c : {Case{-5, 0}, {0, 0}, {1, 1}, {3, 3}}) {
    VirtualClock clock;
    WaitTicks(clock, c.count);
    EXPECT_EQ(clock.now(), c.ticks) << c.count;
  }
}

TEST(Keyboard, AStrideSkipsTheSourceOnEmptyPollsButNeverLosesKeys) {
  ScriptedInput input;
  input.addKey(CharKey('x'), 2);
  Keyboard keyboard(input, 4);
  // With a stride of 4, the poll that asks the source is followed by three that do not ask it, so
  // 'x', due at source poll 2, is seen only at the fifth keyboard poll.
  EXPECT_FALSE(keyboard.keyWaiting());  // first poll asks the source: poll 1
  EXPECT_FALSE(keyboard.keyWaiting());
  EXPECT_FALSE(keyboard.keyWaiting());
  EXPECT_FALSE(keyboard.keyWaiting());
  EXPECT_EQ(input.polls(), 1u);
  EXPECT_TRUE(keyboard.keyWaiting());  // fifth poll asks again: poll 2
  EXPECT_EQ(keyboard.takeKey(), CharKey('x'));
}

TEST(Keyboard, QuietPollsAreThoseThatCannotSeeAKeyAndSkippingThemKeepsTheSchedule) {
  ScriptedInput input;
  input.addKey(CharKey('x'), 2);
  input.addKey(CharKey('y'), 2);
  Keyboard keyboard(input, 4);
  EXPECT_FALSE(keyboard.keyWaiting());  // poll 1
  // After the asking poll, the three polls before the next ask are quiet: they cannot see a key.
  EXPECT_EQ(keyboard.quietPolls(), 3u);
  keyboard.skipQuietPolls(3);
  EXPECT_EQ(keyboard.quietPolls(), 0u);
  // Skipping the three quiet polls moves the schedule as three real polls would, so this poll asks
  // the source and finds 'x'.
  EXPECT_TRUE(keyboard.keyWaiting());    // poll 2, as after three real quiet polls
  EXPECT_EQ(keyboard.quietPolls(), 0u);  // a waiting key is never skipped
  EXPECT_EQ(keyboard.takeKey(), CharKey('x'));
  EXPECT_EQ(keyboard.quietPolls(), 0u);
  EXPECT_TRUE(keyboard.keyWaiting());
  EXPECT_EQ(input.polls(), 2u);
}

TEST(Keyboard, WaitingForAKeyAfterTheScriptEndedThrows) {
  ScriptedInput input;
  input.addKey(CharKey('y'));
  Keyboard keyboard(input);
  keyboard.idleForKey(std::chrono::microseconds(0));
  EXPECT_EQ(keyboard.takeKey(), CharKey('y'));
  // Once the script is used up, waiting for a key cannot end, so it throws instead of blocking.
  EXPECT_THROW(keyboard.idleForKey(std::chrono::microseconds(0)), InputExhausted);
}

TEST(Keyboard, AHeldEscapeIsWaitedOutSoThatTheFirstPollFindsIt) {
  ScriptedInput input;
  // Even with a stride of 16384, the held ESC must be waited out so that the very first poll has
  // it, and the key scripted after it still follows in order.
  input.addHeldEscape(0);
  input.addKey(CharKey('z'));
  Keyboard keyboard(input, 16384);
  EXPECT_TRUE(keyboard.keyWaiting());
  EXPECT_EQ(keyboard.takeKey(), key::kEscape);
  EXPECT_EQ(keyboard.takeKey(), CharKey('z'));
}

TEST(Keyboard, LookingAtTheNextPollAgainFindsAKeyTheStrideWouldHaveSkipped) {
  ScriptedInput input;
  input.addKey(key::kEscape, 2);
  Keyboard keyboard(input, 16384);
  // Without lookAtNextPoll the next source poll would come 16384 keyboard polls later; with it the
  // next keyboard poll asks the source, as the count of 2 shows.
  EXPECT_FALSE(keyboard.keyWaiting());  // poll 1 finds nothing; the next 16383 would not look
  keyboard.lookAtNextPoll();
  EXPECT_TRUE(keyboard.keyWaiting());
  EXPECT_EQ(input.polls(), 2u);
}

// A source that hands over 40 keys and 40 mouse events at its first collection, room or
// not, as a terminal's held bytes can when they turn out to be no sequence.
class FloodingInput : public ScriptedInput {
 public:
  void collect(std::deque<KeyCode>& keys, std::deque<MouseEvent>& mouse) override {
    // The flag makes only the first collection deliver; later ones add nothing. Event i has column
    // i.
    for (int i = 0; i < 40 && !flooded_; ++i) {
      keys.push_back(CharKey(char('a' + i % 26)));
      mouse.push_back({i, 0, true});
    }
    flooded_ = true;
  }

 private:
  bool flooded_ = false;
};

// The source ignores room, so the keyboard itself must cut each queue to 15: keys a to o and
// columns 0 to 14, with the other 25 of each dropped.
TEST(Keyboard, TheBufferHoldsFifteenKeysAndMouseEventsAndDropsTheRest) {
  FloodingInput input;
  Keyboard keyboard(input);
  keyboard.idle(std::chrono::microseconds(0));
  std::string keys;
  while (auto key = keyboard.takeKey()) keys += char(AsciiOf(*key));
  EXPECT_EQ(keys, "abcdefghijklmno");
  std::vector<int> columns;
  while (auto event = keyboard.takeMouseEvent()) columns.push_back(event->column);
  EXPECT_EQ(columns, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(Keyboard, KeysScriptedBeyondTheBufferWaitInTheScriptAndAllArriveInOrder) {
  ScriptedInput input;
  std::string text = "a long name typed ahead\r";
  // The text has 24 characters, more than the buffer's 15; the rest must stay in the script and
  // come in later collections, in order.
  input.addText(text);
  Keyboard keyboard(input);
  std::string received;
  while (auto key = keyboard.takeKey()) received += char(AsciiOf(*key));
  EXPECT_EQ(received, text);
}

TEST(RecordingSpeaker, RecordsEachDivisorWithTheTicksItSounded) {
  MemoryMachine m;
  m.speaker.setDivisor(100);
  m.speaker.on();
  m.clock.sleepUntilNextTick();
  m.clock.sleepUntilNextTick();
  m.speaker.setDivisor(50);
  m.clock.sleepUntilNextTick();
  m.speaker.off();
  // Each note is a divisor with the ticks it sounded: two at 100, one at 50; turning the speaker
  // off ends the last note.
  EXPECT_EQ(m.speaker.notes(), (std::vector<Note>{{100, 2}, {50, 1}}));
  EXPECT_FALSE(m.speaker.isOn());
}

// lstat gives the identity of a link itself rather than of its target, as NameDenotes does.
FileIdentity IdentityOfName(const std::string& path) {
  struct stat status;
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return IdentityOf(status);
}

TEST(UnfinishedFile, OnlyAMarkedFileIsDeletedAndOnlyOnce) {
  const std::filesystem::path directory = ::testing::TempDir();
  const std::string marked = (directory / "unfinished-marked.voc").string();
  const std::string replaced = (directory / "unfinished-replaced.voc").string();
  const std::string finished = (directory / "unfinished-finished.voc").string();
  for (const std::string& path : {marked, replaced, finished}) std::ofstream(path) << "x";

  MarkUnfinishedFile(replaced, IdentityOfName(replaced));
  // The mark of replaced is dropped, so replaced survives the deletion below.
  MarkUnfinishedFile(marked, IdentityOfName(marked));  // a new mark replaces the old one
  EXPECT_EQ(UnfinishedFile(), marked);
  DeleteUnfinishedFile();
  EXPECT_FALSE(std::filesystem::exists(marked));
  EXPECT_TRUE(std::filesystem::exists(replaced));
  EXPECT_EQ(UnfinishedFile(), "");

  std::ofstream(marked) << "a new file of the same name";
  // The first deletion consumed the mark, so a new file at the same name is kept.
  DeleteUnfinishedFile();  // the mark went with the first deletion
  EXPECT_TRUE(std::filesystem::exists(marked));

  MarkUnfinishedFile(finished, IdentityOfName(finished));
  // Clearing the mark leaves nothing for the deletion to delete.
  ClearUnfinishedFile();
  DeleteUnfinishedFile();
  EXPECT_TRUE(std::filesystem::exists(finished));
  for (const std::string& path : {marked, replaced, finished}) std::filesystem::remove(path);
}

// Another file at the marked name (moved there, linked there, or a link to the marked file
// itself) is somebody else's: it stays, and so does the mark's file wherever it went.
TEST(UnfinishedFile, ANameThatNoLongerDenotesTheMarkedFileIsLeftAlone) {
  const std::filesystem::path directory = ::testing::TempDir();
  const std::string name = (directory / "unfinished-name.voc").string();
  const std::string moved = (directory / "unfinished-moved.voc").string();
  const std::string other = (directory / "unfinished-other.txt").string();
  using Replace =
      void (*)(const std::string& name, const std::string& moved, const std::string& other);
  // Each replacement leaves at the name a different file: a hard link to other, a copy made after
  // the original moved away, or a symlink to the moved original, whose own lstat identity differs
  // from the file's.
  const Replace replacements[] = {
      [](const std::string& n, const std::string&, const std::string& o) {
        std::filesystem::remove(n);
        std::filesystem::create_hard_link(o, n);
      },
      [](const std::string& n, const std::string& m, const std::string& o) {
        std::filesystem::rename(n, m);
        std::filesystem::copy_file(o, n);
      },
      [](const std::string& n, const std::string& m, const std::string&) {
        std::filesystem::rename(n, m);
        std::filesystem::create_symlink(m, n);
      },
  };
  for (Replace replace : replacements) {
    std::ofstream(name) << "the run's own";
    std::ofstream(other) << "notes";
    MarkUnfinishedFile(name, IdentityOfName(name));
    replace(name, moved, other);
    DeleteUnfinishedFile();
    // symlink_status makes a dangling or live symlink at the name count as existing, so the check
    // is that the name itself was left.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(name)));
    // The mark is cleared even when nothing was deleted.
    EXPECT_EQ(UnfinishedFile(), "");
    for (const std::string& path : {name, moved, other}) std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace machine
