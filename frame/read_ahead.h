// A file read in order from a given offset to its end, each next piece read on a thread of
// its own while the caller takes the one before, so that a run's reading and computing
// overlap on two processors. The reads are positioned, so the file's own position never
// moves. When a test watches the file operations (fault_injection.h), or no thread can be
// had, the caller's thread reads instead, through the layer, so that the operations are
// counted the same way every time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "frame/file_layer.h"

namespace frame {

class ReadAhead {
 public:
  ReadAhead(FileHandle file, std::int64_t offset);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Fills `bytes` with the file's next bytes and gives how many it delivered: fewer only at
  // the end of the file; -1 (with the reason recorded) on a read error before any byte.
  std::int64_t read(std::span<std::uint8_t> bytes);

 private:
  struct Piece {
    std::vector<std::uint8_t> bytes;
    std::size_t taken = 0;
    int error = 0;
    bool filled = false;
  };
  void run();
  bool fill(Piece& piece);
  std::int64_t readHere(std::span<std::uint8_t> bytes);
  Piece& waitForPiece();
  void release(Piece& piece);

  FileHandle file_;
  int descriptor_;
  std::int64_t offset_;  // where the next piece starts
  Piece pieces_[2];
  std::size_t current_ = 0;  // the piece the caller takes from
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace frame
