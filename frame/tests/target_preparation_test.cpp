// Target preparation: an existing target is replaced by a new empty file, the source is
// opened for reading only, and a target that names the source touches nothing.
#include "frame/file_layer.h"
#include "frame/tests/temp_directory.h"

namespace frame {
namespace {

using testing::InodeOf;
using testing::InTempDirectory;
using testing::MakeReadOnly;
using testing::ReadFile;
using testing::WriteFile;

class PreparingTarget : public InTempDirectory {
 protected:
  void SetUp() override {
    InTempDirectory::SetUp();
    WriteFile("song.voc", "source bytes");
  }
  void TearDown() override {
    FileClose(files.source);
    FileClose(files.target);
    InTempDirectory::TearDown();
  }
  PreparedFiles files;
};

// DAWDLE's test finds a hidden target and deletes it; REPRISE's does not, so the hidden file
// is only truncated in place by the create. A second link keeps the old file to look at.
TEST_F(PreparingTarget, AnExistingTargetFoundByTheToolsTestIsReplacedByANewEmptyFile) {
  struct Case {
    Tool tool;
    const char* target;
    bool replaced;
  };
  for (Case c : {Case{Tool::kDawdle, "out.voc", true}, {Tool::kReprise, "out.voc", true},
                 {Tool::kDawdle, ".out.voc", true}, {Tool::kReprise, ".out.voc", false}}) {
    WriteFile(c.target, "old target");
    std::filesystem::remove("old");
    std::filesystem::create_hard_link(c.target, "old");
    files = PrepareTarget(c.tool, "SONG.VOC", c.target);
    ASSERT_NE(files.target, kNoHandle) << c.target;
    ASSERT_NE(files.source, kNoHandle) << c.target;
    EXPECT_EQ(FileLength(files.target), 0) << c.target;
    EXPECT_EQ(InodeOf(c.target) != InodeOf("old"), c.replaced) << c.target;
    EXPECT_EQ(ReadFile("old"), c.replaced ? "old target" : "") << c.target;
    FileClose(files.source);
    FileClose(files.target);
    files = {};
  }
}

TEST_F(PreparingTarget, TheSourceIsOpenedForReadingOnly) {
  files = PrepareTarget(Tool::kDawdle, "song.voc", "OUT.VOC");
  EXPECT_TRUE(testing::Exists("OUT.VOC"));
  ByteBuffer buffer(6);
  EXPECT_EQ(FileRead(files.source, buffer), 6);
  EXPECT_FALSE(FileWrite(files.source, buffer));
  EXPECT_TRUE(FileWrite(files.target, buffer));
  EXPECT_EQ(ReadFile("song.voc"), "source bytes");
}

TEST_F(PreparingTarget, ATargetThatCannotBeCreatedOrOpenedGivesNoTargetHandle) {
  WriteFile("ro.voc", "read-only target");
  MakeReadOnly("ro.voc");
  for (const char* target : {"nodir/out.voc", "ro.voc"}) {
    files = PrepareTarget(Tool::kDawdle, "song.voc", target);
    EXPECT_EQ(files.target, kNoHandle) << target;
    EXPECT_NE(files.source, kNoHandle) << target;
    FileClose(files.source);
    files = {};
  }
  EXPECT_EQ(ReadFile("ro.voc"), "read-only target");
}

TEST_F(PreparingTarget, ATargetThatIsTheSourceUnderAnotherNameTouchesNothing) {
  std::filesystem::create_symlink("song.voc", "link.voc");
  for (Tool tool : {Tool::kDawdle, Tool::kReprise}) {
    for (const char* target : {"SONG.VOC", "./Song.voc", "link.voc"}) {
      files = PrepareTarget(tool, "song.voc", target);
      EXPECT_EQ(files.target, kNoHandle) << target;
      EXPECT_EQ(files.source, kNoHandle) << target;
      EXPECT_EQ(ReadFile("song.voc"), "source bytes") << target;
    }
  }
}

}  // namespace
}  // namespace frame
