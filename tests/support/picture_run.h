// Whole runs whose screens become the README's pictures (scripts/screen-pictures draws
// them from the golden files): a working directory laid out as the README's commands find
// it, a blank screen, and the moments at which the screen is taken as it stands: a keyboard
// check once a row of the main window shows a text, and the closing tune's first tick, when
// the windows still show the run's last values.
#pragma once

#include <filesystem>
#include <string>

#include "machine/memory/memory_machine.h"
#include "screen/kit/tests/kit_test_support.h"
#include "screen/tool_layout.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tool_fixture.h"

namespace tool_test {

class PictureRun : public InTemporaryDirectory {
 protected:
  // The bundled sample in samples/ and an empty build/, as in the source tree.
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    std::filesystem::create_directory("samples");
    std::filesystem::create_directory("build");
    std::filesystem::copy_file(std::string(VOC_SAMPLES_DIR) + "/SPEECH.VOC", "samples/SPEECH.VOC");
  }

  // Takes the screen into `shot` at the first keyboard check at which the main window's
  // interior row `row` shows `text`, and types `then` from that check on.
  void takeOnceShown(const screen::ToolLayout& layout, int row, const std::string& text,
                     const std::string& then) {
    m.input.onPoll = [this, &layout, row, text, then] {
      if (!shot.characters.empty()) return;
      if (InteriorRow(m, layout, row).find(text) == std::string::npos) return;
      shot = screen::testing::TakeSnapshot(m);
      m.input.addText(then);
    };
  }

  // Takes the screen into `shot` at the first tick at which the speaker sounds: the closing
  // tune's, which plays before the windows close.
  void takeAtClosingTune() {
    LookAtClosingTune(m, [this] { shot = screen::testing::TakeSnapshot(m); });
  }

  machine::MemoryMachine m;
  screen::testing::Snapshot shot;
};

}  // namespace tool_test
