// The bytes of a write buffer on their way to a file. Growing the buffer leaves the new bytes
// as they happen to be, instead of zeroing them: they are always written over before they
// are sent, and a run that reads its source straight into the buffer would otherwise pay
// for writing every byte twice.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace frame {

template <class T>
struct LeavesNewBytesAlone : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = LeavesNewBytesAlone<U>;
  };
  LeavesNewBytesAlone() = default;
  template <class U>
  LeavesNewBytesAlone(const LeavesNewBytesAlone<U>& /*other*/) {}  // NOLINT: as allocators convert

  // Made with no value: left as it is. Made from a value: that value.
  template <class U>
  void construct(U* place) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Values>
  void construct(U* place, Values&&... values) {
    ::new (static_cast<void*>(place)) U(std::forward<Values>(values)...);
  }
};

using PendingBytes = std::vector<std::uint8_t, LeavesNewBytesAlone<std::uint8_t>>;

}  // namespace frame
