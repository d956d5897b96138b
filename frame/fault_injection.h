// A test seam in the byte-file layer: every system call the layer makes on a file or a
// directory (open, read, write, positioned read and write, seek, stat of an open file,
// truncate, close, delete, directory search) passes FileCallFails() first. Once a test has
// scheduled a fault, the gate counts these calls and makes the chosen one fail with the
// chosen error number, as if the system had refused it: the call is not made, errno is set
// and the layer goes its usual way for a failure. Unwatched, the gate costs one test of a
// global flag.
#pragma once

#include <unistd.h>

#include <cstdint>

namespace frame {

// Counts the calls from now on and fails the `operation`-th (counted from 1) with
// `errorNumber`; 0 counts without failing any.
void ScheduleFileFault(std::uint64_t operation, int errorNumber);
// The calls counted since the last schedule.
std::uint64_t FileOperationsSoFar();
// Stops counting and failing.
void ClearFileFault();

namespace fault_gate {
extern bool watched;
bool CountAndFail();
}  // namespace fault_gate

// Whether the call about to be made is to fail; when it is, errno holds the reason.
inline bool FileCallFails() { return fault_gate::watched && fault_gate::CountAndFail(); }

// Makes a system call that gives -1 on failure, unless the gate fails it first.
template <class Call, class... Arguments>
auto GatedCall(Call call, Arguments... arguments) -> decltype(call(arguments...)) {
  if (FileCallFails()) [[unlikely]]
    return -1;
  return call(arguments...);
}

// Closes the descriptor, failing like close when the gate says so: Linux releases the
// descriptor even when its close reports an error.
inline int GatedClose(int descriptor) {
  int closed = close(descriptor);
  return FileCallFails() ? -1 : closed;
}

}  // namespace frame
