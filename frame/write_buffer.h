// The bytes written to a file that have not reached the system yet. The tools write one
// stretched segment or chunk at a time, so writes collect in a buffer and reach the system in
// large pieces; past a file's first kWrittenHereFirst bytes (or from the first byte, for a
// file expected to grow past them), a full buffer is written behind, on a thread of its own
// (see WriteBehind), while the next one fills. A caller may
// also fill the buffer in place: it takes room for its next bytes, fills it, and keeps or
// drops it, so that bytes made in place are never copied. When a test watches the file
// operations (fault_injection.h), or no thread can be had, every piece is written in order
// on the caller's thread instead, so that the operations are counted the same way every time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "frame/unzeroed_bytes.h"
#include "frame/write_behind.h"

namespace frame {

// 512 KiB: the first touch of each page of a run's buffers costs about a microsecond on a
// virtual machine, which buffers of 1 MiB paid without writing any faster; 256 KiB wrote slower.
constexpr std::size_t kWriteBufferSize = std::size_t{512} * 1024;
// A target's first 16 MiB are written on the caller's thread, the rest behind it. Handing
// buffers to another processor moves every byte between the processors' caches and wakes
// the writer at every buffer: on an 8 MB run that cost 13 to 22 % more CPU for 3 to 9 % less
// wall time. On a 64 MB run the overlap saves a sixth to a quarter of the wall time, and
// writing behind from the first buffer, for a file known to grow past these bytes, another
// twentieth to a twelfth.
constexpr std::size_t kWrittenHereFirst = std::size_t{16} * 1024 * 1024;

class WriteBuffer {
 public:
  explicit WriteBuffer(int descriptor) : descriptor_(descriptor) {}

  // Appends the bytes; false (with the reason recorded) when a write of earlier ones failed.
  // Once a write has failed, every later append and flush fails with that first reason.
  bool append(std::span<const std::uint8_t> bytes);
  // Room for the next `count` bytes inside the buffer, for the caller to fill: empty when they
  // do not fit in what is left of the buffer, or once a write has failed (append then tells
  // why). The bytes count as appended only when kept; any other call drops the room first.
  std::span<std::uint8_t> room(std::size_t count);
  // The bytes a room may hold now: what is left of the buffer, 0 once a write has failed.
  std::size_t roomLeft() const;
  // Appends the first `used` bytes of the room given last (at most its size), as append
  // would, and drops the rest; false as append.
  bool keepRoom(std::size_t used);
  // Gives the room back unused.
  void dropRoom();
  // Sends every byte appended to the system; false (with the reason recorded) if any were lost.
  bool flush();
  // Waits for the bytes handed over and drops the rest: the file is about to be closed.
  void abandon() noexcept;
  // The file is expected to grow to at least `bytes`: past kWrittenHereFirst, its full
  // buffers are written behind from the first one on.
  void expectLength(std::int64_t bytes);

 private:
  std::span<std::uint8_t> grow(std::size_t count);
  bool handOver();
  bool writesBehind();
  bool startWritingBehind();
  bool keepFirstFailure(int error);

  int descriptor_;
  UnzeroedBytes pending_;
  std::size_t roomGiven_ = 0;  // the bytes at the end of pending_ that are a room not yet kept
  std::unique_ptr<WriteBehind> behind_;
  bool behindTried_ = false;
  std::size_t writtenHere_ = 0;  // the bytes of full buffers written on the caller's thread
  std::size_t hereFirst_ = kWrittenHereFirst;  // the bytes to write here before writing behind
  int failed_ = 0;                             // the error number of the first write that failed
};

}  // namespace frame
