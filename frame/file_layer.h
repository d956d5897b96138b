// The byte-file layer: small file operations on the layer's own handle numbers, with DOS
// name rules on the POSIX file system. Names hold 1 character up to the path limit (4095
// characters); "/" and "\" both separate directories; each existing component matches
// case-insensitively (its exact spelling first); a dot-file is hidden; a file without any
// write permission bit is read-only. Handles 0 to 4 are the standard devices and are never
// closed.
//
// No operation raises anything: each clears the last failure reason when it starts, records
// a reason when it fails and gives the plain failure result (false, kNoHandle, -1).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace frame {

using FileHandle = std::int16_t;
constexpr FileHandle kNoHandle = -1;
using ByteBuffer = std::vector<std::uint8_t>;

// Whether a file (plain, read-only or hidden; never a directory) matches the name, which may
// hold wildcards. No match records no reason; a directory that cannot be searched does.
bool FileFind(const std::string& name);
// Creates the file, or truncates an existing one, to length 0 and closes it at once.
// A read-only file is refused. A symbolic link of that name is replaced by the new file,
// never followed; a link that cannot be removed is a failure.
void FileCreate(const std::string& name);
// Opens for reading and writing; kNoHandle on failure, for a read-only file and for a
// symbolic link, which is never written through.
FileHandle FileOpen(const std::string& name);
// Opens for reading only: how the tools open the source, which they never write.
FileHandle FileOpenForReading(const std::string& name);
// Reads buffer.size() bytes into the buffer from the current position and gives the number
// delivered, or -1 on an error or an empty buffer. A short read (end of file) keeps the tail
// of the buffer as it was and records a failure.
std::int32_t FileRead(FileHandle handle, ByteBuffer& buffer);
std::int32_t FileRead(FileHandle handle, std::span<std::uint8_t> bytes);
// Reads like FileRead, but from the file's byte `position` on; the position stays as it was.
std::int32_t FileReadAt(FileHandle handle, std::int64_t position, std::span<std::uint8_t> bytes);
// Writes every byte at the current position. The bytes may wait in the handle's buffer, so a
// failure of the disk shows at a later FileWrite, at FileFlush or (recorded only) at FileClose.
bool FileWrite(FileHandle handle, const ByteBuffer& buffer);
bool FileWrite(FileHandle handle, std::span<const std::uint8_t> bytes);
// Room for the next `count` bytes in the handle's buffer, to be filled in place and then kept
// (written, as FileWrite would write them) or dropped: for bytes that would otherwise be made
// in one place and copied into the buffer. Empty, with no reason recorded, when they do not
// fit in what is left of the buffer or an earlier write failed; the caller then writes with
// FileWrite, which tells why. Any other operation on the handle drops a room not kept.
std::span<std::uint8_t> FileWriteRoom(FileHandle handle, std::size_t count);
// The bytes a room may hold now; 0 after a failed write, and for a handle not open for
// writing.
std::size_t FileWriteRoomLeft(FileHandle handle);
// Keeps the first `used` bytes of the room (all of it when `used` is its size or more) and
// drops the rest: a room may be taken larger than what it is filled with.
bool FileKeepRoom(FileHandle handle, std::size_t used);
void FileDropRoom(FileHandle handle);
// Tells the handle's buffer that the file will grow to at least `bytes`, so that a long one
// is written behind the caller from its first full buffer on (write_buffer.h). Only how the
// bytes travel changes, never what is written.
void FileExpectLength(FileHandle handle, std::int64_t bytes);
// Sends the bytes waiting in the handle's buffer to the disk; false if any were lost.
bool FileFlush(FileHandle handle);
// Cuts the file to `length` bytes, after sending the waiting writes, and moves the position
// to its new end.
bool FileTruncate(FileHandle handle, std::int64_t length);
// The file's length, whatever it is; the position stays where it was. -1 on failure.
std::int64_t FileLength(FileHandle handle);
// Closes the handle. Handles 0 to 4 (as unsigned numbers) are refused as bad handles.
void FileClose(FileHandle handle);
// Closes the handle, dropping the writes that still wait, and records nothing: how an owner
// gives a handle back on a path where nobody reads the outcome.
void FileAbandon(FileHandle handle) noexcept;
// Deletes a file; a read-only file or a directory is refused.
bool FileDelete(const std::string& name);
// The window kit's query: 1 when an ordinary file (not hidden) matches, 2 when only a
// directory does, 0 when nothing does, a negated DOS error code when the search fails
// (-2 for a name the query cannot take: empty or over the path limit, -3 for a path that
// does not exist, -5 for a directory that may not be read).
int FileExists(const std::string& name);
// Whether two names denote the same existing file, however each is spelled or linked.
bool SameFile(const std::string& a, const std::string& b);
// "" after a successful operation, else why the last one failed.
std::string LastFailureReason();

bool HasWildcards(const std::string& name);
// A tool's test that a named file exists. The file layer offers two: any file, hidden ones
// included (FileFind), and only a visible file (the result 1 of FileExists).
using ExistenceTest = bool (*)(const std::string& name);
bool AnyFileExists(const std::string& name);
bool VisibleFileExists(const std::string& name);
// The tool's existence test, false for names with wildcards.
bool SourceExists(ExistenceTest exists, const std::string& name);

}  // namespace frame
