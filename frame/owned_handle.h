// A handle of the byte-file layer with one owner, which gives it back on every path: it is
// closed when the owner goes, however the owner's work ended.
#pragma once

#include <utility>

#include "frame/file_layer.h"

namespace frame {

class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(FileHandle handle) : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      FileAbandon(handle_);
      handle_ = other.release();
    }
    return *this;
  }
  ~OwnedHandle() { FileAbandon(handle_); }

  FileHandle get() const { return handle_; }
  explicit operator bool() const { return handle_ != kNoHandle; }
  // Closes now, sending the waiting writes; false (with the reason recorded) on a failure.
  bool close() {
    FileClose(release());
    return LastFailureReason().empty();
  }

 private:
  FileHandle release() { return std::exchange(handle_, kNoHandle); }

  FileHandle handle_ = kNoHandle;
};

}  // namespace frame
