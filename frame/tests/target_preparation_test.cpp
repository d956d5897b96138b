// Target preparation: an existing target is replaced by a new empty file under its own
// spelling, the source is opened for reading only, a target that names the source touches
// nothing, and a target that cannot be made says why.
#include <sys/stat.h>
#include <unistd.h>

#include "frame/file_layer.h"
#include "frame/tests/temp_directory.h"
#include "tests/support/tool_fixture.h"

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

// While it lives, file permissions bind the test as they bind an ordinary user, also when
// the tests run as root (who may write into any directory).
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() : wasRoot_(geteuid() == 0) {
    if (wasRoot_) {
      EXPECT_EQ(seteuid(kNobody), 0);
    }
  }
  ~AsOrdinaryUser() {
    if (wasRoot_) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  static constexpr uid_t kNobody = 65534;
  bool wasRoot_;
};

// The reason is the one the create met, not the later open's "no such file".
TEST_F(PreparingTarget, ATargetThatCannotBeCreatedOrOpenedGivesNoTargetHandleAndTheReason) {
  WriteFile("ro.voc", "read-only target");
  MakeReadOnly("ro.voc");
  std::filesystem::create_directory("locked");
  chmod("locked", 0555);
  chmod(directory.root().c_str(), 0755);
  struct Case {
    const char* target;
    const char* reason;
  };
  for (Case c : {Case{"nodir/out.voc", "No such file or directory"},
                 {"ro.voc", "access denied: the file is read-only"},
                 {"locked/out.voc", "Permission denied"}}) {
    AsOrdinaryUser ordinary;
    files = PrepareTarget(Tool::kDawdle, "song.voc", c.target);
    EXPECT_EQ(files.target, kNoHandle) << c.target;
    EXPECT_EQ(files.targetFailure, c.reason) << c.target;
    EXPECT_NE(files.source, kNoHandle) << c.target;
    FileClose(files.source);
    files = {};
  }
  EXPECT_EQ(ReadFile("ro.voc"), "read-only target");
}

// An existing target keeps the spelling it has on disk; a new one gets the name as given.
TEST_F(PreparingTarget, ATargetIsCreatedUnderTheSpellingOfTheFileItReplaces) {
  struct Case {
    Tool tool;
    const char* existing;  // nullptr for none
    const char* target;
    std::vector<std::string> after;
  };
  for (const Case& c : {Case{Tool::kDawdle, "keep.voc", "KEEP.VOC", {"keep.voc"}},
                        {Tool::kReprise, "Keep.Voc", "KEEP.VOC", {"Keep.Voc"}},
                        {Tool::kDawdle, "keep.voc", "SUB/KEEP.VOC", {"keep.voc"}},
                        {Tool::kReprise, "keep.voc", "sub\\Keep.voc", {"keep.voc"}},
                        {Tool::kDawdle, nullptr, "SUB/NEW.VOC", {"NEW.VOC"}},
                        {Tool::kReprise, nullptr, "sub/New.voc", {"New.voc"}}}) {
    std::filesystem::remove_all("sub");
    std::filesystem::create_directory("sub");
    if (c.existing) WriteFile(std::string("sub/") + c.existing, "old target");
    files = PrepareTarget(c.tool, "song.voc", c.target);
    ASSERT_NE(files.target, kNoHandle) << c.target;
    EXPECT_EQ(FileLength(files.target), 0) << c.target;
    EXPECT_EQ(tool_test::Listing("sub"), c.after) << c.target;
    FileClose(files.source);
    FileClose(files.target);
    files = {};
  }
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
