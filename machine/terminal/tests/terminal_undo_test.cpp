// The undo steps on a pseudo-terminal: the steps write to its terminal side and the test
// reads what arrives on the other side. Output processing shows when the modes were put
// back: with the changed modes (no output processing) a newline arrives as "\n", with the
// saved ones as "\r\n". Both the normal undo and the emergency restore must undo the
// steps last first, the emergency one with the bytes in place of the normal undo, and
// neither may undo a step twice.
#include "machine/terminal/terminal_undo.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "machine/terminal/emergency_restore.h"

namespace machine {
namespace {

enum class Way { kNormal, kEmergency };

class TerminalUndoTest : public ::testing::TestWithParam<Way> {
 protected:
  TerminalUndoTest() {
    if (openpty(&other_, &terminal_, nullptr, nullptr, nullptr) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    tcgetattr(terminal_, &saved_);
    changeModes();
  }
  ~TerminalUndoTest() override {
    DisarmEmergencyRestore();
    close(terminal_);
    close(other_);
  }

  void changeModes() {
    termios changed = saved_;
    changed.c_oflag &= ~OPOST;
    tcsetattr(terminal_, TCSANOW, &changed);
  }
  UndoStep bytesStep(std::string bytes) { return {.fd = terminal_, .bytes = std::move(bytes)}; }
  UndoStep modesStep() { return {.modesFd = terminal_, .modes = saved_}; }
  bool modesAreSaved() {
    termios now;
    tcgetattr(terminal_, &now);
    return now.c_oflag == saved_.c_oflag;
  }
  // Steps registered and undone before, with the modes changed again since.
  void undoEarlierSteps() {
    steps_.push(modesStep());
    steps_.push(bytesStep("before\n"));
    steps_.undoAll();
    EXPECT_EQ(arrived(), "before\n");
    changeModes();
  }
  void undo(Way way) {
    if (way == Way::kNormal) {
      steps_.undoAll();
    } else {
      EmergencyRestore();
    }
  }
  // Everything that arrived, waiting a little for the first bytes and for more after each.
  std::string arrived() {
    std::string bytes;
    pollfd ready{other_, POLLIN, 0};
    char chunk[256];
    while (poll(&ready, 1, 200) == 1) {
      ssize_t length = read(other_, chunk, sizeof chunk);
      if (length <= 0) break;
      bytes.append(chunk, std::size_t(length));
    }
    return bytes;
  }

  int other_ = -1;
  int terminal_ = -1;
  termios saved_{};
  TerminalUndo steps_;
};

TEST_P(TerminalUndoTest, StepsAreUndoneLastFirstWithTheModesInTheirPlace) {
  UndoStep library = bytesStep("library\n");
  library.normalUndo = [this] { ASSERT_EQ(::write(terminal_, "own\n", 4), 4); };
  steps_.push(bytesStep("first\n"));
  steps_.push(modesStep());
  steps_.push(library);
  steps_.push(bytesStep("last\n"));

  undo(GetParam());

  std::string middle = GetParam() == Way::kNormal ? "own\n" : "library\n";
  EXPECT_EQ(arrived(), "last\n" + middle + "first\r\n");
  EXPECT_TRUE(modesAreSaved());
}

TEST_P(TerminalUndoTest, OnlyStepsRegisteredSinceTheLastUndoAreUndone) {
  undoEarlierSteps();
  steps_.push(bytesStep("again\n"));

  undo(GetParam());

  EXPECT_EQ(arrived(), "again\n");
  EXPECT_FALSE(modesAreSaved());
}

INSTANTIATE_TEST_SUITE_P(BothWays, TerminalUndoTest,
                         ::testing::Values(Way::kNormal, Way::kEmergency));

TEST_F(TerminalUndoTest, AfterTheNormalUndoTheEmergencyRestoreDoesNothing) {
  undoEarlierSteps();

  EmergencyRestore();

  EXPECT_EQ(arrived(), "");
  EXPECT_FALSE(modesAreSaved());
}

TEST_F(TerminalUndoTest, TheEmergencyRestoreKeepsWhatFitsItsRoom) {
  std::string tooLong(kEmergencyBytes + 1, 'x');
  steps_.push(bytesStep(tooLong));
  steps_.push(bytesStep("cut off"));

  EmergencyRestore();

  EXPECT_EQ(arrived(), tooLong.substr(0, kEmergencyBytes));
}

}  // namespace
}  // namespace machine
