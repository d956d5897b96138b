// Two pieces take turns: the thread fills the one the caller has emptied and released, the
// caller takes from the other. A piece with no bytes marks the end of the file, one with an
// error number the read that failed; the thread stops after either.
#include "frame/read_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "frame/failure_reason.h"
#include "frame/fault_injection.h"
#include "frame/handle_table.h"
#include "machine/held_signals.h"

namespace frame {
namespace {

constexpr std::size_t kPieceSize = std::size_t{256} * 1024;

}  // namespace

ReadAhead::ReadAhead(FileHandle file, std::int64_t offset)
    : file_(file), descriptor_(-1), offset_(offset) {
  OpenFile* open = FindOpenFile(file);
  if (fault_gate::watched || !open) return;
  descriptor_ = open->descriptor;
  // The room is made here: the thread allocates nothing, so running out of memory is the
  // caller's to meet.
  for (Piece& piece : pieces_) piece.bytes.reserve(kPieceSize);
  try {
    machine::SignalsHeld held;  // the new thread starts with every signal held back, for good
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    descriptor_ = -1;  // no thread to be had: the caller's thread reads
  }
}

ReadAhead::~ReadAhead() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

std::int64_t ReadAhead::read(std::span<std::uint8_t> bytes) {
  if (!thread_.joinable()) return readHere(bytes);
  std::size_t delivered = 0;
  while (delivered < bytes.size()) {
    Piece& piece = waitForPiece();
    if (piece.error != 0 && piece.taken == piece.bytes.size()) {
      RecordSystemError(piece.error);
      return delivered > 0 ? std::int64_t(delivered) : -1;
    }
    if (piece.bytes.empty()) break;  // the end of the file
    std::size_t take = std::min(bytes.size() - delivered, piece.bytes.size() - piece.taken);
    std::copy_n(piece.bytes.begin() + std::ptrdiff_t(piece.taken), take,
                bytes.begin() + std::ptrdiff_t(delivered));
    piece.taken += take;
    delivered += take;
    if (piece.taken == piece.bytes.size() && piece.error == 0) release(piece);
  }
  return std::int64_t(delivered);
}

std::int64_t ReadAhead::readHere(std::span<std::uint8_t> bytes) {
  std::int32_t got = FileReadAt(file_, offset_, bytes);
  if (got > 0) offset_ += got;
  return got;
}

ReadAhead::Piece& ReadAhead::waitForPiece() {
  Piece& piece = pieces_[current_];
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&piece] { return piece.filled; });
  return piece;
}

void ReadAhead::release(Piece& piece) {
  {
    std::lock_guard lock(mutex_);
    piece.filled = false;
  }
  changed_.notify_all();
  current_ = 1 - current_;
}

void ReadAhead::run() {
  for (std::size_t next = 0;; next = 1 - next) {
    Piece& piece = pieces_[next];
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !piece.filled || stopping_; });
      if (stopping_) return;
    }
    const bool more = fill(piece);
    {
      std::lock_guard lock(mutex_);
      piece.filled = true;
    }
    changed_.notify_all();
    if (!more) return;
  }
}

// Reads the next piece: false once a piece found the end of the file or a read failed. A
// piece cut short by the end is followed by an empty one, which tells the caller.
bool ReadAhead::fill(Piece& piece) {
  piece.bytes.resize(kPieceSize);
  piece.taken = 0;
  std::size_t got = 0;
  while (got < kPieceSize) {
    ssize_t read = pread(descriptor_, piece.bytes.data() + got, kPieceSize - got,
                         off_t(offset_ + std::int64_t(got)));
    if (read < 0 && errno == EINTR) continue;
    if (read < 0) piece.error = errno;
    if (read <= 0) break;
    got += std::size_t(read);
  }
  piece.bytes.resize(got);
  offset_ += std::int64_t(got);
  return piece.error == 0 && got > 0;
}

}  // namespace frame
