// One schedule for the whole layer: it runs one operation at a time on one thread.
#include "frame/fault_injection.h"

#include <cerrno>

namespace frame {
namespace {

struct Schedule {
  std::uint64_t failing = 0;
  int errorNumber = 0;
  std::uint64_t counted = 0;
};

Schedule schedule;

}  // namespace

namespace fault_gate {

bool watched = false;

bool CountAndFail() {
  if (++schedule.counted != schedule.failing) return false;
  errno = schedule.errorNumber;
  return true;
}

}  // namespace fault_gate

void ScheduleFileFault(std::uint64_t operation, int errorNumber) {
  schedule = {operation, errorNumber, 0};
  fault_gate::watched = true;
}

std::uint64_t FileOperationsSoFar() { return schedule.counted; }

void ClearFileFault() {
  schedule = {};
  fault_gate::watched = false;
}

}  // namespace frame
