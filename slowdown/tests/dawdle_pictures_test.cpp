// DAWDLE's screens in the README's pictures, taken from whole runs on the bundled sample:
// they must equal the golden files that scripts/screen-pictures draws the pictures from.
#include <gtest/gtest.h>

#include "screen/file_name_form.h"
#include "screen/tests/screen_test_support.h"
#include "slowdown/dawdle.h"
#include "slowdown/dawdle_layout.h"
#include "tests/support/picture_run.h"

namespace slowdown {
namespace {

using screen::testing::ExpectGoldenSnapshot;

using DawdlePicture = tool_test::PictureRun;

// Started without names: both typed into the form, which waits for the Enter that accepts
// the target.
TEST_F(DawdlePicture, TheFileNameFormWithBothNamesTyped) {
  m.input.addText("samples/speech.voc\rbuild/slow.voc");
  takeOnceShown(kDawdleLayout, screen::kTargetPrompt.place.row, "BUILD/SLOW.VOC", "\r");
  ASSERT_EQ(RunDawdle(m.machine, {}).exitStatus, 0);
  ExpectGoldenSnapshot(shot, "pictures/dawdle_form");
}

// The README's first command, finished: the sample's rate, length and bytes read stand
// while the closing tune plays.
TEST_F(DawdlePicture, TheWindowsAfterARunOfTheSample) {
  takeAtClosingTune();
  ASSERT_EQ(RunDawdle(m.machine, {"samples/SPEECH.VOC", "build/SLOW.VOC"}).exitStatus, 0);
  ExpectGoldenSnapshot(shot, "pictures/dawdle_run");
}

}  // namespace
}  // namespace slowdown
