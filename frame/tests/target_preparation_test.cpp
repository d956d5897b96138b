// Target preparation: an existing target is replaced by a new empty file under its own
// spelling, a symbolic link at the target's name is replaced as a name and never written
// through, a target that names the source touches nothing, and a target that cannot be
// made says why.
#include <sys/stat.h>
#include <unistd.h>

#include "frame/file_layer.h"
#include "frame/tests/file_helpers.h"
#include "tests/support/tool_fixture.h"

namespace frame {
namespace {

using testing::InodeOf;
using tool_test::InTemporaryDirectory;
using testing::MakeReadOnly;
using testing::ReadFile;
using testing::WriteFile;

class PreparingTarget : public InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    WriteFile("song.voc", "source bytes");
  }
  void TearDown() override {
    FileClose(target);
    InTemporaryDirectory::TearDown();
  }
  FileHandle target = kNoHandle;
};

// The test of any file finds a hidden target and deletes it; the test of visible files does
// not, so the hidden file is only truncated in place by the create. A second link keeps the
// old file to look at.
TEST_F(PreparingTarget, AnExistingTargetFoundByTheToolsTestIsReplacedByANewEmptyFile) {
  struct Case {
    ExistenceTest exists;
    const char* target;
    bool replaced;
  };
  for (Case c : {Case{AnyFileExists, "out.voc", true}, {VisibleFileExists, "out.voc", true},
                 {AnyFileExists, ".out.voc", true}, {VisibleFileExists, ".out.voc", false}}) {
    WriteFile(c.target, "old target");
    std::filesystem::remove("old");
    std::filesystem::create_hard_link(c.target, "old");
    target = PrepareTarget(c.exists, "SONG.VOC", c.target);
    ASSERT_NE(target, kNoHandle) << c.target;
    EXPECT_EQ(FileLength(target), 0) << c.target;
    EXPECT_EQ(InodeOf(c.target) != InodeOf("old"), c.replaced) << c.target;
    EXPECT_EQ(ReadFile("old"), c.replaced ? "old target" : "") << c.target;
    FileClose(target);
    target = kNoHandle;
  }
}

// In a shared directory a link at the target's name may point at anybody's file: the link
// goes, the run writes a new file of its own, and the link's destination stays as it was.
TEST_F(PreparingTarget, ALinkAtTheTargetsNameIsReplacedAndItsDestinationLeftAlone) {
  WriteFile("victim", "not yours");
  for (ExistenceTest exists : {AnyFileExists, VisibleFileExists}) {
    for (const char* destination : {"victim", "missing"}) {
      std::filesystem::create_symlink(destination, "out.voc");
      target = PrepareTarget(exists, "song.voc", "out.voc");
      ASSERT_NE(target, kNoHandle) << destination;
      EXPECT_TRUE(FileWrite(target, ByteBuffer{1, 2, 3}));
      FileClose(target);
      target = kNoHandle;
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("out.voc")))
          << destination;
      EXPECT_EQ(ReadFile("out.voc"), "\x01\x02\x03");
      EXPECT_EQ(ReadFile("victim"), "not yours");
      EXPECT_FALSE(exists("missing")) << destination;
      std::filesystem::remove("out.voc");
    }
  }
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

// A sticky directory of someone else's links is simulated by a directory that may not be
// written: the link cannot be removed, so nothing is created or written through it.
TEST_F(PreparingTarget, ALinkThatCannotBeRemovedStopsThePreparation) {
  if (geteuid() == 0) GTEST_SKIP() << "root may remove any link";
  WriteFile("victim", "not yours");
  std::filesystem::create_directory("shared");
  std::filesystem::create_symlink("../victim", "shared/out.voc");
  chmod("shared", 0555);
  target = PrepareTarget(AnyFileExists, "song.voc", "shared/out.voc");
  chmod("shared", 0755);
  EXPECT_EQ(target, kNoHandle);
  EXPECT_EQ(LastFailureReason(), "Permission denied");
  EXPECT_EQ(ReadFile("victim"), "not yours");
  EXPECT_TRUE(std::filesystem::is_symlink("shared/out.voc"));
}

// The reason is the one the create met, not the later open's "no such file".
TEST_F(PreparingTarget, ATargetThatCannotBeCreatedOrOpenedGivesNoHandleAndItsReason) {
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
    target = PrepareTarget(AnyFileExists, "song.voc", c.target);
    EXPECT_EQ(target, kNoHandle) << c.target;
    EXPECT_EQ(LastFailureReason(), c.reason) << c.target;
  }
  EXPECT_EQ(ReadFile("ro.voc"), "read-only target");
}

// An existing target keeps the spelling it has on disk; a new one gets the name as given.
TEST_F(PreparingTarget, ATargetIsCreatedUnderTheSpellingOfTheFileItReplaces) {
  struct Case {
    ExistenceTest exists;
    const char* existing;  // nullptr for none
    const char* target;
    std::vector<std::string> after;
  };
  for (const Case& c : {Case{AnyFileExists, "keep.voc", "KEEP.VOC", {"keep.voc"}},
                        {VisibleFileExists, "Keep.Voc", "KEEP.VOC", {"Keep.Voc"}},
                        {AnyFileExists, "keep.voc", "SUB/KEEP.VOC", {"keep.voc"}},
                        {VisibleFileExists, "keep.voc", "sub\\Keep.voc", {"keep.voc"}},
                        {AnyFileExists, nullptr, "SUB/NEW.VOC", {"NEW.VOC"}},
                        {VisibleFileExists, nullptr, "sub/New.voc", {"New.voc"}}}) {
    std::filesystem::remove_all("sub");
    std::filesystem::create_directory("sub");
    if (c.existing) WriteFile(std::string("sub/") + c.existing, "old target");
    target = PrepareTarget(c.exists, "song.voc", c.target);
    ASSERT_NE(target, kNoHandle) << c.target;
    EXPECT_EQ(FileLength(target), 0) << c.target;
    EXPECT_EQ(tool_test::Listing("sub"), c.after) << c.target;
    FileClose(target);
    target = kNoHandle;
  }
}

TEST_F(PreparingTarget, ATargetThatIsTheSourceUnderAnotherNameTouchesNothing) {
  std::filesystem::create_symlink("song.voc", "link.voc");
  for (ExistenceTest exists : {AnyFileExists, VisibleFileExists}) {
    for (const char* name : {"SONG.VOC", "./Song.voc", "link.voc"}) {
      target = PrepareTarget(exists, "song.voc", name);
      EXPECT_EQ(target, kNoHandle) << name;
      EXPECT_EQ(ReadFile("song.voc"), "source bytes") << name;
    }
  }
}

}  // namespace
}  // namespace frame
