// The table is a vector indexed by handle - 5; a closed handle leaves an empty slot that the
// next open takes again.
#include "frame/handle_table.h"

#include <unistd.h>

#include <limits>
#include <memory>

#include "frame/failure_reason.h"

namespace frame {
namespace {

// Constant-initialized, so that the lookup every write makes needs no check that it exists.
constinit std::vector<std::unique_ptr<OpenFile>> slots;

std::size_t FreeSlot() {
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    if (!slots[slot]) return slot;
  }
  slots.emplace_back();
  return slots.size() - 1;
}

}  // namespace

FileHandle AddOpenFile(int descriptor, bool writable) {
  try {
    std::size_t slot = FreeSlot();
    if (slot + kFirstFileHandle > std::size_t(std::numeric_limits<FileHandle>::max())) {
      RecordFailure("too many open files");
      close(descriptor);
      return kNoHandle;
    }
    slots[slot] = std::make_unique<OpenFile>(descriptor, writable);
    return FileHandle(slot + kFirstFileHandle);
  } catch (...) {
    close(descriptor);
    throw;
  }
}

bool HandleInUse(FileHandle handle) noexcept {
  return handle >= kFirstFileHandle && std::size_t(handle - kFirstFileHandle) < slots.size() &&
         slots[std::size_t(handle - kFirstFileHandle)];
}

OpenFile* FindOpenFile(FileHandle handle) {
  if (HandleInUse(handle)) return slots[std::size_t(handle - kFirstFileHandle)].get();
  RecordFailure("bad file handle");
  return nullptr;
}

void RemoveOpenFile(FileHandle handle) noexcept {
  slots[std::size_t(handle - kFirstFileHandle)].reset();
}

}  // namespace frame
