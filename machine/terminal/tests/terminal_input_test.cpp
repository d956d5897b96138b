// The terminal input on a pipe, as when a script feeds standard input: keys typed ahead all
// arrive in order, the end of the input makes the source exhausted only once everything is
// decoded, a lone ESC becomes a key after its short wait, idle wakes when bytes arrive, and
// input that never ends is read only as far as the keyboard buffer has room.
#include "machine/terminal/terminal_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "machine/terminal/wait.h"

namespace machine {
namespace {

using namespace std::chrono_literals;

class CountingHook : public PollHook {
 public:
  void onPoll() override { ++polls; }
  void beforeWait() override { ++waits; }
  bool keysWait() const override { return screenHidden; }
  int polls = 0;
  int waits = 0;
  bool screenHidden = false;
};

class PipeInputFixture : public ::testing::Test {
 protected:
  PipeInputFixture() {
    if (pipe(ends_) != 0) throw std::runtime_error("no pipe");
    input_ = std::make_unique<TerminalInput>(ends_[0], KeyDecoder(), hook_, false);
  }
  ~PipeInputFixture() override {
    closeWriter();
    close(ends_[0]);
  }
  void write(const std::string& bytes) {
    ASSERT_EQ(::write(ends_[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  void closeWriter() {
    if (ends_[1] >= 0) close(ends_[1]);
    ends_[1] = -1;
  }
  // What one idle and collection deliver, the way Keyboard::idle asks for it.
  std::vector<KeyCode> idleAndCollect(std::chrono::microseconds limit) {
    input_->idle(limit);
    input_->collect(keys_, mouse_);
    std::vector<KeyCode> keys(keys_.begin(), keys_.end());
    keys_.clear();
    return keys;
  }

  int ends_[2] = {-1, -1};
  CountingHook hook_;
  std::unique_ptr<TerminalInput> input_;
  std::deque<KeyCode> keys_;
  std::deque<MouseEvent> mouse_;
};

TEST_F(PipeInputFixture, ScriptUpToItsEndIsDecodedBeforeTheInputCountsAsExhausted) {
  write("\r25\x1b[A\x1b");
  EXPECT_EQ(idleAndCollect(0us),
            (std::vector<KeyCode>{key::kEnter, CharKey('2'), CharKey('5'), key::kUp}));
  EXPECT_FALSE(input_->exhausted());
  closeWriter();
  EXPECT_EQ(idleAndCollect(0us), std::vector<KeyCode>{key::kEscape});
  EXPECT_TRUE(input_->exhausted());
  EXPECT_TRUE(idleAndCollect(0us).empty());
}

TEST_F(PipeInputFixture, KeysTypedAheadAreAllKeptInOrder) {
  std::string typed;
  for (int i = 0; i < 20000; ++i) typed += char('a' + i % 26);
  std::thread writer([&] {
    write(typed);
    closeWriter();
  });
  std::vector<KeyCode> received;
  while (!input_->exhausted()) {
    auto keys = idleAndCollect(100ms);
    received.insert(received.end(), keys.begin(), keys.end());
  }
  writer.join();
  ASSERT_EQ(received.size(), typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) ASSERT_EQ(received[i], CharKey(typed[i])) << i;
}

TEST_F(PipeInputFixture, LoneEscapeArrivesAfterOneIdleThatWaitsForIt) {
  write("\x1b");
  EXPECT_TRUE(idleAndCollect(0us).empty());
  EXPECT_EQ(idleAndCollect(10s), std::vector<KeyCode>{key::kEscape});
}

TEST_F(PipeInputFixture, IdleEndsWhenInputArrives) {
  auto started = std::chrono::steady_clock::now();
  std::thread writer([&] {
    std::this_thread::sleep_for(20ms);
    write("y");
  });
  EXPECT_EQ(idleAndCollect(30s), std::vector<KeyCode>{CharKey('y')});
  writer.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST_F(PipeInputFixture, InputThatNeverEndsIsReadOnlyAsFarAsTheBufferHasRoom) {
  std::string flood(60000, '\0');
  write(flood);
  input_->collect(keys_, mouse_);
  EXPECT_EQ(keys_.size(), kKeyBufferCapacity);
  keys_.erase(keys_.begin(), keys_.begin() + 5);
  input_->lookAgain();
  input_->collect(keys_, mouse_);
  EXPECT_EQ(keys_.size(), kKeyBufferCapacity);
  EXPECT_TRUE(WaitReadable(ends_[0], 0us));  // the rest is still in the pipe
}

TEST_F(PipeInputFixture, SequenceParametersThatNeverEndAreNotHeldWithoutLimit) {
  write("\x1b[" + std::string(40, '1'));
  Keyboard keyboard(*input_);
  std::vector<KeyCode> keys;
  while (auto key = keyboard.takeKey()) keys.push_back(*key);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), key::kEscape);
}

// The keyboard of a run: it looks at the input only every 16384 polls and the input reads
// at most once a millisecond, yet a lone ESC typed ahead is the first poll's key, however
// short the run, and one typed just after a look is found once the run looks afresh.
TEST_F(PipeInputFixture, AKeyboardCheckFindsALoneEscapeAtItsFirstPoll) {
  Keyboard keyboard(*input_, 16384);
  write("\x1b");
  EXPECT_TRUE(keyboard.keyWaiting());
  EXPECT_EQ(keyboard.takeKey(), key::kEscape);
  EXPECT_FALSE(keyboard.keyWaiting());
  write("\x1b");
  keyboard.lookAtNextPoll();
  EXPECT_TRUE(keyboard.keyWaiting());
  EXPECT_EQ(keyboard.takeKey(), key::kEscape);
}

TEST_F(PipeInputFixture, PollsAndWaitsReachTheHook) {
  Keyboard keyboard(*input_);
  write("k");
  keyboard.idle(0us);
  EXPECT_EQ(hook_.waits, 1);
  EXPECT_EQ(hook_.polls, 1);
  EXPECT_EQ(keyboard.takeKey(), CharKey('k'));
}

// While the screen shows the size it needs, mouse reports are dropped and keys wait, as many
// as the keyboard buffer holds, the rest unread; a wait then does not wake for the unread
// bytes; once the screen shows again the kept keys come first, in order, and the rest
// follows.
TEST_F(PipeInputFixture, KeysWaitWhileTheScreenCannotBeSeen) {
  hook_.screenHidden = true;
  std::string typed;
  for (char key = 'a'; key < 'a' + 20; ++key) typed += key;
  write("\x1b[<0;5;3M");
  EXPECT_EQ(idleAndCollect(0us), std::vector<KeyCode>{});
  write(typed);
  EXPECT_EQ(idleAndCollect(0us), std::vector<KeyCode>{});
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(idleAndCollect(50ms), std::vector<KeyCode>{});
  EXPECT_GE(std::chrono::steady_clock::now() - started, 40ms);
  EXPECT_FALSE(input_->exhausted());
  hook_.screenHidden = false;
  input_->lookAgain();
  std::vector<KeyCode> keys = idleAndCollect(0us);
  keys_.clear();
  std::vector<KeyCode> rest = idleAndCollect(0us);
  keys.insert(keys.end(), rest.begin(), rest.end());
  std::vector<KeyCode> expected;
  for (char key : typed) expected.push_back(CharKey(key));
  EXPECT_EQ(keys, expected);
  EXPECT_TRUE(mouse_.empty());
}

}  // namespace
}  // namespace machine
