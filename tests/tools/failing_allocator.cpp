// operator new[] and the nothrow forms call this operator new, so they fail with it.
#include "tests/tools/failing_allocator.h"

#include <cstdlib>
#include <new>

namespace failing_allocator {
namespace {

struct Schedule {
  bool armed = false;
  std::uint64_t failing = 0;
  std::uint64_t counted = 0;
};

Schedule schedule;

}  // namespace

void Arm(std::uint64_t failing) { schedule = {true, failing, 0}; }

std::uint64_t Disarm() {
  schedule.armed = false;
  return schedule.counted;
}

}  // namespace failing_allocator

void* operator new(std::size_t size) {
  using failing_allocator::schedule;
  if (schedule.armed && ++schedule.counted == schedule.failing) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
