// REPRISE's screen in the README's pictures, taken from a whole run on the bundled sample:
// it must equal the golden files that scripts/screen-pictures draws the picture from.
#include <gtest/gtest.h>

#include "delay/reprise.h"
#include "delay/reprise_layout.h"
#include "machine/memory/memory_machine.h"
#include "screen/tests/screen_test_support.h"
#include "tests/support/picture_run.h"

namespace delay {
namespace {

using screen::testing::ExpectGoldenSnapshot;

using ReprisePicture = tool_test::PictureRun;

// Both names accepted, the delay typed into its field, which waits for the Enter that
// accepts it; the mixture follows.
TEST_F(ReprisePicture, TheDelayFieldWithTheDelayTyped) {
  m.input.addKeys({machine::key::kEnter, machine::key::kEnter});
  m.input.addText("225");
  takeOnceShown(kRepriseLayout, kDelayLabel.place.row, "225", "\r30\r");
  ASSERT_EQ(RunReprise(m.machine, {"samples/SPEECH.VOC", "build/ECHO.VOC"}).exitStatus, 0);
  ExpectGoldenSnapshot(shot, "pictures/reprise_delay");
}

}  // namespace
}  // namespace delay
