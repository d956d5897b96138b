// Bytes that are always written before they are read, so that making or growing them leaves
// the new bytes as they happen to be instead of zeroing them: zeroing touches every page at
// once, about a microsecond a page on a virtual machine, where a short run uses only the
// first few, and a run that reads its source straight into a buffer would otherwise pay for
// writing every byte twice.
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

using UnzeroedBytes = std::vector<std::uint8_t, LeavesNewBytesAlone<std::uint8_t>>;

}  // namespace frame
