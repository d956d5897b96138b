// The opening animation: a clock that photographs the screen whenever the kit waits for a
// tick shows each growing box, and how many ticks the opening took.
#include <gtest/gtest.h>

#include <vector>

#include "screen/kit/tests/kit_test_support.h"

namespace screen {
namespace {

// A virtual clock that keeps a copy of the screen every time something sleeps on it.
class SnapshotClock : public machine::Clock {
 public:
  explicit SnapshotClock(const machine::VideoMemory& video) : video_(video) {}
  std::uint32_t ticks() override { return now_; }
  void sleepUntilNextTick() override {
    snapshots.push_back(video_);
    ++now_;
  }
  std::chrono::microseconds timeToNextTick() override {
    ++now_;
    return std::chrono::microseconds(0);
  }
  std::vector<machine::VideoMemory> snapshots;

 private:
  const machine::VideoMemory& video_;
  std::uint32_t now_ = 0;
};

struct Box {
  int left, top, right, bottom;  // 1-based, as the layout is written
};

// The screen as it should look: the old screen with a blank double-line box over it.
machine::VideoMemory WithBox(machine::VideoMemory screen, const Box& box, std::uint8_t attribute) {
  for (int row = box.top; row <= box.bottom; ++row) {
    for (int column = box.left; column <= box.right; ++column) {
      const bool top = row == box.top, bottom = row == box.bottom;
      const bool left = column == box.left, right = column == box.right;
      std::uint8_t glyph = ' ';
      if (top || bottom) glyph = 0xCD;
      if (left || right) glyph = 0xBA;
      if (top && left) glyph = 0xC9;
      if (top && right) glyph = 0xBB;
      if (bottom && left) glyph = 0xC8;
      if (bottom && right) glyph = 0xBC;
      screen.at(column - 1, row - 1) = {glyph, attribute};
    }
  }
  return screen;
}

bool SameCells(const machine::VideoMemory& a, const machine::VideoMemory& b) {
  for (int row = 0; row < machine::VideoMemory::kRows; ++row) {
    for (int column = 0; column < machine::VideoMemory::kColumns; ++column) {
      if (!(a.at(column, row) == b.at(column, row))) return false;
    }
  }
  return true;
}

class OpeningAnimationTest : public ::testing::Test {
 protected:
  machine::MemoryMachine m;
  SnapshotClock clock{m.video};
  machine::Machine machine{m.video, m.keyboard, clock, m.speaker, m.console};
  WindowKit kit{machine};
  SaveArea save;
};

TEST_F(OpeningAnimationTest, WideWindowsGrowInSixBoxesOneTickApart) {
  struct Case {
    int bottom;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases = {
      {21,
       {{28, 13, 38, 17},
        {23, 11, 43, 19},
        {18, 9, 48, 21},
        {13, 8, 53, 21},
        {8, 8, 58, 21},
        {8, 8, 58, 21}}},
      {22,
       {{28, 13, 38, 17},
        {23, 11, 43, 19},
        {18, 9, 48, 21},
        {13, 8, 53, 22},
        {8, 8, 58, 22},
        {8, 8, 58, 22}}},
  };
  for (const Case& c : cases) {
    m.fillScreenWithPattern();
    const machine::VideoMemory before = m.video;
    clock.snapshots.clear();
    const std::uint32_t start = clock.ticks();
    kit.InitScreen(4);
    ASSERT_EQ(kit.OpenWindow(8, 8, 58, std::int16_t(c.bottom), 0xB2, 0x1F, "", save, 1), 1);
    ASSERT_EQ(clock.snapshots.size(), c.boxes.size()) << "bottom " << c.bottom;
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      EXPECT_TRUE(SameCells(clock.snapshots[i], WithBox(before, c.boxes[i], 0x1F)))
          << "box " << i + 1 << " of the window down to row " << c.bottom;
    }
    EXPECT_EQ(clock.ticks() - start, c.boxes.size()) << "one tick for each box";
    EXPECT_EQ(testing::CellAt(m, 59, 12).attribute, 0x08);  // the window itself has its shadow
  }
}

TEST_F(OpeningAnimationTest, AWindowWithoutTheAnimationBitOpensWithoutWaiting) {
  EXPECT_EQ(kit.OpenWindow(4, 4, 33, 8, 0x31, 0x1F, "", save, 1), 1);
  EXPECT_TRUE(clock.snapshots.empty());
  EXPECT_EQ(clock.ticks(), 0u);
}

}  // namespace
}  // namespace screen
