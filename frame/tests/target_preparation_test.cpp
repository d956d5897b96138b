// Target preparation and the target's ownership: an existing regular target is replaced by a
// new empty file under its own spelling, a symbolic link at the target's name is replaced as
// a name and never written through, special files and targets the user may not replace are
// refused with everything left as it was, a target that names the source touches nothing,
// and the run's file is removed only while its name still denotes it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "frame/fault_injection.h"
#include "frame/target_file.h"
#include "frame/tests/file_helpers.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/tool_fixture.h"

namespace frame {
namespace {

using testing::InodeOf;
using testing::MakeReadOnly;
using testing::ReadFile;
using testing::WriteFile;
using tool_test::AsOrdinaryUser;
using tool_test::InTemporaryDirectory;
using tool_test::Listing;

class PreparingTarget : public InTemporaryDirectory {
 protected:
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    WriteFile("song.voc", "source bytes");
  }
  TargetFile target;
};

// A second link keeps the old file to look at; hidden targets are replaced too.
TEST_F(PreparingTarget, AnExistingTargetIsReplacedByANewEmptyFileOfTheRunsOwn) {
  for (const char* name : {"out.voc", ".out.voc"}) {
    WriteFile(name, "old target");
    std::filesystem::remove("old");
    std::filesystem::create_hard_link(name, "old");
    target = PrepareTarget("SONG.VOC", name);
    ASSERT_TRUE(target) << name;
    EXPECT_EQ(FileLength(target.handle()), 0) << name;
    EXPECT_NE(InodeOf(name), InodeOf("old")) << name;
    EXPECT_EQ(ReadFile("old"), "old target") << name;
    EXPECT_EQ(target.name(), TargetName::kOwn) << name;
    EXPECT_TRUE(target.keep());
    std::filesystem::remove(name);
  }
  EXPECT_EQ(Listing("."), (std::vector<std::string>{"old", "song.voc"}));
}

// In a shared directory a link at the target's name may point at anybody's file: the link
// goes, the run writes a new file of its own, and the link's destination stays as it was.
TEST_F(PreparingTarget, ALinkAtTheTargetsNameIsReplacedAndItsDestinationLeftAlone) {
  WriteFile("victim", "not yours");
  for (const char* destination : {"victim", "missing"}) {
    std::filesystem::create_symlink(destination, "out.voc");
    target = PrepareTarget("song.voc", "out.voc");
    ASSERT_TRUE(target) << destination;
    EXPECT_TRUE(FileWrite(target.handle(), ByteBuffer{1, 2, 3}));
    EXPECT_TRUE(target.keep());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("out.voc")))
        << destination;
    EXPECT_EQ(ReadFile("out.voc"), "\x01\x02\x03");
    EXPECT_EQ(ReadFile("victim"), "not yours");
    EXPECT_FALSE(std::filesystem::exists("missing")) << destination;
    std::filesystem::remove("out.voc");
  }
}

void MakeSocket(const char* path) {
  int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path);
  EXPECT_EQ(bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(descriptor);
}

// Only regular files are replaced: a pipe, a device, a socket, a directory, or a link to
// any of them, stays exactly where and what it is.
TEST_F(PreparingTarget, SpecialFilesAndLinksToThemAreRefusedAndLeftInPlace) {
  ASSERT_EQ(mkfifo("fifo.voc", 0644), 0);
  MakeSocket("socket.voc");
  std::filesystem::create_directory("dir.voc");
  std::filesystem::create_symlink("/dev/null", "null.voc");
  std::filesystem::create_symlink("dir.voc", "dirlink.voc");
  std::filesystem::create_symlink("fifo.voc", "fifolink.voc");
  const std::vector<std::string> before = Listing(".");
  for (const char* name :
       {"fifo.voc", "socket.voc", "dir.voc", "null.voc", "dirlink.voc", "fifolink.voc"}) {
    target = PrepareTarget("song.voc", name);
    EXPECT_FALSE(target) << name;
    EXPECT_EQ(LastFailureReason(), "not a regular file") << name;
  }
  EXPECT_EQ(Listing("."), before);
  EXPECT_TRUE(std::filesystem::is_fifo("fifo.voc"));
  EXPECT_TRUE(std::filesystem::is_symlink("null.voc"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A target the user may write but not replace (in a directory the user may not change, or
// another user's file in a sticky directory) is refused before anything is written; so is
// a link there. Root runs these as the user nobody; without root the sticky case has no
// other user's file to try.
TEST_F(PreparingTarget, ATargetTheUserMayNotReplaceIsRefusedWithItsBytesIntact) {
  chmod(directory.root().c_str(), 0755);
  std::filesystem::create_directory("locked");
  std::filesystem::create_directory("sticky");
  WriteFile("locked/out.voc", "writable by all");
  WriteFile("sticky/out.voc", "somebody else's");
  WriteFile("victim", "not yours");
  std::filesystem::create_symlink("../victim", "locked/link.voc");
  chmod("locked/out.voc", 0666);
  chmod("sticky/out.voc", 0666);
  chmod("locked", 0555);
  chmod("sticky", 01777);
  std::vector<const char*> names = {"locked/out.voc", "locked/link.voc"};
  if (geteuid() == 0) names.push_back("sticky/out.voc");
  for (const char* name : names) {
    AsOrdinaryUser ordinary;
    target = PrepareTarget("song.voc", name);
    EXPECT_FALSE(target) << name;
    EXPECT_NE(LastFailureReason(), "") << name;
  }
  chmod("locked", 0755);
  EXPECT_EQ(ReadFile("locked/out.voc"), "writable by all");
  EXPECT_EQ(ReadFile("sticky/out.voc"), "somebody else's");
  EXPECT_TRUE(std::filesystem::is_symlink("locked/link.voc"));
  EXPECT_EQ(ReadFile("victim"), "not yours");
  EXPECT_EQ(Listing("locked"), (std::vector<std::string>{"link.voc", "out.voc"}));
  EXPECT_EQ(Listing("sticky"), std::vector<std::string>{"out.voc"});
}

TEST_F(PreparingTarget, ATargetThatCannotBeMadeGivesItsReason) {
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
                 {"locked/out.voc", "Permission denied"},
                 {"*.voc", "bad file name"}}) {
    AsOrdinaryUser ordinary;
    target = PrepareTarget("song.voc", c.target);
    EXPECT_FALSE(target) << c.target;
    EXPECT_EQ(LastFailureReason(), c.reason) << c.target;
  }
  EXPECT_EQ(ReadFile("ro.voc"), "read-only target");
}

// Whichever step of the preparation fails (the open-file limit reached, a full directory),
// the old target is still there with its bytes, and nothing else is left behind.
TEST_F(PreparingTarget, AFailureAtAnyStepLeavesTheOldTargetAsItWas) {
  WriteFile("out.voc", "old target");
  const std::vector<std::string> before = Listing(".");
  ScheduleFileFault(0, 0);
  target = PrepareTarget("song.voc", "out.voc");
  const std::uint64_t steps = FileOperationsSoFar();
  ClearFileFault();
  target.discard();
  WriteFile("out.voc", "old target");
  for (std::uint64_t k = 1; k <= steps; ++k) {
    ScheduleFileFault(k, EMFILE);
    target = PrepareTarget("song.voc", "out.voc");
    ClearFileFault();
    if (target) {  // a failed comparison with the source only finds them different
      target.discard();
      WriteFile("out.voc", "old target");
      continue;
    }
    EXPECT_EQ(ReadFile("out.voc"), "old target") << "step " << k;
    EXPECT_EQ(Listing("."), before) << "step " << k;
  }
}

// An existing target keeps the spelling it has on disk; a new one gets the name as given.
TEST_F(PreparingTarget, ATargetIsCreatedUnderTheSpellingOfTheFileItReplaces) {
  struct Case {
    const char* existing;  // nullptr for none
    const char* target;
    std::vector<std::string> after;
  };
  for (const Case& c : {Case{"keep.voc", "KEEP.VOC", {"keep.voc"}},
                        {"Keep.Voc", "KEEP.VOC", {"Keep.Voc"}},
                        {"keep.voc", "SUB/KEEP.VOC", {"keep.voc"}},
                        {"keep.voc", "sub\\Keep.voc", {"keep.voc"}},
                        {nullptr, "SUB/NEW.VOC", {"NEW.VOC"}},
                        {nullptr, "sub/New.voc", {"New.voc"}}}) {
    std::filesystem::remove_all("sub");
    std::filesystem::create_directory("sub");
    if (c.existing) WriteFile(std::string("sub/") + c.existing, "old target");
    target = PrepareTarget("song.voc", c.target);
    ASSERT_TRUE(target) << c.target;
    EXPECT_EQ(FileLength(target.handle()), 0) << c.target;
    EXPECT_EQ(Listing("sub"), c.after) << c.target;
    EXPECT_TRUE(target.keep());
  }
}

TEST_F(PreparingTarget, ATargetThatIsTheSourceUnderAnotherNameTouchesNothing) {
  std::filesystem::create_symlink("song.voc", "link.voc");
  for (const char* name : {"SONG.VOC", "./Song.voc", "link.voc"}) {
    target = PrepareTarget("song.voc", name);
    EXPECT_FALSE(target) << name;
    EXPECT_EQ(ReadFile("song.voc"), "source bytes") << name;
  }
}

// What can happen to the name while the run writes: another file moved or linked there, a
// link to the run's file, the file removed. The run's file is removed only from its own
// name; every other file stays, whether the run ends by remove() or by its owner going.
TEST_F(PreparingTarget, TheRunsFileIsRemovedOnlyWhileItsNameStillDenotesIt) {
  WriteFile("notes.txt", "the user's notes");
  struct Case {
    const char* what;
    void (*change)();
    TargetName name;
    std::vector<std::string> left;  // besides notes.txt and song.voc
  };
  const Case cases[] = {
      {"nothing", [] {}, TargetName::kOwn, {}},
      {"a hard link planted",
       [] {
         std::filesystem::remove("out.voc");
         std::filesystem::create_hard_link("notes.txt", "out.voc");
       },
       TargetName::kReplaced,
       {"out.voc"}},
      {"moved away, a link to it put in its place",
       [] {
         std::filesystem::rename("out.voc", "moved.voc");
         std::filesystem::create_symlink("moved.voc", "out.voc");
       },
       TargetName::kReplaced,
       {"moved.voc", "out.voc"}},
      {"removed", [] { std::filesystem::remove("out.voc"); }, TargetName::kRemoved, {}},
  };
  for (const Case& c : cases) {
    for (bool ownerGoes : {false, true}) {
      target = PrepareTarget("song.voc", "out.voc");
      ASSERT_TRUE(target) << c.what;
      c.change();
      EXPECT_EQ(target.name(), c.name) << c.what;
      if (ownerGoes) {
        target = TargetFile();
      } else {
        EXPECT_TRUE(target.remove()) << c.what;
      }
      std::vector<std::string> expected = c.left;
      expected.insert(expected.end(), {"notes.txt", "song.voc"});
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Listing("."), expected) << c.what;
      EXPECT_EQ(ReadFile("notes.txt"), "the user's notes") << c.what;
      EXPECT_EQ(machine::UnfinishedFile(), "") << c.what;
      for (const char* name : {"out.voc", "moved.voc"}) std::filesystem::remove(name);
    }
  }
}

TEST_F(PreparingTarget, AKeptTargetStaysAndIsNoLongerMarkedUnfinished) {
  target = PrepareTarget("song.voc", "out.voc");
  ASSERT_TRUE(target);
  EXPECT_TRUE(std::filesystem::equivalent(machine::UnfinishedFile(), "out.voc"));
  EXPECT_TRUE(FileWrite(target.handle(), ByteBuffer{7}));
  EXPECT_TRUE(target.keep());
  EXPECT_EQ(machine::UnfinishedFile(), "");
  target = TargetFile();
  EXPECT_EQ(ReadFile("out.voc"), "\x07");
}

}  // namespace
}  // namespace frame
