// The byte-file layer on a temporary directory: searches, opens, reads, writes, lengths,
// closes and deletes under the DOS name rules, and the reason recorded for each failure.
#include <fcntl.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include <filesystem>
#include <iterator>
#include <memory>
#include <numeric>
#include <ostream>

#include "frame/fault_injection.h"
#include "frame/file_layer.h"
#include "frame/tests/file_helpers.h"
#include "frame/write_buffer.h"
#include "tests/support/tool_fixture.h"

namespace frame {
namespace {

using testing::MakeReadOnly;
using testing::ReadFile;
using testing::WriteFile;
using tool_test::InTemporaryDirectory;

// Consecutive byte values from first, wrapping past 255 as uint8_t does: Bytes(5, 110) is 110 to
// 114, and Bytes(300, 0) runs 0 to 255 and then 0 to 43.
ByteBuffer Bytes(std::size_t count, std::uint8_t first) {
  ByteBuffer bytes(count);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

// Bytes as a string, so they compare directly with ReadFile's result.
std::string AsText(const ByteBuffer& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A name of the given length in the working directory.
std::string NameOfLength(std::size_t length) { return std::string(length - 4, 'n') + ".voc"; }

// A relative name of the given length: directories of 200 characters, made here, nested as
// deep as needed, and a file name that fills up the rest.
std::string DeepName(std::size_t length) {
  constexpr std::size_t kLongestFileName = 255;
  std::string name;
  // Each directory adds 201 characters; for 4095 twenty are made, since after nineteen 276 remain,
  // above 255, and after twenty 75 remain, filled by 71 'n's and ".voc".
  while (length - name.size() > kLongestFileName) {
    name += std::string(200, 'd') + "/";
    // Each level is made inside the last, since name already holds every directory above it; a
    // directory already there is kept, so DeepName can be called twice in one test.
    std::filesystem::create_directory(name);
  }
  return name + NameOfLength(length - name.size());
}

class Searches : public InTemporaryDirectory {
 protected:
  // One of each kind the searches tell apart: a visible file, a hidden one, a read-only one, a
  // directory, a file in a subdirectory, and a 64-character name.
  void SetUp() override {
    InTemporaryDirectory::SetUp();
    WriteFile("song.voc", "s");
    WriteFile(".hidden.voc", "h");
    WriteFile("ro.voc", "r");
    MakeReadOnly("ro.voc");
    std::filesystem::create_directories("Music");
    std::filesystem::create_directories("sub");
    WriteFile("sub/deep.voc", "d");
    WriteFile(NameOfLength(64), "6");
  }
};

TEST_F(Searches, FileFindTakesEveryFileAndFileExistsOnlyVisibleOnes) {
  struct Case {
    std::string name;
    bool found;
    int exists;
  };
  // Traced: FileFind is true for any matching file, hidden or read-only, but never for a directory
  // alone; FileExists gives 1 for a visible file, 0 for none or only hidden ones (".H*"), 2 for a
  // directory, -3 when the directory part is missing or holds a wildcard, and -2 for an empty
  // name.
  for (const Case& c : {Case{"song.voc", true, 1},
                        {"SONG.VOC", true, 1},
                        {".hidden.voc", true, 0},
                        {".HIDDEN.VOC", true, 0},
                        {"ro.voc", true, 1},
                        {"music", false, 2},
                        {"missing.voc", false, 0},
                        {"*.VOC", true, 1},
                        {"S?NG.VOC", true, 1},
                        {"X*.VOC", false, 0},
                        {"MU*", false, 2},
                        {".H*", true, 0},
                        {"SUB\\DEEP.VOC", true, 1},
                        {"sub/DEEP.voc", true, 1},
                        {"./Sub/../SONG.VOC", true, 1},
                        {"s*b/deep.voc", false, -3},
                        {"nodir/song.voc", false, -3},
                        {"", false, -2},
                        {NameOfLength(64), true, 1}}) {
    EXPECT_EQ(FileFind(c.name), c.found) << c.name;
    EXPECT_EQ(FileExists(c.name), c.exists) << c.name;
  }
}

TEST_F(Searches, OnlyAFailedSearchRecordsAReason) {
  // A missing file in an existing directory is an answer, not a failure, so no reason is recorded;
  // a missing directory is one, and the success after it clears the reason again.
  EXPECT_FALSE(FileFind("missing.voc"));
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_FALSE(FileFind("nodir/song.voc"));
  EXPECT_NE(LastFailureReason(), "");
  EXPECT_TRUE(FileFind("song.voc"));
  EXPECT_EQ(LastFailureReason(), "");
}

TEST_F(Searches, SourceExistsRefusesWildcardsAndUsesTheGivenTest) {
  struct Case {
    ExistenceTest test;
    std::string name;
    bool exists;
  };
  // Wildcards give false under both tests even when they match; hidden files count only for
  // AnyFileExists; a directory counts for neither.
  for (const Case& c : {Case{AnyFileExists, "SONG.VOC", true},
                        {VisibleFileExists, "SONG.VOC", true},
                        {AnyFileExists, "*.VOC", false},
                        {VisibleFileExists, "S?NG.VOC", false},
                        {AnyFileExists, ".HIDDEN.VOC", true},
                        {VisibleFileExists, ".HIDDEN.VOC", false},
                        {AnyFileExists, "MUSIC", false},
                        {VisibleFileExists, "MUSIC", false},
                        {AnyFileExists, NameOfLength(64), true},
                        {VisibleFileExists, NameOfLength(64), true}}) {
    EXPECT_EQ(SourceExists(c.test, c.name), c.exists) << c.name;
  }
}

class Files : public InTemporaryDirectory {};

TEST_F(Files, NamesUpToThePathLimitWorkInEveryOperation) {
  // PATH_MAX counts the terminating null, so 4095 characters is the longest name that fits; the
  // assert checks that DeepName reached it.
  const std::string longest = DeepName(PATH_MAX - 1);
  ASSERT_EQ(longest.size(), 4095u);
  FileCreate(longest);
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_TRUE(FileFind(longest));
  EXPECT_EQ(FileExists(longest), 1);
  EXPECT_TRUE(SameFile(longest, longest));
  FileHandle handle = FileOpen(longest);
  EXPECT_NE(handle, kNoHandle);
  FileClose(handle);
  EXPECT_TRUE(FileDelete(longest));
}

TEST_F(Files, EmptyNamesAndNamesBeyondThePathLimitFailInEveryOperationWithTheirReason) {
  // An empty name and one of PATH_MAX characters fail in every call that takes a name, each with
  // its own reason.
  for (auto [name, reason] :
       {std::pair{std::string(), "bad file name"}, {DeepName(PATH_MAX), "File name too long"}}) {
    EXPECT_FALSE(FileFind(name));
    EXPECT_EQ(LastFailureReason(), reason);
    EXPECT_EQ(FileExists(name), -2);
    EXPECT_EQ(LastFailureReason(), reason);
    EXPECT_EQ(FileOpen(name), kNoHandle);
    EXPECT_EQ(FileOpenForReading(name), kNoHandle);
    FileCreate(name);
    EXPECT_EQ(LastFailureReason(), reason);
    EXPECT_FALSE(FileDelete(name));
    // SameFile is false even for a name with itself when the name cannot be used.
    EXPECT_FALSE(SameFile(name, name));
  }
}

TEST_F(Files, ExistingComponentsMatchIgnoringCaseWithEitherSeparator) {
  std::filesystem::create_directories("Sub/Dir");
  WriteFile("Sub/Dir/Song.Voc", "found");
  // The temporary directory's own components are upper-cased too, so every component of the
  // absolute path must match ignoring case.
  std::string absolute = directory.path("SUB\\DIR\\SONG.VOC");
  std::transform(absolute.begin(), absolute.end(), absolute.begin(), ::toupper);
  for (const std::string& name :
       {std::string("SUB/DIR/SONG.VOC"), std::string("sub\\dir\\song.voc"), absolute}) {
    FileHandle handle = FileOpenForReading(name);
    ASSERT_NE(handle, kNoHandle) << name;
    ByteBuffer buffer(5);
    EXPECT_EQ(FileRead(handle, buffer), 5);
    EXPECT_EQ(AsText(buffer), "found");
    FileClose(handle);
  }
}

TEST_F(Files, TheExactSpellingWinsOverOneThatDiffersInCase) {
  WriteFile("Song.voc", "first");
  WriteFile("song.VOC", "exact");
  // With the exact spelling present it is the one opened; with none, as for "SONG.VOC", the case
  // expects Song.voc's bytes.
  for (auto [name, content] :
       {std::pair{"song.VOC", "exact"}, {"Song.voc", "first"}, {"SONG.VOC", "first"}}) {
    FileHandle handle = FileOpenForReading(name);
    ByteBuffer buffer(5);
    FileRead(handle, buffer);
    EXPECT_EQ(AsText(buffer), content) << name;
    FileClose(handle);
  }
}

TEST_F(Files, ANewFileKeepsItsNameAsGivenInADirectoryMatchedIgnoringCase) {
  std::filesystem::create_directories("Sub");
  // "SUB" resolves to the existing "Sub"; the new file keeps "New.voc" as written, and no "SUB" is
  // made beside it.
  FileCreate("SUB/New.voc");
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_TRUE(exists("Sub/New.voc"));
  EXPECT_FALSE(exists("SUB"));
}

TEST_F(Files, FileCreateTruncatesAndFailsWithoutADirectory) {
  WriteFile("old.voc", "old content");
  // Create finds the existing file ignoring case and empties it rather than making a second one.
  FileCreate("OLD.VOC");
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_EQ(ReadFile("old.voc"), "");
  // Create makes no missing directory; it fails with a reason.
  FileCreate("nodir/new.voc");
  EXPECT_NE(LastFailureReason(), "");
  EXPECT_FALSE(exists("nodir"));
}

TEST_F(Files, AReadOnlyFileIsFoundAndReadButNeverOpenedForWritingTruncatedOrDeleted) {
  WriteFile("ro.voc", "keep");
  MakeReadOnly("ro.voc");
  // Opening for writing, creating and deleting are all refused on a file without write permission;
  // the content stays, and only FileOpenForReading succeeds.
  EXPECT_EQ(FileOpen("ro.voc"), kNoHandle);
  EXPECT_NE(LastFailureReason(), "");
  FileCreate("ro.voc");
  EXPECT_NE(LastFailureReason(), "");
  EXPECT_FALSE(FileDelete("ro.voc"));
  EXPECT_EQ(ReadFile("ro.voc"), "keep");
  FileHandle handle = FileOpenForReading("ro.voc");
  ASSERT_NE(handle, kNoHandle);
  ByteBuffer buffer(4);
  EXPECT_EQ(FileRead(handle, buffer), 4);
  FileClose(handle);
}

// A link is read through, as a source may be one, but never written through: create puts
// a new file in the link's place, an open for writing refuses the link.
TEST_F(Files, ALinkIsReadThroughButNeverWrittenThrough) {
  WriteFile("song.voc", "song");
  std::filesystem::create_symlink("song.voc", "link.voc");
  FileHandle reading = FileOpenForReading("link.voc");
  EXPECT_NE(reading, kNoHandle);
  FileClose(reading);
  // FileOpen refuses the link that FileOpenForReading went through; FileCreate then replaces the
  // link itself with an empty file, and song.voc keeps its bytes.
  EXPECT_EQ(FileOpen("link.voc"), kNoHandle);
  FileCreate("link.voc");
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_FALSE(std::filesystem::is_symlink("link.voc"));
  EXPECT_EQ(ReadFile("link.voc"), "");
  EXPECT_EQ(ReadFile("song.voc"), "song");
}

TEST_F(Files, DirectoriesAreNeitherOpenedNorDeleted) {
  std::filesystem::create_directories("dir.voc");
  EXPECT_EQ(FileOpen("dir.voc"), kNoHandle);
  EXPECT_EQ(FileOpenForReading("DIR.VOC"), kNoHandle);
  // FileDelete on a directory fails and leaves it in place.
  EXPECT_FALSE(FileDelete("dir.voc"));
  EXPECT_TRUE(std::filesystem::is_directory("dir.voc"));
}

TEST_F(Files, FileDeleteRemovesOnlyAnExistingFileAndNeverByWildcard) {
  WriteFile("gone.voc", "x");
  // Delete never expands a wildcard, so the file it would match survives; a spelling that differs
  // only in case then deletes it.
  EXPECT_FALSE(FileDelete("*.voc"));
  EXPECT_TRUE(exists("gone.voc"));
  EXPECT_TRUE(FileDelete("GONE.VOC"));
  EXPECT_FALSE(exists("gone.voc"));
  // Deleting a file that is gone fails and records a reason.
  EXPECT_FALSE(FileDelete("gone.voc"));
  EXPECT_NE(LastFailureReason(), "");
}

TEST_F(Files, AShortReadFillsTheStartAndKeepsTheTailOfTheBuffer) {
  WriteFile("data", AsText(Bytes(42, 0)));
  FileHandle handle = FileOpen("data");
  ByteBuffer buffer(32);
  // Worked: 42 bytes through a 32-byte buffer; the first read fills all 32 (0 to 31), the second
  // puts the last 10 (32 to 41) in slots 0 to 9, records a reason for the short read, and leaves
  // slots 10 to 31 holding 10 to 31.
  EXPECT_EQ(FileRead(handle, buffer), 32);
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_EQ(FileRead(handle, buffer), 10);
  EXPECT_NE(LastFailureReason(), "");
  ByteBuffer expected = Bytes(10, 32);
  ByteBuffer tail = Bytes(22, 10);
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(buffer, expected);
  // At the end of the file a read returns 0 and leaves the buffer as it was.
  EXPECT_EQ(FileRead(handle, buffer), 0);
  EXPECT_EQ(buffer, expected);
  FileClose(handle);
}

TEST_F(Files, FileLengthKeepsThePosition) {
  WriteFile("data", AsText(Bytes(42, 0)));
  FileHandle handle = FileOpen("data");
  ByteBuffer buffer(10);
  FileRead(handle, buffer);
  // FileLength gives 42 without moving the position: the next read continues at byte 10.
  EXPECT_EQ(FileLength(handle), 42);
  ByteBuffer next(5);
  EXPECT_EQ(FileRead(handle, next), 5);
  EXPECT_EQ(next, Bytes(5, 10));
  FileClose(handle);
}

TEST_F(Files, BufferedWritesReachTheFileInOrderBeforeALengthReadOrClose) {
  WriteFile("data", AsText(Bytes(20, 100)));
  FileHandle handle = FileOpen("data");
  // FileOpen keeps the existing bytes: these 10 overwrite 100 to 109 and wait in the buffer.
  EXPECT_TRUE(FileWrite(handle, Bytes(10, 0)));
  ByteBuffer next(5);
  // The read starts at position 10, past the waiting bytes, and sees the file's 110 to 114.
  EXPECT_EQ(FileRead(handle, next), 5);
  EXPECT_EQ(next, Bytes(5, 110));
  std::string expected = AsText(Bytes(10, 0)) + AsText(Bytes(5, 110));
  for (int segment = 0; segment < 1000; ++segment) {
    ByteBuffer bytes = Bytes(300, std::uint8_t(segment));
    EXPECT_TRUE(FileWrite(handle, std::span<const std::uint8_t>(bytes)));
    expected += AsText(bytes);
  }
  // 15 bytes plus 1000 segments of 300: FileLength must count all 300015, so waiting writes reach
  // the file before it measures.
  EXPECT_EQ(FileLength(handle), std::int32_t(expected.size()));
  FileClose(handle);
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_EQ(ReadFile("data"), expected);
}

// Bytes filled in place reach the file where FileWrite would have put them, in order with
// written ones, once kept; a room dropped, or left unkept when anything else is done with
// the handle, never reaches it.
TEST_F(Files, AKeptRoomIsWrittenInOrderAndARoomNotKeptNever) {
  FileCreate("data");
  FileHandle handle = FileOpen("data");
  std::string expected;
  // Segments cycle by segment % 3: 0 goes through FileWrite, 1 is filled in its room and kept, 2
  // is filled and dropped and so left out of expected; an empty room falls back to FileWrite,
  // keeping expected in step.
  for (int segment = 0; segment < 5000; ++segment) {
    const ByteBuffer bytes = Bytes(700, std::uint8_t(segment));
    std::span<std::uint8_t> room = FileWriteRoom(handle, bytes.size());
    if (segment % 3 == 0 || room.empty()) {
      ASSERT_TRUE(FileWrite(handle, bytes));
    } else {
      std::copy(bytes.begin(), bytes.end(), room.begin());
      if (segment % 3 == 1) {
        // FileKeepRoom takes the count of bytes kept, here the whole room.
        ASSERT_TRUE(FileKeepRoom(handle, room.size()));
      } else {
        FileDropRoom(handle);
        continue;
      }
    }
    expected += AsText(bytes);
  }
  std::ranges::fill(FileWriteRoom(handle, 10), 0xEE);  // not kept: dropped by the length
  EXPECT_EQ(FileLength(handle), std::int64_t(expected.size()));
  std::ranges::fill(FileWriteRoom(handle, 10), 0xEE);  // not kept: dropped by the close
  FileClose(handle);
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_EQ(ReadFile("data"), expected);
}

// The threads of this process: the writer of a file written behind is one of them.
std::size_t ThreadsRunning() {
  // Linux lists one entry per thread of the process under /proc/self/task.
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::size_t(std::distance(begin(tasks), end(tasks)));
}

// A file expected to grow past the bytes written on the caller's thread first is written
// behind from its first full buffer on; one expected shorter, or of no known length, is
// written here until then. The bytes are the same either way.
TEST_F(Files, AFileExpectedLongIsWrittenBehindFromItsFirstFullBuffer) {
  struct Case {
    std::int64_t expectedLength;
    std::size_t threads;
  };
  const auto here = std::int64_t(kWrittenHereFirst);
  // Worked: no known length (-1) and a length of exactly kWrittenHereFirst stay on one thread; one
  // byte more starts a second, the writer behind.
  for (const Case& c : {Case{-1, 1}, Case{here, 1}, Case{here + 1, 2}}) {
    FileCreate("data");
    FileHandle handle = FileOpen("data");
    FileExpectLength(handle, c.expectedLength);
    std::string expected;
    // Writes 300-byte pieces until just over one full buffer, so the first full buffer has been
    // handed over before the threads are counted.
    while (expected.size() <= kWriteBufferSize) {
      const ByteBuffer bytes = Bytes(300, std::uint8_t(expected.size()));
      ASSERT_TRUE(FileWrite(handle, bytes));
      expected += AsText(bytes);
    }
    // Counted before the close, while a writer behind would still be running.
    EXPECT_EQ(ThreadsRunning(), c.threads) << c.expectedLength;
    FileClose(handle);
    EXPECT_EQ(LastFailureReason(), "");
    EXPECT_EQ(ReadFile("data"), expected);
  }
}

TEST_F(Files, ARoomIsRefusedBeyondTheBufferAndOnAFileOpenedForReading) {
  FileCreate("data");
  FileHandle handle = FileOpen("data");
  // A room larger than the write buffer is refused without a reason; one of exactly the buffer's
  // size is given in full.
  EXPECT_TRUE(FileWriteRoom(handle, kWriteBufferSize + 1).empty());
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_EQ(FileWriteRoom(handle, kWriteBufferSize).size(), kWriteBufferSize);
  FileDropRoom(handle);
  FileClose(handle);
  handle = FileOpenForReading("data");
  // A handle opened for reading gives no room and records why.
  EXPECT_TRUE(FileWriteRoom(handle, 10).empty());
  EXPECT_NE(LastFailureReason(), "");
  FileClose(handle);
}

// The scheduled call fails as the system would have failed it, with its error as the
// reason; the calls before and after it are made.
TEST_F(Files, AScheduledFaultFailsExactlyThatCallWithItsError) {
  WriteFile("data", "0123456789");
  ScheduleFileFault(3, EIO);  // 1: the open, 2: the look at what it opened, 3: the read
  FileHandle handle = FileOpenForReading("data");
  ByteBuffer bytes(4);
  // The third call fails: the read returns -1, with EIO's text as the reason.
  EXPECT_EQ(FileRead(handle, bytes), -1);
  EXPECT_EQ(LastFailureReason(), std::strerror(EIO));
  // The failed read moved nothing: this one reads from the start.
  EXPECT_EQ(FileRead(handle, bytes), 4);
  EXPECT_EQ(AsText(bytes), "0123");
  // Four calls so far: the open, the look, the failed read and this read.
  EXPECT_EQ(FileOperationsSoFar(), 4u);
  ClearFileFault();
  FileClose(handle);
  // After ClearFileFault the count reads 0, even with the close made since.
  EXPECT_EQ(FileOperationsSoFar(), 0u);
}

TEST_F(Files, AWriteFailedByTheGateIsReportedByTheFlushThatSendsIt) {
  FileCreate("target");
  FileHandle handle = FileOpen("target");
  EXPECT_TRUE(FileWrite(handle, Bytes(10, 1)));  // waits in the buffer: no call yet
  // The first call after scheduling is the flush's own write, since the 10 bytes have made no call
  // yet.
  ScheduleFileFault(1, ENOSPC);
  EXPECT_FALSE(FileFlush(handle));
  EXPECT_EQ(LastFailureReason(), std::strerror(ENOSPC));
  ClearFileFault();
  FileClose(handle);
  // The close does not send the lost bytes again: the file stays empty.
  EXPECT_EQ(ReadFile("target"), "");
}

TEST_F(Files, APositionedReadSeesWaitingWritesAndLeavesThePosition) {
  WriteFile("data", AsText(Bytes(20, 100)));
  FileHandle handle = FileOpen("data");
  EXPECT_TRUE(FileWrite(handle, Bytes(10, 0)));  // still waiting in the write buffer
  ByteBuffer read(8);
  // Worked: 8 bytes at offset 6 are 6 to 9 from the waiting writes (0 to 9 at the file's start)
  // and 10 to 13 from the file, whose bytes there are 110 to 113.
  EXPECT_EQ(FileReadAt(handle, 6, read), 8);
  EXPECT_EQ(LastFailureReason(), "");
  ByteBuffer expected = Bytes(4, 6);
  ByteBuffer beyond = Bytes(4, 110);
  expected.insert(expected.end(), beyond.begin(), beyond.end());
  EXPECT_EQ(read, expected);
  // From 16 only 4 of the file's 20 bytes remain; the short read records a reason.
  EXPECT_EQ(FileReadAt(handle, 16, read), 4);  // the end of the file
  EXPECT_NE(LastFailureReason(), "");
  ByteBuffer next(3);
  // The positioned reads left the position at 10, after the written bytes.
  EXPECT_EQ(FileRead(handle, std::span<std::uint8_t>(next)), 3);
  EXPECT_EQ(next, Bytes(3, 110));
  FileClose(handle);
}

TEST_F(Files, TruncatingSendsWaitingWritesCutsTheFileAndWritesOnAtItsNewEnd) {
  WriteFile("data", AsText(Bytes(20, 100)));
  FileHandle handle = FileOpen("data");
  EXPECT_TRUE(FileWrite(handle, Bytes(10, 0)));
  // Truncating to 6 first sends the 10 waiting bytes, then cuts the file to 0 to 5.
  EXPECT_TRUE(FileTruncate(handle, 6));
  EXPECT_EQ(LastFailureReason(), "");
  EXPECT_EQ(FileLength(handle), 6);
  // The next write lands at the new end, offset 6, not at 10 where the position stood.
  EXPECT_TRUE(FileWrite(handle, ByteBuffer{'x'}));
  FileClose(handle);
  EXPECT_EQ(ReadFile("data"), AsText(Bytes(6, 0)) + "x");
  // The closed handle is stale, so truncating fails with a reason; a handle opened for reading
  // cannot truncate either.
  EXPECT_FALSE(FileTruncate(handle, 0));
  EXPECT_NE(LastFailureReason(), "");
  FileHandle reading = FileOpenForReading("data");
  EXPECT_FALSE(FileTruncate(reading, 0));
  FileClose(reading);
  EXPECT_EQ(ReadFile("data"), AsText(Bytes(6, 0)) + "x");
}

TEST_F(Files, EmptyBuffersAndUnknownHandlesFail) {
  WriteFile("data", "abc");
  FileHandle handle = FileOpen("data");
  ByteBuffer empty;
  // An empty buffer fails even on a good handle.
  EXPECT_EQ(FileRead(handle, empty), -1);
  EXPECT_EQ(FileReadAt(handle, 0, empty), -1);
  EXPECT_FALSE(FileWrite(handle, empty));
  FileClose(handle);
  ByteBuffer buffer(3);
  // A closed handle, kNoHandle and a number not handed out here fail every call, and FileClose on
  // them records a reason.
  for (FileHandle stale : {handle, kNoHandle, FileHandle(1000)}) {
    EXPECT_EQ(FileRead(stale, buffer), -1);
    EXPECT_EQ(FileReadAt(stale, 0, buffer), -1);
    EXPECT_FALSE(FileWrite(stale, buffer));
    EXPECT_EQ(FileLength(stale), -1);
    FileClose(stale);
    EXPECT_NE(LastFailureReason(), "");
  }
}

TEST_F(Files, AFileOpenedForReadingIsNeverWritten) {
  WriteFile("source", "abc");
  FileHandle handle = FileOpenForReading("source");
  EXPECT_FALSE(FileWrite(handle, ByteBuffer{'x', 'y'}));
  FileClose(handle);
  EXPECT_EQ(ReadFile("source"), "abc");
}

TEST_F(Files, HandlesStartAboveTheStandardDevicesAndFreedNumbersReturn) {
  for (const char* name : {"a", "b", "c"}) WriteFile(name, name);
  FileHandle a = FileOpen("a");
  FileHandle b = FileOpen("b");
  // Handles 0 to 4 belong to the standard devices, so files get 5 or more; closing a gives its
  // number to the next open.
  EXPECT_GE(a, 5);
  EXPECT_GE(b, 5);
  EXPECT_NE(a, b);
  FileClose(a);
  FileHandle c = FileOpen("c");
  EXPECT_EQ(c, a);
  FileClose(b);
  FileClose(c);
}

TEST_F(Files, TheStandardDevicesAreNeverClosed) {
  // Closing 0 to 4 is refused with a reason, and fcntl confirms that descriptors 0 to 2 stay open.
  for (FileHandle handle = 0; handle <= 4; ++handle) {
    FileClose(handle);
    EXPECT_NE(LastFailureReason(), "") << handle;
  }
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    EXPECT_NE(fcntl(descriptor, F_GETFD), -1) << descriptor;
  }
}

TEST_F(Files, SameFileSeesThroughSpellingPathsAndLinks) {
  std::filesystem::create_directories("sub");
  WriteFile("song.voc", "s");
  WriteFile("other.voc", "s");
  std::filesystem::create_hard_link("song.voc", "hard.voc");
  std::filesystem::create_symlink("song.voc", "link.voc");
  struct Case {
    std::string a, b;
    bool same;
  };
  // Case, a path through sub/.., an absolute path, a hard link and a symbolic link all name
  // song.voc; other.voc has the same bytes but is another file; a missing file matches nothing,
  // not even itself spelled in another case.
  for (const Case& c : {Case{"song.voc", "SONG.VOC", true},
                        {"song.voc", "sub/../Song.Voc", true},
                        {"song.voc", directory.path("song.voc"), true},
                        {"song.voc", "HARD.VOC", true},
                        {"LINK.VOC", "song.voc", true},
                        {"song.voc", "other.voc", false},
                        {"song.voc", "missing.voc", false},
                        {"missing.voc", "MISSING.VOC", false}}) {
    EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
  }
}

// How a file's full buffers travel: the bytes written before the limit, and whether the
// file is expected to grow long (FileExpectLength).
struct Travel {
  std::size_t lead;
  bool expectedLong;
};

// GoogleTest prints a parameter through PrintTo in failure messages, for example "0 bytes first,
// expected long".
void PrintTo(const Travel& travel, std::ostream* out) {
  *out << travel.lead << " bytes first" << (travel.expectedLong ? ", expected long" : "");
}

// Writes beyond a file-size limit fail as a full disk does. The limit lies `lead` bytes
// after 100000: past the bytes a file writes on the caller's thread first, or from the
// first full buffer of a file expected to grow long, its full buffers are written behind,
// on a thread of their own, and fail there.
class FullDisk : public Files, public ::testing::WithParamInterface<Travel> {
 protected:
  static constexpr std::size_t kFirstLimit = 100000;
  std::size_t lead() const { return GetParam().lead; }
  // Worked: lead 0 puts the limit at 100000; lead kWrittenHereFirst puts it that many bytes
  // further.
  std::size_t limit() const { return lead() + kFirstLimit; }

  FileHandle create(const std::string& name) {
    FileCreate(name);
    FileHandle handle = FileOpen(name);
    // 2^40 bytes is far past any limit here, so such a file counts as expected long from its first
    // full buffer.
    if (GetParam().expectedLong) FileExpectLength(handle, std::int64_t{1} << 40);
    return handle;
  }

  void SetUp() override {
    Files::SetUp();
    // The limit is set after the base SetUp and lifted in TearDown before the base's own, so only
    // the test's writes run under it.
    limit_ = std::make_unique<tool_test::FileSizeLimit>(rlim_t(limit()));
  }
  void TearDown() override {
    limit_.reset();
    Files::TearDown();
  }

  // Writes `total` bytes in segments of 300; whether every FileWrite succeeded.
  bool writeSegments(FileHandle handle, std::size_t total) {
    bool allWritten = true;
    ByteBuffer segment = Bytes(300, 0);
    for (std::size_t written = 0; written < total; written += segment.size()) {
      // FileWrite comes first in the && so every segment is still written after a failure; the
      // other order would stop writing at the first false. The loop rounds total up to whole
      // 300-byte segments.
      allWritten = FileWrite(handle, segment) && allWritten;
    }
    return allWritten;
  }

 private:
  std::unique_ptr<tool_test::FileSizeLimit> limit_;
};

INSTANTIATE_TEST_SUITE_P(Buffers, FullDisk,
                         ::testing::Values(Travel{0, false}, Travel{kWrittenHereFirst, false},
                                           Travel{0, true}),
                         [](const ::testing::TestParamInfo<Travel>& info) {
                           // Test names: lead 0 without a long expectation is WrittenHere, lead
                           // kWrittenHereFirst is WrittenBehind, the long case is ExpectedLong.
                           if (info.param.expectedLong) return "ExpectedLong";
                           return info.param.lead == 0 ? "WrittenHere" : "WrittenBehind";
                         });

// A full buffer's failure is reported by the write that hands it over, or, written behind,
// by the one that hands over the next.
TEST_P(FullDisk, AFailedFlushIsReportedByALaterWrite) {
  FileHandle handle = create("target");
  // Lead plus three buffers of writes must cross the limit, and the loss must reach some
  // FileWrite, with "File too large" as the reason.
  EXPECT_FALSE(writeSegments(handle, lead() + 3 * kWriteBufferSize));
  EXPECT_EQ(LastFailureReason(), "File too large");
  FileClose(handle);
}

// After a lost write no room is given: the write that the caller makes instead tells why.
TEST_P(FullDisk, NoRoomIsGivenAfterALostWrite) {
  FileHandle handle = create("target");
  EXPECT_FALSE(writeSegments(handle, lead() + 3 * kWriteBufferSize));
  // Once bytes are lost no room is given, so a caller falls back to FileWrite, which fails and
  // records the reason.
  EXPECT_TRUE(FileWriteRoom(handle, 300).empty());
  EXPECT_FALSE(FileWrite(handle, Bytes(300, 0)));
  EXPECT_EQ(LastFailureReason(), "File too large");
  FileClose(handle);
}

TEST_P(FullDisk, AFailedFlushOfTheLastBytesIsReportedByFileFlushAndRecordedByFileClose) {
  FileHandle handle = create("target");
  // Every write reports success: the bytes past the limit are still waiting, and only FileFlush
  // sends them and fails.
  EXPECT_TRUE(writeSegments(handle, limit() + 10000));
  EXPECT_FALSE(FileFlush(handle));
  EXPECT_NE(LastFailureReason(), "");
  FileClose(handle);

  handle = create("again");
  EXPECT_TRUE(writeSegments(handle, limit() + 10000));
  // Without a flush, FileClose sends the waiting bytes and records the failure itself.
  FileClose(handle);
  EXPECT_NE(LastFailureReason(), "");
}

}  // namespace
}  // namespace frame
