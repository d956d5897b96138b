// A buffer whose bytes are always written before they are read, so it is not zeroed when it
// is made: zeroing touches every page at once, about a microsecond a page on a virtual
// machine, where a short run uses only the first few.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace frame {

class UnzeroedBytes {
 public:
  explicit UnzeroedBytes(std::size_t size)
      : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(size)), size_(size) {}

  std::span<std::uint8_t> span() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<std::uint8_t[]> bytes_;
  std::size_t size_;
};

}  // namespace frame
